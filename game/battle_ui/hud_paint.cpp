/*
 * Stateless drawing helpers: a call builds its box, style or point list from its arguments, then
 * paints it on the given canvas or returns the result. The capsule is the rounded box with fixed
 * colours, and centred text is measured first and then passed to the left-aligned version, so both
 * follow the same baseline rule.
 */
#include "game/battle_ui/hud_paint.h"

#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "engine/render/text_layout.h"
#include "engine/ui/control.h"
#include "engine/ui/style_box.h"
#include "engine/ui/ui_draw.h"

namespace game::battle_ui::hud_paint {

void rounded_box(engine::Canvas& canvas, const engine::Rect2& rect, engine::Color fill, engine::Color rim,
                 double rim_px, double radius, engine::Color shadow, double shadow_size, engine::Vec2 shadow_offset) {
    engine::StyleBoxFlat box;
    box.bg_color = fill;
    box.border_color = rim;
    box.set_border_width_all(rim_px);
    box.set_corner_radius_all(radius);
    box.corner_detail = 12;
    box.shadow_color = shadow;
    box.shadow_size = shadow_size;
    box.shadow_offset = shadow_offset;
    box.draw(canvas, rect);
}

// A corner radius of half the height makes both ends semicircles: a 72 px high rect gets radius
// 36.
void leather_pill(engine::Canvas& canvas, const engine::Rect2& rect) {
    rounded_box(canvas, rect, LEATHER, LEATHER_RIM, 3, rect.size.y / 2.0, SHADOW, 5, {0, 3});
}

engine::FontPtr font(const engine::Control& control, int size_px) { return engine::control_font(control, size_px); }

double text_width(const engine::FontPtr& font, std::string_view text) {
    if (!font || text.empty()) return 0.0;
    return engine::TextLayout::measure(font, std::string(text)).x;
}

void text(engine::Canvas& canvas, const engine::FontPtr& font, std::string_view text, engine::Vec2 baseline_left,
          engine::Color fill, int outline_px, engine::Color outline) {
    if (!font || text.empty()) return;
    engine::TextStyle style;
    style.color = fill;
    style.outline_px = outline_px;
    style.outline_color = outline;
    // The line is placed by its top edge, so the ascent comes off: baseline 100 with an ascent of
    // 30 gives a top of 70.
    engine::draw_text_line(canvas, font, text, {baseline_left.x, baseline_left.y - font->ascent_px()}, style);
}

void text_centred(engine::Canvas& canvas, const engine::FontPtr& font, std::string_view text,
                  engine::Vec2 baseline_centre, engine::Color fill, int outline_px, engine::Color outline) {
    const double w = text_width(font, text);
    // The namespace is spelled out because the parameter text hides the function of that name
    // here.
    hud_paint::text(canvas, font, text, {baseline_centre.x - w / 2.0, baseline_centre.y}, fill, outline_px, outline);
}

std::vector<engine::Vec2> heart_outline(double half_width) {
    std::vector<engine::Vec2> points;
    points.reserve(32);
    const double k = half_width / 16.0;
    for (int i = 0; i < 32; ++i) {
        const double t = i * 2.0 * std::numbers::pi / 32.0;
        const double s = std::sin(t);
        const double x = 16.0 * s * s * s;
        // The minus turns the curve's upward y into the screen's downward one. It then runs from
        // about -12 at the lobes to 17 at the tip, so taking off 2.5 centres it vertically.
        const double y = -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t));
        points.push_back({x * k, (y - 2.5) * k});
    }
    return points;
}

engine::Color darkened(engine::Color c, double amount) {
    return {c.r * (1.0 - amount), c.g * (1.0 - amount), c.b * (1.0 - amount), c.a};
}

engine::Color with_alpha(engine::Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

}  // namespace game::battle_ui::hud_paint
