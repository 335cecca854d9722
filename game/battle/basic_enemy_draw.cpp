// The enemy's own drawing: the prey icon while marked and the affix badges.
#include <array>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "game/battle/basic_enemy.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Art-specific: the painted skull over a dying enemy.
constexpr Color SKULL_OUTLINE = Color::hex(0x351921);
constexpr Color SKULL_BONE = Color::hex(0xf8e8c3);
constexpr Color SKULL_SHADOW = Color::hex(0xbe9375);
constexpr Color SKULL_EYE = Color::hex(0xff504c);
constexpr Color IMMUNE_RING{0.75, 0.75, 0.8};

// Painted back to front around the centre o: bones, skull, then face. Each shape that comes later
// covers the earlier ones, so the order matters.
void draw_prey_icon(engine::Canvas& canvas, Vec2 o) {
    // Two crossed bones behind the skull, each end a pair of knobs.
    for (double sign : {1.0, -1.0}) {
        // With sign 1 the bone runs from y 16 on the left to y -4 on the right; with -1 the
        // heights swap, so the two cross at y 6 below the centre.
        const Vec2 a = o + Vec2{-18.0, 6.0 + 10.0 * sign};
        const Vec2 b = o + Vec2{18.0, 6.0 - 10.0 * sign};
        canvas.draw_line(a, b, SKULL_OUTLINE, 9.0);
        for (Vec2 end : {a, b})
            for (double dy : {-2.0, 2.0}) canvas.draw_circle(end + Vec2{0.0, dy}, 4.0, SKULL_OUTLINE);
        // The 4 px bone over the 9 px outline leaves a dark rim of 2.5 px on each side.
        canvas.draw_line(a, b, SKULL_BONE, 4.0);
        for (Vec2 end : {a, b})
            for (double dy : {-2.0, 2.0}) canvas.draw_circle(end + Vec2{0.0, dy}, 2.2, SKULL_BONE);
    }
    static constexpr std::array<Vec2, 10> SKULL{
        {{-12, -13}, {-7, -18}, {7, -18}, {12, -13}, {13, -3}, {8, 2}, {8, 10}, {-8, 10}, {-8, 2}, {-13, -3}}};
    std::array<Vec2, 10> skull{};
    for (std::size_t i = 0; i < SKULL.size(); ++i) skull[i] = o + SKULL[i];
    canvas.draw_colored_polygon(skull, SKULL_BONE);
    canvas.draw_polyline(skull, SKULL_OUTLINE, 3.0, true, true);
    canvas.draw_line(o + Vec2{-7, 8}, o + Vec2{7, 8}, SKULL_SHADOW, 2.0);
    for (double x : {-5.5, 5.5}) {
        canvas.draw_circle(o + Vec2{x, -5}, 4.2, SKULL_OUTLINE);
        canvas.draw_circle(o + Vec2{x, -5}, 2.0, SKULL_EYE);
    }
    const std::array<Vec2, 3> nose{o + Vec2{0, -1}, o + Vec2{-2.5, 3}, o + Vec2{2.5, 3}};
    canvas.draw_colored_polygon(nose, SKULL_OUTLINE);
    for (double x : {-3.0, 3.0}) canvas.draw_line(o + Vec2{x, 5}, o + Vec2{x, 10}, SKULL_OUTLINE, 1.5);
}

}  // namespace

void BasicEnemy::draw(engine::Canvas& canvas) {
    const Vec2 anchor = bar_anchor();
    // The remaining mark time doubles as the animation clock. With the default anchor at y -48 the
    // icon centre swings between -84 and -80.
    if (mark_left > 0.0) draw_prey_icon(canvas, anchor - Vec2{0.0, 34.0 + 2.0 * std::sin(4.0 * mark_left)});
    const Vec2 badge = anchor - Vec2{0.0, 12.0};
    // Trimming 0.35 radians from both ends of a half circle leaves an arc of about 2.44 radians.
    if (shield_health > 0.0)
        canvas.draw_arc(badge + Vec2{0.0, 6.0}, 30.0, std::numbers::pi + 0.35, 2.0 * std::numbers::pi - 0.35, 24,
                        SHIELD_TINT, 3.0);
    // Running position of the badge row: after a regeneration drop at -14 the immunity rings start
    // at 2, and without the drop they take its place at -14.
    double x = -14.0;
    if (regen_near_end > 0.0) {
        const std::array<Vec2, 4> drop{badge + Vec2{x, -8}, badge + Vec2{x - 5, -1}, badge + Vec2{x, 4},
                                       badge + Vec2{x + 5, -1}};
        canvas.draw_colored_polygon(drop, REGEN_TINT);
        x += 16.0;
    }
    if (slow_immune) {
        // The rings have a radius of 5 and centres 7 px apart, so they overlap like two chain
        // links.
        canvas.draw_circle(badge + Vec2{x, -2}, 5.0, IMMUNE_RING, false, 2.0);
        canvas.draw_circle(badge + Vec2{x + 7.0, -2}, 5.0, IMMUNE_RING, false, 2.0);
    }
}

}  // namespace game
