/*
 * Formats numbers, colours and transforms as text for SVG attributes.
 */
#include "svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace art {

std::string num(double v) {
    char buf[32];
    // Tiny negatives would print as "-0.00"; -0.004 gives "0.00" instead.
    std::snprintf(buf, sizeof buf, "%.2f", std::abs(v) < 0.005 ? 0.0 : v);
    return buf;
}

std::string tone(const std::string& hex, double amount) {
    unsigned r = 0, g = 0, b = 0;
    // Skips the leading #, so hex must not be empty.
    std::sscanf(hex.c_str() + 1, "%02x%02x%02x", &r, &g, &b);
    auto mix = [&](unsigned c) {
        // A channel of 100 becomes 178 at 0.5 and 50 at -0.5.
        const double v = amount >= 0 ? c + (255.0 - c) * amount : c * (1.0 + amount);
        return static_cast<unsigned>(std::clamp(std::lround(v), 0L, 255L));
    };
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", mix(r), mix(g), mix(b));
    return buf;
}

std::string translate(double x, double y) { return "translate(" + num(x) + " " + num(y) + ")"; }
std::string rotate(double deg, double x, double y) { return "rotate(" + num(deg) + " " + num(x) + " " + num(y) + ")"; }

}  // namespace art
