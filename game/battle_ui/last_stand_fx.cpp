/*
 * Animates a shield that falls, lands and burns, from three numbers: age, hit and fade. The node
 * has no frame step of its own, so its owner must call advance each frame; absorb may come at any
 * time between. Drawing first turns the age into a pose, and the parts then read that pose, so
 * they stay in step. Nothing is random: scatter comes from sines of the part's index, which keeps
 * each crack, stone and ember consistent from frame to frame.
 */
#include "game/battle_ui/last_stand_fx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "game/kit/palette.h"
#include "game/kit/ui_settings.h"

namespace game {

namespace {

// Art-specific: the last stand's fire, dust and stone, and the fallback block's red; the
// shadows are the outline ink.
constexpr engine::Color DARK = palette::INK;
constexpr engine::Color GLOW = engine::Color::hex(0xff8a2a);
constexpr engine::Color FLAME = engine::Color::hex(0xe5421c);
constexpr engine::Color FLAME_INNER = engine::Color::hex(0xffc93a);
constexpr engine::Color CORE = engine::Color::hex(0xfff1c0);
constexpr engine::Color DUST = engine::Color::hex(0x8a7460);
constexpr engine::Color STONE = engine::Color::hex(0x5b5048);
constexpr engine::Color BLOCK = engine::Color::hex(0x8a2a1e);

engine::Color alpha(engine::Color c, double a) {
    c.a *= std::clamp(a, 0.0, 1.0);
    return c;
}

// Eases from 0 at e0 to 1 at e1 and stays flat outside them; the two must differ, since their
// distance is the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

void ellipse(engine::Canvas& canvas, engine::Vec2 at, double r, double squash, engine::Color c) {
    std::array<engine::Vec2, 32> pts;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(pts.size());
        pts[i] = at + engine::Vec2{std::cos(a) * r, std::sin(a) * r * squash};
    }
    canvas.draw_colored_polygon(pts, c);
}

}  // namespace

// The settings are kept by reference, so they must outlive this node.
LastStandFx::LastStandFx(const UiSettings& settings) : engine::Node2D("LastStandFx"), settings_(settings) {}

void LastStandFx::on_enter_tree() {
    const engine::RuntimeContext& ctx = engine::context_of(*this);
    // A picture already loaded is kept when the node enters again. If none is found the pointer
    // stays null and draw_shield paints a plain block.
    if (!picture_ && ctx.textures && ctx.textures->exists(PICTURE)) picture_ = ctx.textures->load(PICTURE);
}

void LastStandFx::orient_to_road(engine::Vec2 direction) {
    if (direction.length_squared() <= 0.0) return;
    // Screen height is half of ground height, so y is doubled before the right angle is taken and
    // halved again afterwards. A road running straight down, (0, 1), gives (1, 0); one running
    // right, (1, 0), gives (0, 0.5), which the lower limit on x turns into (0.35, 0.5).
    const engine::Vec2 ground = engine::Vec2{direction.x, direction.y * 2.0}.normalized();
    engine::Vec2 a{-ground.y, ground.x};
    // Keeping x from being negative stops the picture from being mirrored.
    if (a.x < 0.0) a = -a;
    a.y *= 0.5;
    // With x at 0 this axis would be parallel to the vertical one and the shield would collapse to
    // a line.
    a.x = std::max(a.x, 0.35);
    across = a;
    queue_redraw();
}

void LastStandFx::advance(double delta_sec, bool active) {
    age += delta_sec;
    hit = std::max(0.0, hit - 3.5 * delta_sec);
    // Becoming active again stops the fade but does not bring back the opacity already lost.
    if (!active) fade = std::max(0.0, fade - 3.0 * delta_sec);
    set_modulate({1.0, 1.0, 1.0, fade});
    queue_redraw();
    if (fade <= 0.0) queue_free();
}

void LastStandFx::absorb() {
    // Taking the larger value skips the rest of a fall, 0.2 s becoming 0.48 s, but never rewinds a
    // shield that has landed.
    age = std::max(age, LAND_TIME);
    hit = 1.0;
    queue_redraw();
}

