// Paints a stage's background as SVG from its zone's look: the ground, the zone's props
// kept clear of the road and the plots, and the road band itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace stage_designer {

using engine::Vec2;

struct BackdropInput {
    int zone = 1;  // 1 to 10; 0 paints the Maelstrom's void
    std::vector<std::vector<Vec2>> roads;
    std::vector<Vec2> plots;
    unsigned seed = 1;
};

// The SVG document, 1920 x 1080.
std::string paint_backdrop(const BackdropInput& in);

// The same picture with plot pads and reach rings and a caption: the designer's preview.
std::string paint_preview(const BackdropInput& in, const std::string& caption);

}  // namespace stage_designer
