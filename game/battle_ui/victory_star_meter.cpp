/*
 * Draws three stars side by side, centred on the control's current width, and fills as many from
 * the left as were earned.
 */
#include "game/battle_ui/victory_star_meter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "game/kit/palette.h"

namespace game {

namespace {

constexpr engine::Color GOLD = palette::STAR_GOLD;
// Art-specific: the drawn stars' empty sockets and their rims, earned and empty.
constexpr engine::Color SOCKET = engine::Color::hex(0x37302a);
constexpr engine::Color RIM_EARNED = engine::Color::hex(0xffe9ad);
constexpr engine::Color RIM_EMPTY = engine::Color::hex(0x72604b);

}  // namespace

// Counts outside 0 to 3 are pulled into range, so a 5 lights all three.
VictoryStarMeter::VictoryStarMeter(int stars) : engine::Control("StarMeter"), stars_(std::clamp(stars, 0, 3)) {
    set_custom_minimum_size({0, HEIGHT});
    set_mouse_filter(engine::MouseFilter::Ignore);
}

std::array<engine::Vec2, 10> VictoryStarMeter::star_points(int i) const {
    // The middle star sits on the centre line: at a width of 600 the centres are at x 158, 300 and
    // 442. The 65 is half of HEIGHT.
    const engine::Vec2 centre{size().x / 2 + (i - 1) * SPACING, 65};
    std::array<engine::Vec2, 10> points;
    for (int k = 0; k < 10; ++k) {
        // The first point straight up, each next one 36 degrees further clockwise (y down).
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        // Even corners are the tips and odd ones the notches between them, which gives five
        // points.
        const double r = k % 2 == 0 ? OUTER_RADIUS : INNER_RADIUS;
        points[static_cast<std::size_t>(k)] = centre + engine::Vec2{std::cos(angle), std::sin(angle)} * r;
    }
    return points;
}

void VictoryStarMeter::draw(engine::Canvas& canvas) {
    for (int i = 0; i < 3; ++i) {
        const auto points = star_points(i);
        // With two stars, indices 0 and 1 are gold and 2 stays dark.
        const bool earned = i < stars_;
        canvas.draw_colored_polygon(points, earned ? GOLD : SOCKET);
        canvas.draw_polyline(points, earned ? RIM_EARNED : RIM_EMPTY, 3, true, true);
    }
}

}  // namespace game