LastStandFx::Pose LastStandFx::pose() const {
    Pose p;
    p.motion = settings_.motion_effects_enabled();
    // Without motion effects the pose is constant: landed, sunk in, with the flames' clock stopped
    // and the impact at 2 s, beyond the 0.85 s burst, so that is not drawn.
    if (!p.motion) {
        p.fall = 1.0;
        p.burial = 1.0;
        p.impact = 2.0;
        p.clock = 1.0;
        return p;
    }
    p.fall = std::min(age / LAND_TIME, 1.0);
    p.impact = age - LAND_TIME;
    // Squaring the progress makes the fall accelerate. At 0.24 s fall is 0.5, so the lift is 0.75
    // * 850 = 637.5 px and the shield hangs about 140 px to the left.
    const double lift = (1.0 - p.fall * p.fall) * DROP_PX;
    p.offset = {-0.22 * lift, -lift};
    p.burial = smoothstep(0.0, 0.14, p.impact);
    p.clock = age;
    return p;
}

void LastStandFx::draw(engine::Canvas& canvas) {
    const Pose p = pose();
    // Painting runs from back to front: the shield covers the roots of the flames, and the stones
    // cover the shield's foot.
    ellipse(canvas, {0.0, 6.0}, 115.0 * (0.45 + 0.55 * p.fall), 0.28, alpha(DARK, 0.28 * p.fall));
    if (p.impact >= 0.0) draw_cracks(canvas, p);
    if (p.impact >= 0.0 && p.impact < 0.85) draw_burst(canvas, p);
    draw_flames(canvas, p);
    draw_shield(canvas, p);
    if (p.impact >= 0.0) {
        for (int i = 0; i < 9; ++i) {
            const engine::Vec2 c = across * ((i - 4) * 27.0);
            canvas.draw_rect({c + engine::Vec2{-11.0, -6.0}, {22.0, 10.0}}, alpha(STONE, 0.95));
            canvas.draw_rect({c + engine::Vec2{-11.0, -6.0}, {22.0, 10.0}}, alpha(DARK, 0.9), false, 2.0);
        }
    }
    if (p.motion) draw_embers(canvas, p);
}

void LastStandFx::draw_cracks(engine::Canvas& canvas, const Pose& p) const {
    // The glow starts at 0.7 on landing and cools to its floor of 0.15 after 0.55 s.
    const double glow = std::max(0.15, 0.7 - p.impact);
    for (int i = 0; i < 11; ++i) {
        const double a = i * 2.4;
        const engine::Vec2 d{std::cos(a), std::sin(a) * 0.36};
        const engine::Vec2 from = d * 42.0;
        const engine::Vec2 bend = d * 98.0 + engine::Vec2{8.0, -5.0};
        const engine::Vec2 to = d * (138.0 + 22.0 * std::sin(8.0 * i));
        const std::array<engine::Vec2, 3> line{from, bend, to};
        canvas.draw_polyline(line, alpha(DARK, 0.85), 4.0);
        canvas.draw_line(from, bend, alpha(GLOW, glow), 2.0);
    }
}

void LastStandFx::draw_burst(engine::Canvas& canvas, const Pose& p) const {
    // The caller draws this only for impacts from 0 up to 0.85, which keeps burst below 1 and the
    // opacities positive.
    const double burst = p.impact / 0.85;
    const double r = 45.0 + 230.0 * burst;
    // The 49th point falls on the first again, which closes the ring.
    std::array<engine::Vec2, 49> ring;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / 48.0;
        ring[i] = {std::cos(a) * r, std::sin(a) * r * 0.38};
    }
    canvas.draw_polyline(ring, alpha(CORE, 0.8 * (1.0 - burst)), 13.0 * (1.0 - burst) + 1.0);
    for (int i = 0; i < 22; ++i) {
        const double a = i * 2.399;
        // The sine lifts each piece in an arc that is back at 0 when the burst ends; the peak is
        // 25 to 85 px, depending on the index.
        const engine::Vec2 at{
            std::cos(a) * 220.0 * burst,
            std::sin(a) * 65.0 * burst - std::sin(std::numbers::pi * burst) * (25.0 + 15.0 * (i % 5))};
        canvas.draw_circle(at, (9.0 + 4.0 * (i % 4)) * (0.4 + burst), alpha(DUST, 0.45 * (1.0 - burst)));
        canvas.draw_rect({at + engine::Vec2{-2.5, -2.5}, {5.0, 5.0}}, alpha(STONE, 1.0 - burst));
    }
}

