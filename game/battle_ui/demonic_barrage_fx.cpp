/*
 * Draws the barrage from what the caller passes in, the volley point and the time, and keeps no
 * state between frames. landing gives each banana a fixed offset, head adds the way it still has
 * to fall, and volley and impact both build on those offsets, so the scorch marks appear where the
 * bananas came down. Variety comes from sines and remainders of the index rather than random
 * numbers, which keeps each banana's look steady from frame to frame.
 */
#include "game/battle_ui/demonic_barrage_fx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "game/kit/palette.h"

namespace game::demonic_barrage_fx {

namespace {

// Art-specific: the barrage's reds, its embers and the fallback banana's yellow; the
// shadows are the outline ink.
constexpr engine::Color RED = engine::Color::hex(0xbd2f22);
constexpr engine::Color DULL_RED = engine::Color::hex(0x8e3a2e);
constexpr engine::Color DARK = palette::INK;
constexpr engine::Color EMBER = engine::Color::hex(0xe8552a);
constexpr engine::Color BANANA = engine::Color::hex(0xe2c23a);

engine::Color alpha(engine::Color c, double a) {
    c.a *= std::clamp(a, 0.0, 1.0);
    return c;
}

// An ellipse lying on the ground: radius r across, squash x r in height.
void ground_disc(engine::Canvas& canvas, engine::Vec2 at, double r, double squash, engine::Color c) {
    std::array<engine::Vec2, 32> points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(points.size());
        points[i] = at + engine::Vec2{std::cos(a) * r, std::sin(a) * r * squash};
    }
    canvas.draw_colored_polygon(points, c);
}

// Part of the same flattened ellipse as ground_disc, with from and to in radians; 20 segments need
// 21 points, both ends included.
void ground_arc(engine::Canvas& canvas, engine::Vec2 at, double r, double squash, double from, double to,
                engine::Color c, double width) {
    constexpr int SEGMENTS = 20;
    std::array<engine::Vec2, SEGMENTS + 1> points;
    for (int i = 0; i <= SEGMENTS; ++i) {
        const double a = from + (to - from) * i / SEGMENTS;
        points[static_cast<std::size_t>(i)] = at + engine::Vec2{std::cos(a) * r, std::sin(a) * r * squash};
    }
    canvas.draw_polyline(points, c, width);
}

}  // namespace

engine::Vec2 landing(int index) {
    const double a = index * GOLDEN_ANGLE;
    // The square root spreads the bananas evenly over the area instead of crowding the middle, and
    // the half keeps index 0 off the exact centre: index 0 lies about 23.7 px out and index 17
    // about 140 px.
    const double d = std::sqrt((index + 0.5) / COUNT) * SPREAD_PX;
    return {std::cos(a) * d, std::sin(a) * d};
}

engine::Vec2 head(int index, double left, bool motion) {
    const engine::Vec2 spot = landing(index);
    if (!motion) return spot + engine::Vec2{0.0, -STILL_HANG_PX};
    // Runs from 1 at the start of the fall to 0 at landing, where both offsets below vanish and
    // the banana sits exactly on its spot.
    const double fall = std::clamp(left / FALL_SECONDS, 0.0, 1.0);
    const double x = (-55.0 + 35.0 * std::sin(3.7 * index)) * fall;
    // The exponent is 0.8, 0.95 or 1.1 by index, so neighbours fall out of step. Index 0 at half
    // time is 225 × 0.5^0.8, about 129 px, above its spot.
    const double y = -(225.0 + 22.0 * (index % 4)) * std::pow(fall, 0.8 + 0.15 * (index % 3));
    return spot + engine::Vec2{x, y};
}

void banana(engine::Canvas& canvas, const engine::TexturePtr& picture, engine::Vec2 at, double angle, double size) {
    const engine::Transform2D kept = canvas.transform();
    // Composed with the caller's transform, not put in its place, so the banana turns about its
    // own centre within the battle's view; the old transform is restored at the end.
    canvas.set_transform(kept * engine::Transform2D::make(at, angle));
    const engine::Rect2 box{{-size / 2.0, -size / 2.0}, {size, size}};
    if (picture)
        canvas.draw_texture_rect(picture, box);
    else
        canvas.draw_rect(box, BANANA);
    canvas.set_transform(kept);
}

