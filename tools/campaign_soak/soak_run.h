// The campaign soak's options and its run; main.cpp is only the command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace campaign_soak {

struct SoakOptions {
    int battles = 10;
    // Frames are drawn and presented; without, only played (quicker under a sanitiser).
    bool draw = true;
    // Resident memory may climb this much a battle from the second return to the map on.
    double max_trend_mb = 4.0;
    std::filesystem::path shots;  // a picture at each return to the map, when set
    bool verbose = false;
    bool help = false;
};

std::optional<SoakOptions> parse_options(const std::vector<std::string>& args, std::string& why);

// One line per battle, then the verdict; 0 when every battle ended and nothing climbed.
int run(const SoakOptions& options);

extern const char* const USAGE;

}  // namespace campaign_soak
