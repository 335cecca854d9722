// The campaign soak: a new player's path from the language welcome to the camp map in a real
// window, then stage after stage opened from the map and played to its end by the battle
// bot's policy through real input (clicks on plots, the build menu's keys, the tower card's
// raise button, Space for the next wave), every frame drawn and presented. Back at the map
// after each battle it writes the resident memory, the frame times and the nodes in the tree,
// and at the end it checks that neither climbs from battle to battle. See README.md.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/campaign_soak/soak_run.h"

int main(int argc, char** argv) {
    std::string why;
    const auto options = campaign_soak::parse_options(std::vector<std::string>(argv + 1, argv + argc), why);
    if (!options) {
        std::fprintf(stderr, "campaign_soak: %s\n%s", why.c_str(), campaign_soak::USAGE);
        return 2;
    }
    if (options->help) {
        std::fputs(campaign_soak::USAGE, stdout);
        return 0;
    }
    engine::log::init("campaign_soak");
    spdlog::set_level(options->verbose ? spdlog::level::info : spdlog::level::warn);
    return campaign_soak::run(*options);
}
