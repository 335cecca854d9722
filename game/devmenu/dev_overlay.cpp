/*
 * Draws a tester's diagram over the current scene and asks for a new drawing at each process step.
 * draw reads the switches through the layers callback, looks for roads at whatever depth they sit,
 * then hands the scene's direct children one by one to draw_child, which tests for a tower, an
 * enemy and a plot in that order. Positions are gathered in world coordinates and go through
 * to_local just before they reach the canvas, so the diagram does not depend on where the overlay
 * node itself stands. Nothing but the callback is kept between drawings.
 */
#include "game/devmenu/dev_overlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "engine/geom/shape_2d.h"
#include "engine/render/canvas.h"
#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/ui/ui_draw.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/collision_shape.h"
#include "game/battle/tower_plot.h"
#include "game/devmenu/dev_battle.h"

namespace game {

namespace {

// The overlay's own colours: a tester's diagram, not the game's palette.
constexpr engine::Color ROAD = engine::Color::hex(0xffe04a);
constexpr engine::Color ROAD_START = engine::Color::hex(0x3fd46b);
constexpr engine::Color ROAD_END = engine::Color::hex(0xe8453c);
constexpr engine::Color RANGE = engine::Color(0.45, 0.85, 1.0, 0.9);
constexpr engine::Color BAR_BACK = engine::Color(0.05, 0.05, 0.07, 0.85);
constexpr engine::Color BAR_HEALTH = engine::Color::hex(0x3fd46b);
constexpr engine::Color BAR_SLOWED = engine::Color::hex(0x4a8cff);
constexpr engine::Color PLOT = engine::Color::hex(0x3fd46b);

// Walks the subtree depth first and appends to out without clearing it. The search goes on below a
// road it has found, and the starting node itself is not tested.
void find_roads(const engine::Node& node, std::vector<const engine::Path2D*>& out) {
    for (const auto& child : node.children()) {
        if (const auto* road = dynamic_cast<const engine::Path2D*>(child.get())) out.push_back(road);
        find_roads(*child, out);
    }
}

}  // namespace

DevOverlay::DevOverlay(std::function<OverlayLayers()> layers) : engine::Node2D(NAME), layers_(std::move(layers)) {
    // Processing must go on while the tree is paused, since process is what asks for the next
    // drawing; otherwise a layer switched during a pause would not show until the game resumed.
    set_process_mode(engine::ProcessMode::Always);
    set_z_index(Z_ORDER);
    // Makes Z_ORDER the final order rather than an offset added to the parent's.
    set_z_as_relative(false);
}

void DevOverlay::process(double) { queue_redraw(); }

void DevOverlay::draw(engine::Canvas& canvas) {
    engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    if (!scene || !layers_) return;
    // Read once per drawing, so one picture is made from one set of switches.
    const OverlayLayers on = layers_();
    if (on.path) draw_roads(canvas, *scene);
    for (const auto& child : scene->children())
        if (child.get() != this) draw_child(canvas, *child, on);
}

void DevOverlay::draw_roads(engine::Canvas& canvas, const engine::Node& scene) {
    std::vector<const engine::Path2D*> roads;
    find_roads(scene, roads);
    for (const engine::Path2D* road : roads) {
        const engine::Curve2D* curve = road->curve();
        if (!curve || curve->point_count() < 2) continue;
        std::vector<engine::Vec2> points;
        // Baked points follow the bends between the control points but are local to the road, so
        // they go to world coordinates and then to the overlay's own.
        for (engine::Vec2 p : curve->baked_points()) points.push_back(to_local(road->to_global(p)));
        if (points.size() < 2) continue;
        canvas.draw_polyline(points, ROAD, ROAD_WIDTH);
        canvas.draw_circle(to_local(road->to_global(curve->point_position(0))), END_RADIUS, ROAD_START);
        canvas.draw_circle(to_local(road->to_global(curve->point_position(curve->point_count() - 1))), END_RADIUS,
                           ROAD_END);
    }
}

void DevOverlay::draw_child(engine::Canvas& canvas, engine::Node& child, const OverlayLayers& on) {
    auto* item = dynamic_cast<engine::Node2D*>(&child);
    if (!item) return;
    const engine::Vec2 at = item->global_position();
    // A layer that is off gives null here and the child falls through to the next test. A match
    // returns, so one child gets at most one kind of drawing.
    if (BasicTower* tower = on.ranges ? dev_battle::tower(child) : nullptr) {
        CollisionShape* shape = tower->range_shape();
        if (!shape) return;
        const engine::PlacedShape placed = engine::PlacedShape::place(shape->shape(), shape->global_transform());
        if (placed.kind == engine::ShapeKind::Circle) {
            canvas.draw_arc(to_local(placed.center), placed.radius, 0.0, 2.0 * engine::PI, RING_SEGMENTS, RANGE,
                            RING_WIDTH);
        } else {
            const engine::Rect2 b = placed.bounds;
            // A shape other than a circle is shown by its bounding box. Only the corner is
            // converted and the size is used as it stands, which fits an overlay that is neither
            // scaled nor turned.
            canvas.draw_rect(engine::Rect2{to_local(b.position), b.size}, RANGE, false, RING_WIDTH);
        }
        std::string id = tower->tower_id;
        // Cuts from the first "_tower" to the end, so both "archer_tower" and "archer_tower_2"
        // would read "archer"; an id without it stays whole.
        if (const auto cut = id.find("_tower"); cut != std::string::npos) id.erase(cut);
        text(canvas, at + TOWER_CAPTION_OFFSET,
             fmt::format("{} d{:.1f} i{:.2f}", id, tower->damage, tower->attack_interval));
        return;
    }
    if (BasicEnemy* enemy = on.enemy_info ? dev_battle::enemy(child) : nullptr) {
        const engine::Vec2 corner = at + BAR_OFFSET;
        canvas.draw_rect(engine::Rect2{to_local(corner), BAR_SIZE}, BAR_BACK);
        if (enemy->max_health > 0.0) {
            // With 30 of 120 health the share is 0.25 and the bar 15 of its 60 units wide. The
            // test above keeps a zero maximum out of the division, and the clamp keeps the bar
            // within its background.
            const double share = std::clamp(enemy->current_health / enemy->max_health, 0.0, 1.0);
            canvas.draw_rect(engine::Rect2{to_local(corner), {BAR_SIZE.x * share, BAR_SIZE.y}},
                             enemy->slow_time_left > 0.0 ? BAR_SLOWED : BAR_HEALTH);
        }
        std::string line = fmt::format("{:.0f}/{:.0f}", enemy->current_health, enemy->max_health);
        if (const engine::PathFollower* follower = enemy->path_follow.get())
            line += fmt::format("  {}%", static_cast<int>(follower->progress_ratio() * 100.0));
        // The caption is placed by its top left corner, so it is raised by its own size and a gap:
        // 14 + 4 = 18 units above the bar.
        text(canvas, corner - engine::Vec2{0.0, 4.0 + CAPTION_SIZE}, line);
        return;
    }
    if (TowerPlot* plot = on.plots ? dev_battle::plot(child) : nullptr) {
        if (!plot->visible()) return;
        // Five points for four corners: the top one is repeated to close the outline.
        const std::vector<engine::Vec2> diamond{
            to_local(at + engine::Vec2{0.0, -PLOT_DIAMOND}), to_local(at + engine::Vec2{PLOT_DIAMOND, 0.0}),
            to_local(at + engine::Vec2{0.0, PLOT_DIAMOND}), to_local(at + engine::Vec2{-PLOT_DIAMOND, 0.0}),
            to_local(at + engine::Vec2{0.0, -PLOT_DIAMOND})};
        canvas.draw_polyline(diamond, PLOT, RING_WIDTH);
    }
}

void DevOverlay::text(engine::Canvas& canvas, engine::Vec2 world_top_left, const std::string& line) {
    auto font = engine::Font::default_font(CAPTION_SIZE);
    if (!font) return;
    engine::TextStyle style;
    style.outline_px = 2;
    engine::draw_text_line(canvas, font, line, to_local(world_top_left), style);
}

}  // namespace game