void LastStandFx::draw_flames(engine::Canvas& canvas, const Pose& p) const {
    // The shield's frame: x across the road, y straight down, at its fall offset.
    const engine::Transform2D kept = canvas.transform();
    canvas.set_transform(kept * engine::Transform2D{across, {0.0, 1.0}, p.offset});
    for (int i = 0; i < 13; ++i) {
        const double x = (i - 6) * 17.0;
        const double base = -(175.0 - 0.08 * std::abs(x));
        // A landed flame flickers between 21 and 55 px; during the fall up to 310 px more trails
        // above the shield.
        const double tall = 38.0 + 17.0 * std::sin(15.0 * p.clock + 2.7 * i) + 310.0 * (1.0 - p.fall);
        const double sway = 6.0 * std::sin(9.0 * p.clock + i);
        const auto tongue = [&](double w, double h, engine::Color c) {
            const std::array<engine::Vec2, 4> pts{engine::Vec2{x - w / 2.0, base},
                                                  engine::Vec2{x + sway * 0.5, base - h * 0.55},
                                                  engine::Vec2{x + sway, base - h}, engine::Vec2{x + w / 2.0, base}};
            canvas.draw_colored_polygon(pts, c);
        };
        tongue(13.0, tall, alpha(FLAME, 0.9));
        tongue(13.0 * 0.52, tall * 0.7, alpha(FLAME_INNER, 0.9));
        canvas.draw_line({x, base}, {x + sway * 0.4, base - tall * 0.3}, alpha(CORE, 0.8), 1.5);
    }
    canvas.set_transform(kept);
}

void LastStandFx::draw_shield(engine::Canvas& canvas, const Pose& p) const {
    const engine::Transform2D kept = canvas.transform();
    canvas.set_transform(kept * engine::Transform2D{across, {0.0, 1.0}, p.offset});
    const double width = 260.0;
    // Sinking shortens the box from 260 to 190 px under a fixed top at -190, so its lower edge
    // ends on the base point. The source is cut in the same proportion, so the picture is cropped,
    // not squeezed.
    const double shown = 260.0 - BURY_PX * p.burial;
    const engine::Rect2 box{{-width / 2.0, -190.0}, {width, shown}};
    // White at rest; a full hit multiplies red by 1.8, green by 1.55 and blue by 1.25, a warm
    // flash.
    const engine::Color tint{1.0 + 0.8 * hit, 1.0 + 0.55 * hit, 1.0 + 0.25 * hit, 1.0};
    if (picture_) {
        const engine::Vec2 tex = picture_->size();
        const engine::Rect2 src{{0.0, 0.0}, {tex.x, tex.y * shown / 260.0}};
        canvas.draw_texture_rect(picture_, {box.position + engine::Vec2{7.0, 2.0}, box.size}, src, alpha(DARK, 0.6));
        canvas.draw_texture_rect(picture_, box, src, tint);
    } else {
        canvas.draw_rect({box.position + engine::Vec2{7.0, 2.0}, box.size}, alpha(DARK, 0.6));
        canvas.draw_rect(box, BLOCK * tint);
    }
    canvas.set_transform(kept);
}

void LastStandFx::draw_embers(engine::Canvas& canvas, const Pose& p) const {
    for (int i = 0; i < 20; ++i) {
        // Each ember repeats about every 1.5 s, and the index term staggers them so they do not
        // rise together.
        const double life = std::fmod(p.clock * 0.65 + 0.173 * i, 1.0);
        const engine::Vec2 at = p.offset + across * (std::sin(5.3 * i) * (115.0 + 30.0 * life)) +
                                engine::Vec2{0.0, -(170.0 + 145.0 * life)};
        canvas.draw_line(at, at + engine::Vec2{0.0, 7.0}, alpha(GLOW, 0.9 * (1.0 - life)), 2.0);
    }
}

}  // namespace game
