/*
 * Paints the tag as layered vector shapes in fixed tag coordinates and sways it by integrating one
 * angle. process() moves the breeze clock, velocity and angle on; draw() only reads them, leaving
 * the cord unturned and rotating paper, eyelet, gem and number about EYE. set_highlighted() pushes
 * the same velocity the spring works on. The clock is seeded from price and position on entering
 * the tree, so both should be set by then.
 */
#include "game/shop/merchant_price_tag.h"

// Art-specific: the colours of the tag's cord, paper, eyelet and gem belong to this picture.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_draw.h"
#include "game/services/settings_manager.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// The points run round the outline in order, since the same list is filled as a polygon and
// stroked as a closed line.
constexpr std::array<Vec2, 11> PAPER{Vec2{0, 17},  Vec2{17, 2},   Vec2{65, 0},   Vec2{107, 2},
                                     Vec2{145, 1}, Vec2{147, 20}, Vec2{145, 50}, Vec2{110, 52},
                                     Vec2{67, 50}, Vec2{19, 52},  Vec2{1, 36}};
// Follows the first five PAPER points about three pixels inside them, so a change to the paper's
// upper edge needs the same change here.
constexpr std::array<Vec2, 5> TOP_EDGE{Vec2{3, 17}, Vec2{19, 5}, Vec2{65, 3}, Vec2{106, 5}, Vec2{141, 4}};

// The gem's seven facets, lit from the upper left: the crown's four, the pavilion's three.
struct Facet {
    std::array<Vec2, 3> points;
    std::uint32_t rgb;
};
// Neighbouring facets share exact vertices, which leaves no gaps, and GEM_OUTLINE joins the five
// outer ones. Move a vertex in every facet that uses it and in the outline.
constexpr std::array<Facet, 7> GEM{{
    {{Vec2{29, 21}, Vec2{36, 13}, Vec2{38, 21}}, 0x8fd3e6},
    {{Vec2{36, 13}, Vec2{47, 13}, Vec2{38, 21}}, 0xcaeef0},
    {{Vec2{47, 13}, Vec2{47, 21}, Vec2{38, 21}}, 0xa4dcea},
    {{Vec2{47, 13}, Vec2{55, 21}, Vec2{47, 21}}, 0x4f95b3},
    {{Vec2{29, 21}, Vec2{38, 21}, Vec2{42, 38}}, 0x3b7d9c},
    {{Vec2{38, 21}, Vec2{47, 21}, Vec2{42, 38}}, 0x2d6683},
    {{Vec2{47, 21}, Vec2{55, 21}, Vec2{42, 38}}, 0x235263},
}};
constexpr std::array<Vec2, 5> GEM_OUTLINE{Vec2{29, 21}, Vec2{36, 13}, Vec2{47, 13}, Vec2{55, 21}, Vec2{42, 38}};

// A cubic Bezier curve from above the tag (t = 0) to the eyelet (t = 1). Halfway, the weights 1/8,
// 3/8, 3/8, 1/8 give about (-6.9, -3.6), so the cord bows out to the left.
Vec2 cord_point(double t) {
    const Vec2 p0{8, -39}, p1{-18, -19}, p2{-7, 14}, p3 = MerchantPriceTag::EYE;
    const double u = 1.0 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void draw_cord(engine::Canvas& canvas) {
    std::array<Vec2, 25> cord;
    for (std::size_t i = 0; i < cord.size(); ++i) cord[i] = cord_point(static_cast<double>(i) / 24.0);
    canvas.draw_polyline(cord, Color::hex(0x392818), 4.5);
    canvas.draw_polyline(cord, Color::hex(0xad8958), 2.6);
    // Short light strokes on every third point suggest twisted strands. The last i is 20 and reads
    // cord[21], well inside the 25 points.
    for (std::size_t i = 2; i <= 20; i += 3)
        canvas.draw_line(cord[i] - Vec2{1, 0}, cord[i + 1] + Vec2{1, 0}, Color::hex(0xdfbd83), 1);
}

void draw_paper(engine::Canvas& canvas, bool lit) {
    std::array<Vec2, PAPER.size()> shadow;
    // The offset is in tag coordinates, so the shadow turns with the paper.
    for (std::size_t i = 0; i < PAPER.size(); ++i) shadow[i] = PAPER[i] + Vec2{2, 4};
    canvas.draw_colored_polygon(shadow, Color{0, 0, 0, 0.34});
    canvas.draw_colored_polygon(PAPER, Color::hex(lit ? 0xe1c18b : 0xc7a573));
    canvas.draw_polyline(PAPER, Color::hex(0x745333), 1.5, true, true);
    canvas.draw_polyline(TOP_EDGE, Color{1.0, 0.88, 0.63, 0.55}, 1.2);
    const Color grain{0.36, 0.24, 0.12, 0.1};
    // The remainders scatter the flecks without a random source, so they stay put from frame to
    // frame. For i = 3, 119.1 mod 114 and 51.9 mod 39 put one at (29.1, 18.9).
    for (int i = 0; i < 23; ++i) {
        const Vec2 from{24.0 + std::fmod(39.7 * i, 114.0), 6.0 + std::fmod(17.3 * i, 39.0)};
        canvas.draw_line(from, from + Vec2{3, 0.4}, grain, 1);
    }
    canvas.draw_line({26, 45}, {137, 46}, grain, 1);
}

void draw_eyelet(engine::Canvas& canvas) {
    const Vec2 eye = MerchantPriceTag::EYE;
    canvas.draw_circle(eye, 5, Color::hex(0xa0804e));
    canvas.draw_circle(eye, 4.3, Color::hex(0xedd09b), false, 1.2);
    canvas.draw_circle(eye, 2.7, Color::hex(0x463321));
    // The cord's knot, tied round the eyelet's rim.
    canvas.draw_arc({9, 22}, 3.2, std::numbers::pi * 0.8, std::numbers::pi * 1.9, 8, Color::hex(0x392818), 2.2);
    canvas.draw_line({10, 24}, {17, 28}, Color::hex(0x392818), 2.2);
    canvas.draw_line({11, 22.5}, {17.5, 26}, Color::hex(0xad8958), 1.4);
}

void draw_gem(engine::Canvas& canvas) {
    for (const Facet& f : GEM) canvas.draw_colored_polygon(f.points, Color::hex(f.rgb));
    canvas.draw_polyline(GEM_OUTLINE, Color::hex(0x315669), 1.4, true, true);
    canvas.draw_line({38.5, 15.2}, {44, 15.2}, Color{1, 1, 1, 0.85}, 1.6);
    canvas.draw_circle({39, 15.5}, 1.3, Color{1, 1, 1, 0.95});
}

}  // namespace

