/*
 * Draws the whole frame from its current size and a single time value, so nothing but the clock is
 * kept between frames. process() advances the clock and asks for a redraw while motion effects are
 * on; draw() takes its time from shown_time() and paints from the glow at the back to the sparkles
 * in front.
 */
#include "game/shop/royal_offer_frame.h"

#include <cmath>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/ui/ui_draw.h"
#include "game/services/settings_manager.h"

namespace game {

using engine::Color;
using engine::Rect2;
using engine::Vec2;

namespace {

Color with_alpha(Color c, double a) {
    c.a = a;
    return c;
}

}  // namespace

RoyalOfferFrame::RoyalOfferFrame() : engine::Control("RoyalFrame") {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_processing(true);
}

// Starts at 0.5 for t = 0 and repeats about every 3.7 seconds.
double RoyalOfferFrame::pulse(double t) { return 0.5 + 0.5 * std::sin(1.7 * t); }

// Walks the distance d along the top, right, bottom and left edges, taking off each edge passed.
// On a 300 by 100 frame at t = 0, sparkle 1 has d = 200 and sits at (200, 0); sparkle 3 has d =
// 600, less 300 and 100, and sits at (100, 100). A lap takes about 11 seconds, and an empty frame
// gives the origin.
Vec2 RoyalOfferFrame::sparkle_point(Vec2 size, double t, int i) {
    const double w = std::max(0.0, size.x);
    const double h = std::max(0.0, size.y);
    const double perimeter = 2.0 * (w + h);
    if (perimeter <= 0) return {};
    const double f = 0.09 * t + 0.25 * i;
    double d = (f - std::floor(f)) * perimeter;
    if (d < w) return {d, 0};
    d -= w;
    if (d < h) return {w, d};
    d -= h;
    if (d < w) return {w - d, h};
    d -= w;
    // The min keeps rounding from carrying the point above the top-left corner.
    return {0, h - std::min(d, h)};
}

double RoyalOfferFrame::shown_time() const { return SettingsManager::effects_in(*this).motion ? clock_ : 0.0; }

void RoyalOfferFrame::process(double dt_sec) {
    // The clock holds its value while motion is off, so the animation resumes where it stopped.
    if (!SettingsManager::effects_in(*this).motion) return;
    clock_ += dt_sec;
    queue_redraw();
}

void RoyalOfferFrame::draw(engine::Canvas& canvas) {
    const Vec2 s = size();
    if (s.x <= 0 || s.y <= 0) return;
    const bool glow = SettingsManager::effects_in(*this).glow;
    const double t = shown_time();
    const double p = pulse(t);

    if (glow)
        for (int spread = 1; spread <= GLOW_SPREADS; ++spread) {
            const double g = spread;
            // Each outline lies one pixel further out and is fainter. At p = 0.5 the alpha falls
            // from 0.175 at spread 1 to 0.035 at spread 5; the 6 is GLOW_SPREADS + 1, so more
            // spreads need a larger number here.
            const double alpha = (0.025 + 0.02 * p) * (6 - spread);
            canvas.draw_rect(Rect2{{-g, -g}, {s.x + 2 * g, s.y + 2 * g}}, with_alpha(GOLD, alpha), false, 2.0);
        }

    canvas.draw_rect(Rect2{{INNER_INSET, INNER_INSET}, {s.x - 2 * INNER_INSET, s.y - 2 * INNER_INSET}}, INNER_LINE,
                     false, 1.0);

    // Two strokes from each corner's inset point, along the edges toward the middle.
    const double in = BRACKET_INSET;
    const double len = BRACKET_LENGTH;
    const Vec2 corners[4] = {{in, in}, {s.x - in, in}, {s.x - in, s.y - in}, {in, s.y - in}};
    for (const Vec2& c : corners) {
        // The half a corner lies in gives the direction: at width 300, x = 9 runs to 37 and x =
        // 291 back to 263.
        const double dx = c.x < s.x / 2 ? len : -len;
        const double dy = c.y < s.y / 2 ? len : -len;
        canvas.draw_line(c, {c.x + dx, c.y}, GOLD, 3.0);
        canvas.draw_line(c, {c.x, c.y + dy}, GOLD, 3.0);
    }

    // The badge across the top, rising above the frame.
    const Vec2 badge{(s.x - BADGE_WIDTH) / 2.0, -BADGE_RISE};
    // Centred on the frame, so one narrower than 244 has the badge sticking out on both sides.
    const Rect2 plate{badge, {BADGE_WIDTH, BADGE_HEIGHT}};
    canvas.draw_rect(plate, BADGE_FILL, true);
    canvas.draw_rect(plate, GOLD, false, 2.0);
    std::vector<Vec2> crown;
    for (const Vec2& v : CROWN) crown.push_back({badge.x + 15 + v.x, badge.y + 8 + v.y});
    canvas.draw_colored_polygon(crown, GOLD);
    if (const engine::FontPtr font = engine::control_font(*this, 22)) {
        engine::TextStyle style;
        style.color = BADGE_TEXT;
        engine::draw_text_line(canvas, font, BADGE_CAPTION, {badge.x + 48, badge.y + 23 - font->ascent_px()}, style);
    }

    if (glow)
        for (int i = 0; i < SPARKLES; ++i) {
            const Vec2 at = sparkle_point(s, t, i);
            canvas.draw_circle(at, 6.0, SPARKLE_DISC);
            canvas.draw_line({at.x - 7, at.y}, {at.x + 7, at.y}, GOLD, 1.5);
            canvas.draw_line({at.x, at.y - 7}, {at.x, at.y + 7}, GOLD, 1.5);
        }
}

}  // namespace game
