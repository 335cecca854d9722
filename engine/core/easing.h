// Transition curves for tweens, applied to normalised progress t in [0, 1].
#pragma once

namespace engine {

enum class Trans { Linear, Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce, Spring };
enum class Ease { In, Out, InOut, OutIn };

// Eased progress for t in [0, 1]: 0 at t = 0 and 1 at t = 1 (back and elastic overshoot between).
double ease(double t, Trans trans, Ease e);

}  // namespace engine
