// The campfire's backdrop, "the moonlit refuge": a clearing in the hills at night, with
// the camp's tents, a ring of stones round the fire, pines against the mountains and the
// moon over them. Drawn as one SVG document of 1920 x 1080.
#pragma once

#include <string>

namespace campfire_art {

inline constexpr int WIDTH = 1920;
inline constexpr int HEIGHT = 1080;

std::string refuge_svg();

}  // namespace campfire_art
