// The battle bot: plays campaign stages headless on the chosen difficulties and prints one
// line per battle. See README.md beside this file.
#include <spdlog/spdlog.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/battle_bot/bot_options.h"
#include "tools/battle_bot/bot_session.h"

// Exits 2 on bad options, 1 when a session cannot be set up or a battle fails its checks, and 0
// otherwise, help included.
int main(int argc, char** argv) {
    std::string why;
    const auto options = battle_bot::parse_options(std::vector<std::string>(argv + 1, argv + argc), why);
    if (!options) {
        std::fprintf(stderr, "battle_bot: %s\n%s", why.c_str(), battle_bot::USAGE);
        return 2;
    }
    if (options->help) {
        std::fputs(battle_bot::USAGE, stdout);
        return 0;
    }
    engine::log::init("battle_bot");
    spdlog::set_level(options->verbose ? spdlog::level::info : spdlog::level::warn);
    bool all_sound = true;
    for (const std::string& difficulty : options->difficulties) {
        // Lives for one pass of the loop, so its folder and services are gone before the next
        // difficulty starts.
        battle_bot::BotSession session(difficulty);
        if (!session.ok()) {
            std::fprintf(stderr, "battle_bot: %s\n", session.error().c_str());
            return 1;
        }
        for (int stage : options->stages) {
            const battle_bot::StageReport report = session.play(stage);
            // One failed battle keeps this false to the end, yet the remaining stages are still
            // played.
            all_sound = report.sound() && all_sound;
            std::fputs((battle_bot::report_line(report) + "\n").c_str(), stdout);
            // Shows each line as soon as its battle ends, even when stdout is a pipe.
            std::fflush(stdout);
        }
    }
    return all_sound ? 0 : 1;
}
