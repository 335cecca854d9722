/*
 * Shows the lives left as a row of hearts or, above MAX_HEARTS_IN_ROW, as one heart with a count.
 * setup() fixes the maximum and the form, and set_lives() then starts a jolt, a flash and a burst
 * for each heart lost. process() runs these down over time, and draw() only reads them. Until
 * setup() has run, set_lives() does nothing.
 */
#include "game/battle_ui/lives_meter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "game/battle_ui/hud_paint.h"
#include "game/kit/ui_settings.h"

namespace game::battle_ui {

using engine::Color;
using engine::Vec2;

LivesMeter::LivesMeter(std::string name) : engine::Control(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    // Built once at full size; draw_heart() scales and moves copies of it.
    outline_ = hud_paint::heart_outline(HEART_SIZE);
    refit();
}

// With no settings attached, motion is on.
bool LivesMeter::motion() const { return !settings || settings->motion_effects_enabled(); }

// The maximum is at least 1, so there is always a burst slot: setup(0, 5) gives 1 of 1. Any effect
// still running is cleared.
void LivesMeter::setup(int max_lives, int lives) {
    max_lives_ = std::max(max_lives, 1);
    lives_ = std::clamp(lives, 0, max_lives_);
    form_ = max_lives_ <= MAX_HEARTS_IN_ROW ? Form::Row : Form::Counter;
    bursts_.assign(static_cast<std::size_t>(max_lives_), 0.0);
    jolt_left_ = 0.0;
    flash_ = 0.0;
    refit();
    queue_redraw();
}

void LivesMeter::set_lives(int lives) {
    // The burst slots only exist once setup has run.
    if (bursts_.empty()) return;
    const int next = std::clamp(lives, 0, max_lives_);
    if (next == lives_) return;
    // A loss from 5 to 3 lights slots 3 and 4, the hearts that just went out. A gain starts no
    // effect.
    if (next < lives_) {
        for (int i = next; i < lives_; ++i) bursts_[static_cast<std::size_t>(i)] = 1.0;
        jolt_left_ = JOLT_TIME;
        flash_ = 1.0;
    }
    lives_ = next;
    refit();
    queue_redraw();
}

void LivesMeter::refit() {
    double w = row_width(max_lives_);
    if (form_ == Form::Counter) {
        const auto font = hud_paint::font(*this, FONT_SIZE);
        // Measured with the maximum, not the current count, so the pill keeps its width as lives
        // fall.
        w = PAD_X + 30 + 12 + hud_paint::text_width(font, fmt::format("x{}", max_lives_)) + PAD_X;
    }
    // Skips the resize when nothing changed, as this also runs on each change of lives.
    if (w == last_width_) return;
    last_width_ = w;
    set_custom_minimum_size({w, pill_height});
    set_size({w, pill_height});
}

void LivesMeter::process(double dt_sec) {
    // Without motion the clock stands still, which freezes the heartbeat; the flash and the bursts
    // still fade.
    if (motion()) clock_ += dt_sec;
    jolt_left_ = std::max(0.0, jolt_left_ - dt_sec);
    flash_ = std::max(0.0, flash_ - FLASH_FALL * dt_sec);
    for (double& b : bursts_) b = std::max(0.0, b - dt_sec / BURST_TIME);
    queue_redraw();
}

void LivesMeter::draw(engine::Canvas& canvas) {
    const engine::Transform2D saved = canvas.transform();
    if (jolt_left_ > 0.0 && motion()) {
        // Falls from 1 to 0, so the shake starts at up to 6 sideways and 2.5 vertically and dies
        // away.
        const double k = jolt_left_ / JOLT_TIME;
        const Vec2 shake{std::sin(clock_ * 70) * 6 * k, std::cos(clock_ * 55) * 2.5 * k};
        canvas.set_transform(saved * engine::Transform2D::translation(shake));
    }
    const engine::Rect2 pill{{0, 0}, {size().x, pill_height}};
    if (show_background) hud_paint::leather_pill(canvas, pill);
    if (flash_ > 0.0)
        hud_paint::rounded_box(canvas, pill, hud_paint::with_alpha(FLASH, 0.45 * flash_), {0, 0, 0, 0}, 0,
                               pill_height / 2.0);
    const double y = pill_height / 2.0 + 1.0;
    if (form_ == Form::Row) {
        for (int i = 0; i < max_lives_; ++i)
            draw_heart(canvas, {PAD_X + HEART_SIZE + HEART_SPACING * i, y}, i < lives_, i);
    } else {
        // The counter's heart is slot 0, so it bursts only when the last life is lost.
        draw_heart(canvas, {37, y}, lives_ > 0, 0);
        const auto font = hud_paint::font(*this, FONT_SIZE);
        if (font) {
            const double base = pill_height / 2.0 + (font->ascent_px() - font->descent_px()) / 2.0;
            hud_paint::text(canvas, font, fmt::format("x{}", lives_), {64, base}, hud_paint::DIGITS, 6,
                            hud_paint::DIGITS_OUTLINE);
        }
    }
    canvas.set_transform(saved);
}

void LivesMeter::draw_heart(engine::Canvas& canvas, Vec2 centre, bool alive, int slot) const {
    double scale = 1.0;
    // The last two lives beat, faster at one than at two. Cutting the sine at zero gives a rest
    // between beats, with the scale between 1 and 1.12.
    if (alive && (lives_ == 1 || lives_ == 2)) {
        const double rate = lives_ == 1 ? 5.0 : 3.2;
        scale = 1.0 + 0.12 * std::max(std::sin(clock_ * rate), 0.0);
    }
    const auto placed = [&](Vec2 offset, double k) {
        std::vector<Vec2> pts;
        pts.reserve(outline_.size());
        for (Vec2 p : outline_) pts.push_back(centre + offset + p * k);
        return pts;
    };
    const auto shadow = placed({1, 1.6}, scale);
    canvas.draw_colored_polygon(shadow, hud_paint::SHADOW);
    const auto body = placed({}, scale);
    if (alive) {
        canvas.draw_colored_polygon(body, HEART);
        const auto glint = placed({-4.8 * scale, -6 * scale}, scale * 4.8 / HEART_SIZE);
        canvas.draw_colored_polygon(glint, hud_paint::with_alpha(HEART_GLINT, 0.55));
        canvas.draw_polyline(body, HEART_RIM, 1.4, true, true);
    } else {
        canvas.draw_colored_polygon(body, SOCKET);
        canvas.draw_polyline(body, SOCKET_RIM, 1.1, true, true);
    }
    // Before setup() there are no slots, so a heart drawn then has no burst.
    const double b = slot < static_cast<int>(bursts_.size()) ? bursts_[static_cast<std::size_t>(slot)] : 0.0;
    if (b <= 0.0) return;
    // The ghost heart grows as it fades: at b = 1 it has normal size and 0.85 opacity, at b = 0.5
    // it is 1.45 times as large with 0.425.
    canvas.draw_colored_polygon(placed({}, 1.0 + 0.9 * (1.0 - b)), hud_paint::with_alpha(HEART, 0.85 * b));
    // Eight sparks, an eighth of a turn apart, fly from 1.2 to 3.6 heart sizes out while
    // shrinking.
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4.0 + 0.3;
        const double d = HEART_SIZE * (1.2 + 2.4 * (1.0 - b));
        canvas.draw_circle(centre + Vec2{std::cos(a), std::sin(a)} * d, 2.6 * b + 0.6,
                           hud_paint::with_alpha(HEART_GLINT, b));
    }
}

}  // namespace game::battle_ui
