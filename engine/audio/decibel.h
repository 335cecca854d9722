// Decibel and amplitude conversions shared by the mixer, its meters and the players.
#pragma once

#include <cmath>

namespace engine {

// At or below this level a volume is silence and a meter reads its floor.
inline constexpr double SILENCE_DB = -80.0;

inline double db_to_linear(double db) { return db <= SILENCE_DB ? 0.0 : std::pow(10.0, db / 20.0); }

inline double linear_to_db(double linear) {
    if (!(linear > 0.0)) return SILENCE_DB;
    const double db = 20.0 * std::log10(linear);
    return db < SILENCE_DB ? SILENCE_DB : db;
}

}  // namespace engine
