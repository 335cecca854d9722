// The page the two halls (honours and legends) stand on: a dark backing, the hall's picture
// covering the screen, and their 1920 x 1080 "Content" page over it, scaled to fit and centred.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {
class Control;
}

namespace game::hall_page {

inline constexpr engine::Vec2 DESIGN{1920, 1080};

// Adds the backing, the picture and the page to screen; returns the page to build on.
engine::Control& build(engine::Control& screen, std::string_view background);
// Scales and centres the page in screen's size (nothing while the screen has none).
void fit(const engine::Control& screen, engine::Control& page);

}  // namespace game::hall_page
