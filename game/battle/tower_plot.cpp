/*
 * Keeps one circular pick area and routes pointer input through it: motion sets the hover flag
 * that draw reads, and a left press ends in plot_clicked, whether it comes from input_event or
 * from handle_press. on_ready hooks up the event and sizes the circle, so the collision shape has
 * to be among the children by then. mark_built and mark_empty switch the spot off and on again.
 */
#include "game/battle/tower_plot.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/input/input_events.h"
#include "engine/render/canvas.h"
#include "game/battle/collision_shape.h"
#include "game/services/mobile_display.h"
#include "game/services/services.h"

namespace game {

TowerPlot::TowerPlot(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(PLOT_LAYER);
    set_collision_mask(0u);
    set_pickable(true);
}

CollisionShape* TowerPlot::shape() const {
    for (const auto& c : children())
        if (auto* s = dynamic_cast<CollisionShape*>(c.get())) return s;
    return nullptr;
}

void TowerPlot::on_ready() {
    set_meta("sfx", "earth");
    // The pad's picture lies under the hover ring.
    for (const auto& c : children())
        if (auto* item = dynamic_cast<engine::CanvasItem*>(c.get())) item->set_show_behind_parent(true);
    input_event.connect(
        [this](engine::InputEvent& ev) {
            auto* press = ev.as<engine::MouseButtonEvent>();
            if (press && press->pressed && press->button == engine::MouseButton::Left) plot_clicked.emit(*this);
        },
        this);
    const MobileDisplay* display = find_service<MobileDisplay>(*this);
    // Read once on entry: changing touch_device later does not resize the circle by itself.
    set_hit_radius(touch_device || (display && display->touch_device()) ? TOUCH_HIT_RADIUS : HIT_RADIUS);
}

void TowerPlot::set_hit_radius(double radius) {
    CollisionShape* s = shape();
    if (!s || s->shape().kind != engine::ShapeKind::Circle || !(s->shape().radius_px > 0.0)) {
        spdlog::warn("TowerPlot {}: no circle to scale; the pick area stays as authored", name());
        return;
    }
    // The authored radius is the one the shape had before any scaling of ours.
    const double authored = s->shape().radius_px / shape_scale_;
    // Dividing by the plot's own scale makes the radius hold in world units. With an authored 30
    // and a scale of 0.5, a radius of 45 gives a factor of 3 and a local radius of 90, which shows
    // as 45; a later call with 56 gets back 90 / 3 = 30 first, so calls do not pile up.
    shape_scale_ = radius / (authored * std::max(std::abs(scale().x), 0.001));
    engine::AreaShape scaled = s->shape();
    scaled.radius_px = authored * shape_scale_;
    s->set_shape(scaled);
}

double TowerPlot::hit_radius() const {
    const CollisionShape* s = shape();
    return s ? s->shape().radius_px * std::abs(scale().x) : 0.0;
}

bool TowerPlot::contains(engine::Vec2 field_point) const {
    const CollisionShape* s = shape();
    if (!s) return false;
    // The point is brought into the plot's local space, so it is compared with the local radius,
    // without the scale that hit_radius() multiplies in.
    return to_local(field_point).distance_to(s->position() + s->shape().offset) <= s->shape().radius_px;
}

bool TowerPlot::handle_press(engine::Vec2 field_point) {
    if (!visible() || !pickable() || !contains(field_point)) return false;
    plot_clicked.emit(*this);
    return true;
}

void TowerPlot::set_hovered(bool on) {
    if (on == hovered) return;
    hovered = on;
    queue_redraw();
}

void TowerPlot::input(engine::InputEvent& ev) {
    if (const auto* motion = ev.as<engine::MouseMotionEvent>())
        set_hovered(visible() && pickable() && contains(motion->position));
}

void TowerPlot::mark_built() {
    set_pickable(false);
    set_monitoring(false);
    set_monitorable(false);
    hide();
    // Without this a plot emptied later would come back with its old ring; now the ring waits for
    // the next mouse motion.
    set_hovered(false);
}

void TowerPlot::mark_empty() {
    set_pickable(true);
    set_monitoring(true);
    set_monitorable(true);
    show();
}

void TowerPlot::draw(engine::Canvas& canvas) {
    if (!hovered) return;
    const engine::Vec2 sc = scale();
    const double sx = std::abs(sc.x) > 1e-9 ? 1.0 / sc.x : 1.0;
    const double sy = std::abs(sc.y) > 1e-9 ? 1.0 / sc.y : 1.0;
    const engine::Transform2D keep = canvas.transform();
    // Cancels the plot's scale so the ring keeps its size: 45 to each side and 45 * 0.82 = 36.9 up
    // and down. A scale near zero counts as 1 to avoid the division.
    canvas.set_transform(keep * engine::Transform2D::make({}, 0.0, {sx, sy * HOVER_SQUASH}));
    canvas.draw_circle({}, HOVER_RADIUS, HOVER_FILL);
    canvas.draw_arc({}, HOVER_RADIUS, 0.0, 2.0 * std::numbers::pi, 48, HOVER_INK, 2.0, true);
    canvas.set_transform(keep);
}

}  // namespace game
