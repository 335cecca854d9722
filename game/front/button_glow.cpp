/*
 * Moves both glows in a straight line towards 0 or 1 and advances the wrapping sweep clock by the
 * frame time.
 */
#include "game/front/button_glow.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
double toward(double value, double target, double step) {
    // Stops at the target instead of overshooting: 0.9 with a step of 0.2 towards 1 gives 1.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
}  // namespace

void ButtonGlow::step(double dt, bool lit) {
    hover_ = toward(hover_, lit ? 1.0 : 0.0, HOVER_RATE * dt);
    press_ = toward(press_, held ? 1.0 : 0.0, PRESS_RATE * dt);
    clock_sec_ = std::fmod(clock_sec_ + dt, period_sec_);
}

}  // namespace game