MerchantPriceTag::MerchantPriceTag() : engine::Control("PriceTag") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_size(BOX);
}

void MerchantPriceTag::set_price(int diamonds) {
    price_ = diamonds;
    queue_redraw();
}

void MerchantPriceTag::set_highlighted(bool on) {
    // Only the change from off to on kicks, so repeated calls with true do not add up. The kick is
    // added to the velocity, which keeps a swing already under way.
    if (on && !highlighted_) velocity_ += KICK;
    highlighted_ = on;
    queue_redraw();
}

void MerchantPriceTag::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Tags of different prices and places swing out of step.
    clock_sec_ = price_ * 0.037 + position().x * 0.013;
}

void MerchantPriceTag::process(double dt_sec) {
    // A hidden tag keeps its clock, angle and velocity and goes on from there when shown.
    if (!is_visible_in_tree()) return;
    if (!SettingsManager::effects_in(*this).motion) {
        angle_ = 0.0;
        velocity_ = 0.0;
    } else {
        // Caps the step after a long frame, as a large one would make the spring overshoot. A
        // frame of 0.5 s advances the swing by 0.033 s only.
        const double step = std::min(dt_sec, MAX_STEP_SEC);
        clock_sec_ += step;
        const double breeze = 0.012 * std::sin(1.7 * clock_sec_) + 0.006 * std::sin(2.3 * clock_sec_);
        // Velocity is updated before the angle that uses it, which keeps the spring stable. From
        // rest at angle 0 with no breeze, a kick of 0.48 and a step of 0.033 give velocity 0.393
        // and angle 0.013.
        velocity_ += ((breeze - angle_) * 48.0 - velocity_ * 5.5) * step;
        angle_ = std::clamp(angle_ + velocity_ * step, -MAX_ANGLE, MAX_ANGLE);
    }
    queue_redraw();
}

void MerchantPriceTag::draw(engine::Canvas& canvas) {
    draw_cord(canvas);
    const engine::Transform2D kept = canvas.transform();
    // Read from right to left: the eyelet moves to the origin, the tag turns, and the eyelet moves
    // back. EYE therefore maps to itself and stays on the cord's end at any angle.
    canvas.set_transform(kept * engine::Transform2D::translation(EYE) * engine::Transform2D::make({}, angle_) *
                         engine::Transform2D::translation(-EYE));
    draw_paper(canvas, highlighted_);
    draw_eyelet(canvas);
    draw_gem(canvas);
    if (const engine::FontPtr font = engine::control_font(*this, 32)) {
        engine::TextStyle style;
        style.color = Color::hex(0x392a20);
        // Subtracting the ascent keeps the baseline at y = 37 whatever the font's height.
        engine::draw_text_line(canvas, font, std::to_string(price_), {62, 37.0 - font->ascent_px()}, style);
    }
    // Puts the caller's transform back, or whatever is drawn next would be turned too.
    canvas.set_transform(kept);
}

}  // namespace game
