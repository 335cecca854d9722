/*
 * Draws the chevrons along the parent road's baked curve. on_ready decides once whether the parent
 * gives a usable curve. After that process advances one scroll distance and any running fade, and
 * draw places every chevron from that distance alone, so no state is kept for single chevrons.
 */
#include "game/battle/enemy_entrance_arrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/geom/path_2d.h"
#include "engine/render/canvas.h"

namespace game {

EnemyEntranceArrow::EnemyEntranceArrow(std::string name) : engine::Node2D(std::move(name)) { set_z_index(0); }

void EnemyEntranceArrow::on_ready() {
    const auto* road = dynamic_cast<const engine::Path2D*>(parent());
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    active_ = curve && curve->point_count() >= 2;
    if (!active_) {
        hide();
        set_processing(false);
    }
}

void EnemyEntranceArrow::fade_out(double duration_sec) {
    if (fading_) return;
    fading_ = true;
    fade_sec_ = std::max(0.0, duration_sec);
    fade_elapsed_ = 0.0;
    start_alpha_ = modulate().a;
    // A fade of no length ends at once. The queued deletion also keeps process away from its
    // division by fade_sec_, which is zero here.
    if (fade_sec_ <= 0.0) {
        set_modulate(modulate().with_alpha(0.0));
        queue_free();
    }
}

void EnemyEntranceArrow::process(double dt_sec) {
    if (!active_) return;
    // dt is game time; dividing by the battle speed gives the real time that passed.
    const double speed = tree() ? tree()->time_scale() : 1.0;
    // With SPEED 110, a dt of 0.02 at battle speed 2 moves the chevrons 1.1 px. The floor of 0.001
    // keeps the division finite at a time scale of zero.
    scroll_ += SPEED * dt_sec / std::max(speed, 0.001);
    if (fading_ && !is_queued_for_deletion()) {
        fade_elapsed_ += dt_sec;
        const double t = std::clamp(fade_elapsed_ / fade_sec_, 0.0, 1.0);
        set_modulate(modulate().with_alpha(start_alpha_ * (1.0 - t)));
        if (t >= 1.0) queue_free();
    }
    queue_redraw();
}

// The nearer end decides. On a road of 400, d = 30 gives 30/60 and d = 360 gives 40/80, so both
// are half of BASE_ALPHA, 0.275.
double EnemyEntranceArrow::chevron_alpha(double d, double length) {
    return BASE_ALPHA * std::clamp(std::min(d / FADE_IN, (length - d) / FADE_OUT), 0.0, 1.0);
}

void EnemyEntranceArrow::draw(engine::Canvas& canvas) {
    if (!active_) return;
    const auto* road = dynamic_cast<const engine::Path2D*>(parent());
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    if (!curve) return;
    const double length = curve->baked_length();
    std::array<engine::Vec2, 6> shape{};
    // Only the remainder of the scroll matters: at 64 the pattern repeats, and the new first
    // chevron enters at d = 0 with zero opacity, so nothing pops in.
    for (double d = std::fmod(scroll_, SPACING); d < length; d += SPACING) {
        const double alpha = chevron_alpha(d, length);
        if (alpha <= 0.0) continue;
        const engine::Vec2 at = curve->sample_baked(d);
        const engine::Vec2 dir = curve->sample_baked_tangent(d);
        const engine::Vec2 side{-dir.y, dir.x};
        for (std::size_t i = 0; i < CHEVRON.size(); ++i) shape[i] = at + dir * CHEVRON[i].x + side * CHEVRON[i].y;
        canvas.draw_colored_polygon(shape, FILL.with_alpha(alpha));
        canvas.draw_polyline(shape, EDGE.with_alpha(0.8 * alpha), 2.0, true, true);
    }
}

}  // namespace game
