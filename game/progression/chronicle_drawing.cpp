/*
 * Works out and paints the embers, the seal and the page flap directly on a canvas. No state is
 * kept between calls: an ember's place follows from its index and the clock, the flap's shape from
 * page width and progress, so a frame can be drawn at any time and in any order. The drawing
 * functions take their numbers from ember, flap_edge and flap_width, which need no canvas.
 */
#include "game/progression/chronicle_drawing.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

namespace game::chronicle_drawing {

namespace {

engine::Color at_opacity(engine::Color c, double a) { return {c.r, c.g, c.b, a}; }

}  // namespace

Ember ember(int i, double t_sec, engine::Vec2 area) {
    // A side of 1 replaces an empty one, since fmod by zero gives NaN.
    const double w = area.x > 0 ? area.x : 1.0;
    const double h = area.y > 0 ? area.y : 1.0;
    Ember e;
    // fmod keeps the sign of its left side, so an ember may stand just left of the area.
    e.at.x = std::fmod(173.7 * i + 28.0 * std::sin(0.2 * t_sec + i), w);
    // Embers climb at 9 to 21 units a second, depending on i % 4. With h 1080, i 1 and t 100 this
    // is 1080 - 1300 + 89 = -131, which the next line wraps to 949.
    double y = std::fmod(h - t_sec * (9.0 + 4.0 * (i % 4)) + 89.0 * i, h);
    if (y < 0) y += h;
    e.at.y = y;
    e.radius = 1.5 + (i % 2);
    e.opacity = 0.15 + 0.1 * std::sin(t_sec + i);
    return e;
}

void draw_embers(engine::Canvas& canvas, double t_sec, engine::Vec2 area) {
    for (int i = 0; i < EMBER_COUNT; ++i) {
        const Ember e = ember(i, t_sec, area);
        canvas.draw_circle(e.at, e.radius, at_opacity(EMBER, e.opacity));
    }
}

void draw_seal(engine::Canvas& canvas, const engine::Rect2& rect, engine::Color gold) {
    const engine::Vec2 c = rect.center();
    const double r = 0.32 * std::min(rect.size.x, rect.size.y);
    if (r <= 0) return;
    canvas.draw_circle(c + engine::Vec2{3, 7}, r, SEAL_SHADOW);
    canvas.draw_circle(c, r, SEAL_WAX);
    canvas.draw_circle(c, 0.86 * r, gold, false, 2.0);
    canvas.draw_circle(c, 0.93 * r, gold, false, 2.0);
    std::array<engine::Vec2, 10> star;
    for (std::size_t k = 0; k < star.size(); ++k) {
        const double angle = -std::numbers::pi / 2 + static_cast<double>(k) * std::numbers::pi / 5;
        // Even points are the tips and odd ones the notches, 36 degrees apart from the top, giving
        // a five-pointed star.
        const double reach = (k % 2 == 0 ? 0.6 : 0.27) * r;
        star[k] = c + engine::Vec2{std::cos(angle), std::sin(angle)} * reach;
    }
    canvas.draw_colored_polygon(star, gold);
    for (int k = 0; k < 16; ++k) {
        const double angle = k * 2.0 * std::numbers::pi / 16;
        canvas.draw_circle(c + engine::Vec2{std::cos(angle), std::sin(angle)} * (0.76 * r), 1.5, gold);
    }
}

// The edge travels from 0.45 w to w: on a page 1000 wide, p 0.5 puts it at 725, where the flap is
// widest at 95.
double flap_edge(double w, double p) { return w * (0.45 + 0.55 * p); }
double flap_width(double p) { return 95.0 * std::sin(std::numbers::pi * p); }

void draw_flap(engine::Canvas& canvas, engine::Vec2 page, double p) {
    // Past 1 the opacities below would turn negative.
    if (p >= 1.0) return;
    const double edge = flap_edge(page.x, p);
    const double width = flap_width(p);
    const std::array<engine::Vec2, 4> quad{engine::Vec2{edge - width, 0}, engine::Vec2{edge, 8},
                                           engine::Vec2{edge, page.y - 8}, engine::Vec2{edge - width, page.y}};
    canvas.draw_colored_polygon(quad, at_opacity(FLAP, 0.8 * (1 - p)));
    canvas.draw_line({edge, 8}, {edge, page.y - 8}, at_opacity(FLAP_EDGE, 0.35 * (1 - p)), 3.0);
}

}  // namespace game::chronicle_drawing
