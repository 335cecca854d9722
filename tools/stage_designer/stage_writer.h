// Writes a designed stage as a JSON scene: its settings, road, plots, timers, interface
// layer and named values, in the format the scene loader reads.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace stage_designer {

using engine::Vec2;

struct StageScene {
    std::string root_name;
    std::string root_type;
    std::string zone;
    std::string map_title;
    std::string background;                // packaged path of the background art
    std::string background_shader;         // the background's shader ("" for none), in its meta
    nlohmann::ordered_json settings;       // the driver's stage settings
    std::vector<std::vector<Vec2>> roads;  // the first is "Path2D", the second "PathB"
    std::vector<Vec2> plots;
    double first_countdown_sec = 20.0;
};

nlohmann::ordered_json scene_document(const StageScene& s);

// Zone titles in campaign order, zone 1 first.
std::string_view zone_title(int zone);
// The stage's own title, shown on its nameplate.
std::string_view stage_title(int stage);

}  // namespace stage_designer
