// The bus tree the mixer starts from: each bus's name, volume, mute flag and the bus it
// feeds. The game hands its own in at start, built in code or read from a layout file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct BusSpec {
    std::string name;
    double volume_db = 0.0;
    bool mute = false;
    std::string send = "Master";  // ignored for "Master"
};

struct BusLayout {
    std::vector<BusSpec> buses;

    // "Master" alone: what a mixer has before the game names its buses.
    static BusLayout master_only();
    // {"version": 1, "buses": [{"name": "Music", "volume_db": 0, "mute": false, "send": "Master"}, ...]}.
    // Bad entries are skipped with a warning; nullopt when the text is no layout at all.
    static std::optional<BusLayout> parse(std::string_view json_text);
};

}  // namespace engine
