/*
 * Turns hue, saturation and value into a colour, and packs a colour into one 32-bit number.
 */
#include "engine/core/math.h"

namespace engine {

Color Color::from_hsv(double h, double s, double v, double alpha) {
    // Hue counts in turns and wraps: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    const double i = std::floor(h * 6.0);
    const double f = h * 6.0 - i;
    const double p = v * (1.0 - s), q = v * (1.0 - f * s), t = v * (1.0 - (1.0 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, alpha};
        case 1:
            return {q, v, p, alpha};
        case 2:
            return {p, v, t, alpha};
        case 3:
            return {p, q, v, alpha};
        case 4:
            return {t, p, v, alpha};
        default:
            return {v, p, q, alpha};
    }
}

std::uint32_t Color::to_rgba32() const {
    auto c = [](double x) { return static_cast<std::uint32_t>(std::lround(clamp(x, 0.0, 1.0) * 255.0)); };
    // Red takes the top byte and alpha the lowest, so opaque red packs to 0xff0000ff.
    return (c(r) << 24) | (c(g) << 16) | (c(b) << 8) | c(a);
}

}  // namespace engine
