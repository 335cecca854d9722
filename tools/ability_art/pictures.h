// The abilities' pictures as SVG documents: the demonic banana of the Banana Barrage, the
// Last Stand shield and the Vine Snare's tangle on the ground.
#pragma once

#include <string>

namespace ability_art {

inline constexpr int BANANA_SIZE = 256;
inline constexpr int SHIELD_SIZE = 520;
inline constexpr int VINE_W = 640;
inline constexpr int VINE_H = 320;

std::string demonic_banana();
std::string last_stand_shield();
std::string vine_snare_ground();

}  // namespace ability_art
