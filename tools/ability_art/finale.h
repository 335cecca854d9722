// The Nuclear Bomb's sound: about eight seconds of a falling whistle, the blast, its
// crackle and a long rolling rumble, synthesised and written as 16-bit PCM WAV.
#pragma once

#include <string>

namespace ability_art {

inline constexpr double FINALE_SECONDS = 8.0;

bool write_finale(const std::string& path);

}  // namespace ability_art
