/*
 * Paints a rally purely from the time it has left, keeping nothing between calls. `fade` gives one
 * opacity that scales every colour, and `draw` lays down the field, then the arcs, then the badges
 * on top.
 */
#include "game/battle_ui/rally_aura.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

namespace game::rally_aura {

namespace {

// Art-specific: the rally's war-paint colours.
constexpr engine::Color RED = engine::Color::hex(0xd8362a);
constexpr engine::Color ORANGE = engine::Color::hex(0xff9a3c);
constexpr engine::Color YELLOW = engine::Color::hex(0xffd84a);
constexpr engine::Color BROWN = engine::Color::hex(0x3a1e0e);
constexpr std::array<engine::Vec2, 7> BOLT{{{1, -21}, {-14, 3}, {-2, 3}, {-7, 23}, {16, -5}, {3, -5}, {9, -21}}};

engine::Color alpha(engine::Color c, double a) {
    c.a *= std::clamp(a, 0.0, 1.0);
    return c;
}

}  // namespace

// The lower of two ramps wins. For 6 s, 5.9 left gives 0.1 / 0.2 = 0.5 and 0.25 left gives 0.25 /
// 0.5 = 0.5. A duration under 0.7 s never reaches full opacity.
double fade(double left, double duration) {
    const double age = duration - left;
    return std::min(std::clamp(age / 0.2, 0.0, 1.0), std::clamp(left / 0.5, 0.0, 1.0));
}

void draw(engine::Canvas& canvas, engine::Vec2 at, double left, double reach, const std::vector<engine::Vec2>& towers,
          const std::vector<int>& tower_index, bool motion) {
    const double f = fade(left);
    if (f <= 0.0) return;
    // The 6.0 must match the default duration of `fade`. Without motion the clock is fixed, so the
    // shapes hold still while the fade goes on.
    const double clock = motion ? 6.0 - left : 0.8;
    canvas.draw_circle(at, reach, alpha(RED, 0.045 * f), true, 1.0, 64);
    for (int i = 0; i < 6; ++i) {
        const double start = 2.0 * clock + i * std::numbers::pi / 3.0;
        // Proportions are set for a reach of 220, where the radius swings between 157 and 213;
        // other reaches scale it.
        const double r = reach * (185.0 + 28.0 * std::sin(2.4 * i + 1.4 * clock)) / 220.0;
        constexpr int SEGMENTS = 14;
        constexpr double SPAN = 0.72;
        for (int s = 0; s < SEGMENTS; ++s) {
            const double p = static_cast<double>(s) / SEGMENTS;
            const double a0 = start + SPAN * p, a1 = start + SPAN * (p + 1.0 / SEGMENTS);
            const engine::Vec2 from = at + engine::Vec2{std::cos(a0), std::sin(a0)} * r;
            const engine::Vec2 to = at + engine::Vec2{std::cos(a1), std::sin(a1)} * r;
            const double strength = std::sin(std::numbers::pi * p) * f;
            canvas.draw_line(from, to, alpha(RED, 0.14 * strength), 15.0);
            canvas.draw_line(from, to, alpha(RED, 0.85 * strength), 1.0 + 5.0 * p);
        }
        canvas.draw_arc(at, r - 9.0, start + 0.26, start + 0.58, 6, alpha(ORANGE, 0.65 * f), 2.0);
    }
    for (std::size_t k = 0; k < towers.size(); ++k) {
        // The index from the rally's own list keeps each badge's bob in phase when another tower
        // falls; without one, the position here is used.
        const int i = k < tower_index.size() ? tower_index[k] : static_cast<int>(k);
        const engine::Vec2 badge = towers[k] + engine::Vec2{42.0, -76.0 + 5.0 * std::sin(4.0 * clock + 1.7 * i)};
        canvas.draw_circle(badge, 27.0, alpha(RED, 0.18 * f), true, 1.0, 32);
        std::array<engine::Vec2, BOLT.size()> bolt;
        for (std::size_t j = 0; j < BOLT.size(); ++j) bolt[j] = badge + BOLT[j];
        canvas.draw_colored_polygon(bolt, alpha(YELLOW, f));
        canvas.draw_polyline(bolt, alpha(BROWN, f), 2.5, true, true);
    }
}

}  // namespace game::rally_aura