void target_ring(engine::Canvas& canvas, engine::Vec2 at) {
    canvas.draw_circle(at, 180.0, alpha(DULL_RED, 0.8), false, 2.0, 80);
    // Twelve ticks, one every 30 degrees, cross the ring from 173 to 181 px.
    for (int i = 0; i < 12; ++i) {
        const double a = i * std::numbers::pi / 6.0;
        const engine::Vec2 d{std::cos(a), std::sin(a)};
        canvas.draw_line(at + d * 173.0, at + d * 181.0, alpha(DULL_RED, 0.8), 2.0);
    }
}

void volley(engine::Canvas& canvas, const engine::TexturePtr& picture, engine::Vec2 at, double left, bool motion) {
    // Nothing is drawn until the last 0.35 seconds, with or without motion.
    if (left > FALL_SECONDS) return;
    const double fall = std::clamp(left / FALL_SECONDS, 0.0, 1.0);
    for (int i = 0; i < COUNT; ++i) {
        const engine::Vec2 h = at + head(i, left, motion);
        if (motion) {
            constexpr int TRAIL = 7;
            // The trail is cut into seven pieces because each has its own width and alpha: the
            // dark stroke tapers from 7 px at the banana to 1 px at the far end.
            for (int k = 0; k < TRAIL; ++k) {
                const double t0 = static_cast<double>(k) / TRAIL, t1 = static_cast<double>(k + 1) / TRAIL;
                const engine::Vec2 a = h + engine::Vec2{-24.0, -88.0} * t0;
                const engine::Vec2 b = h + engine::Vec2{-24.0, -88.0} * t1;
                canvas.draw_line(a, b, alpha(DARK, 0.5 * (1.0 - t0)), 7.0 * (1.0 - t0));
                canvas.draw_line(a, b, alpha(RED, 0.8 * (1.0 - t0)), 2.0);
            }
        }
        double angle = 0.7 * std::sin(2.7 * i);
        // The extra turn shrinks with the fall, so the banana lands at its resting angle; even and
        // odd indices spin opposite ways.
        if (motion) angle += (i % 2 == 0 ? 1.2 : -1.2) * fall;
        banana(canvas, picture, h, angle, 48.0 + 6.0 * (i % 4));
    }
}

void impact(engine::Canvas& canvas, engine::Vec2 at, double age, bool motion) {
    if (age >= IMPACT_SECONDS) return;
    const double fade = 1.0 - age / IMPACT_SECONDS;
    // Without motion the marks keep one size, 0.45 of their growth, and simply fade.
    const double spread = motion ? age / IMPACT_SECONDS : 0.45;
    for (int i = 0; i < COUNT; ++i) {
        const engine::Vec2 spot = at + landing(i);
        ground_disc(canvas, spot, 12.0 + 19.0 * spread, 0.45, alpha(DARK, 0.45 * fade));
        ground_arc(canvas, spot, 7.0 + 23.0 * spread, 0.45, 0.2, 5.5, alpha(RED, 0.6 * fade), 2.5);
        for (int k = 0; k < 4; ++k) {
            const double a = i + k * std::numbers::pi / 2.0;
            const engine::Vec2 dir{std::cos(a), std::sin(a) * 0.45};
            // Splinters fly outward and hop: at spread 0.5 they have gone 19 px along dir and are
            // 22 px up, and at spread 1 they are back on the ground.
            const engine::Vec2 tip =
                spot + dir * (6.0 + 26.0 * spread) + engine::Vec2{0.0, -22.0 * std::sin(std::numbers::pi * spread)};
            canvas.draw_line(tip, tip - dir.normalized() * (3.0 + 7.0 * fade), alpha(EMBER, 0.9 * fade), 2.0);
        }
    }
}

}  // namespace game::demonic_barrage_fx
