/*
 * Draws a tower's rank pips and dps in a small box, reading the tower afresh on each draw rather
 * than storing its numbers. The text is measured first, because its width sets the box's width,
 * which in turn decides the side of the tower it stands on. That layout is kept for last_layout(),
 * and the line, box, pips and text are then placed from it, back to front.
 */
#include "game/battle/tower_stat_badge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/basic_tower.h"

namespace game {

namespace {

// Gives 28 points, seven per corner. The corners run bottom right, bottom left, top left, top
// right, in step with angles that grow clockwise on a y-down canvas; another order would cross the
// outline. The straight sides come from joining one arc's end to the next one's start. The radius
// is held to half the box so that arcs cannot overlap.
std::vector<engine::Vec2> rounded_box(const engine::Rect2& r, double radius) {
    const double rad = std::min({radius, r.size.x / 2.0, r.size.y / 2.0});
    const engine::Vec2 corners[4] = {{r.position.x + r.size.x - rad, r.position.y + r.size.y - rad},
                                     {r.position.x + rad, r.position.y + r.size.y - rad},
                                     {r.position.x + rad, r.position.y + rad},
                                     {r.position.x + r.size.x - rad, r.position.y + rad}};
    std::vector<engine::Vec2> pts;
    constexpr int STEPS = 6;
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= STEPS; ++i) {
            const double a = (c + static_cast<double>(i) / STEPS) * std::numbers::pi / 2.0;
            pts.push_back(corners[c] + engine::Vec2{std::cos(a), std::sin(a)} * rad);
        }
    return pts;
}

}  // namespace

TowerStatBadge::TowerStatBadge(BasicTower& tower, double view_width_px)
    : engine::Node2D("StatBadge"), tower_(tower), view_width_px_(view_width_px) {
    set_z_index(DRAW_LAYER);
    // Makes the layer absolute, so the tower's own z is not added to it.
    set_z_as_relative(false);
}

void TowerStatBadge::set_view_width_px(double width) {
    if (width == view_width_px_) return;
    view_width_px_ = width;
    queue_redraw();
}

std::string TowerStatBadge::dps_text(double dps) {
    char buf[48];
    if (dps < 10.0) {
        std::snprintf(buf, sizeof buf, "%.1f", dps);
        // 9.96 rounds up to "10.0" and keeps its decimal: the rule reads the value, not the text.
    } else {
        std::snprintf(buf, sizeof buf, "%.0f", dps);
    }
    return buf;
}

double TowerStatBadge::width_for(double text_width) {
    // Five pips span four gaps and one diameter: 14 + (40 + 7) + 8 = 69, so a text 30 wide needs
    // 99.
    return 2.0 * BADGE_PAD + (4.0 * PIP_GAP + 2.0 * PIP_RADIUS) + BADGE_INNER_GAP + text_width;
}

engine::Color TowerStatBadge::pip_color(int index, int rank, int cap) {
    // Rank is tested before the cap. Rank 2 under a cap of 3 gives two lit pips, one unlit and two
    // locked.
    if (index < rank) return PIP_ON;
    if (index < cap) return PIP_OFF;
    return PIP_LOCKED;
}

TowerStatBadge::Layout TowerStatBadge::layout_for(double text_width, const engine::Transform2D& to_screen) const {
    Layout l;
    l.width = width_for(text_width);
    l.box_x = BOX_X;
    l.line_from = LINE_FROM_X;
    l.line_to = BOX_X;
    // Tests the right edge on screen. For a width of 99 it lies at 68 + 99 = 167 from the tower;
    // if that passes the view's width less 12, the box is mirrored to run from -167 to -68, with
    // the line ending at -68.
    const double right_px = to_screen.xform({BOX_X + l.width, tower_.badge_drop}).x;
    if (right_px > view_width_px_ - EDGE_MARGIN_PX) {
        l.left = true;
        l.box_x = -BOX_X - l.width;
        l.line_from = -LINE_FROM_X;
        l.line_to = l.box_x + l.width;
    }
    return l;
}

void TowerStatBadge::draw(engine::Canvas& canvas) {
    // A hidden badge returns before the layout, so last_layout() keeps its earlier value.
    if (!tower_.show_stat_badge) return;
    const double sx = std::abs(tower_.scale().x);
    // Undoes the tower's scale, taking x for both axes; a scale near zero counts as 1.
    const double k = sx > 1e-9 ? 1.0 / sx : 1.0;
    if (std::abs(scale().x - k) > 1e-12) set_scale({k, k});
    const std::string text = dps_text(tower_.dps());
    auto font = engine::Font::default_font(BADGE_FONT_SIZE);
    // Without a font the width is guessed at 8 per character, so the box still gets a sensible
    // size.
    const double text_w = font ? engine::TextLayout::measure(font, text).x : 8.0 * static_cast<double>(text.size());
    // The canvas maps this badge's frame (already at 1 / the tower's scale) to the screen.
    last_ = layout_for(text_w, canvas.transform());
    const double y = tower_.badge_drop;
    const double line_y = y + BADGE_HEIGHT / 2.0;
    // The wide dark stroke goes first and the thinner rim over it, leaving a dark edge on both
    // sides.
    canvas.draw_line({last_.line_from, line_y}, {last_.line_to, line_y}, BADGE_OUTLINE, 4.0, true);
    canvas.draw_line({last_.line_from, line_y}, {last_.line_to, line_y}, BADGE_RIM, 2.0, true);
    const engine::Rect2 box{{last_.box_x, y}, {last_.width, BADGE_HEIGHT}};
    const std::vector<engine::Vec2> outline = rounded_box(box, BADGE_CORNER);
    canvas.draw_colored_polygon(outline, BADGE_FILL);
    canvas.draw_polyline(outline, BADGE_RIM, 2.0, true, true);
    for (int i = 0; i < 5; ++i) {
        // The first centre is 10.5 inside the box and the last 50.5, level with the leader line.
        const engine::Vec2 c{last_.box_x + BADGE_PAD + PIP_RADIUS + PIP_GAP * i, line_y};
        canvas.draw_circle(c, PIP_RADIUS, pip_color(i, tower_.upgrade_level, tower_.rank_cap));
    }
    if (!font) return;
    engine::TextStyle ts;
    ts.color = BADGE_TEXT;
    ts.outline_px = 4;
    ts.outline_color = BADGE_OUTLINE;
    const double top = y + (BADGE_HEIGHT - BADGE_FONT_SIZE) / 2.0;
    // Aligned to the right padding, which puts the text's start 62 from the box's left edge
    // whatever its width.
    engine::draw_text_line(canvas, font, text, {last_.box_x + last_.width - BADGE_PAD - text_w, top}, ts);
}

}  // namespace game
