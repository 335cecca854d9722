/*
 * Draws the arrow as one polygon rebuilt from the control's size at each draw. process() advances
 * the clock, bob() turns it into a lift and outline() applies that lift. The clock and the redraw
 * requests stop together, which is what holds the pose.
 */
#include "game/camp/next_stage_arrow.h"

#include <cmath>

#include "engine/render/canvas.h"
#include "game/camp/camp_look.h"

namespace game {

NextStageArrow::NextStageArrow() : engine::Control("NextStageArrow") {}

void NextStageArrow::on_enter_tree() {
    engine::Control::on_enter_tree();
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_custom_minimum_size({arrow_width, arrow_height});
    set_size({arrow_width, arrow_height});
    // The pivot is the tip at rest, (32, 84) by default, so scaling or turning the arrow leaves
    // that point in place.
    set_pivot_offset({arrow_width / 2, arrow_height});
}

void NextStageArrow::process(double dt_sec) {
    // With motion effects off the arrow holds its last pose.
    if (!camp_look(*this).motion) return;
    t_ += dt_sec;
    queue_redraw();
}

// The sine is remapped to 0..1: at time 0 the lift is half of bob_height, 7 by default.
double NextStageArrow::bob() const { return (0.5 + 0.5 * std::sin(bob_speed * t_)) * bob_height; }

std::vector<engine::Vec2> NextStageArrow::outline() const {
    const double w = size().x, h = size().y;
    const double shaft = 0.42 * w, head = 0.45 * h, cx = w / 2, b = bob();
    return {{cx - shaft / 2, -b}, {cx + shaft / 2, -b}, {cx + shaft / 2, h - head - b}, {w, h - head - b},
            {cx, h - b},          {0, h - head - b},    {cx - shaft / 2, h - head - b}};
}

void NextStageArrow::draw(engine::Canvas& canvas) {
    const std::vector<engine::Vec2> pts = outline();
    std::vector<engine::Vec2> shadow = pts;
    for (auto& p : shadow) p = p + engine::Vec2{4, 6};
    canvas.draw_colored_polygon(shadow, {0, 0, 0, 0.35});
    canvas.draw_colored_polygon(pts, fill_color);
    canvas.draw_polyline(pts, outline_color, outline_width, true, true);
}

}  // namespace game
