/*
 * Turns ability state into button texts and hints, and turns a tap or a view into a place on the
 * roads or an enemy. The geometry helpers take and return points in the frame of `world`, and pass
 * through global coordinates to reach a road's own frame, so roads and enemies may hang under
 * differently moved or scaled parents. Nothing is kept between calls.
 */
#include "game/battle_ui/ability_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/geom/path_2d.h"
#include "game/battle/basic_enemy.h"
#include "game/kit/hud_scale.h"

namespace game::abilities {

std::string cooldown_text(double seconds_left) {
    // Rounding up keeps a running cooldown from reading zero: 0.2 gives "1s", 38.1 gives "39s",
    // and a negative rest is clamped to "0s".
    return fmt::format("{}s", static_cast<long long>(std::ceil(std::max(0.0, seconds_left))));
}

std::string button_state_text(std::string_view id, const ButtonState& s) {
    // A spent Last Stand outranks the cooldown and the wave: its blocks show while the shield
    // lasts, then the used text.
    if (id == LAST_STAND && s.last_stand_used) {
        if (s.shield_left > 0.0) return fmt::format("{} blocks \u00b7 {:.1f}s", s.shield_charges, s.shield_left);
        return "USED THIS STAGE";
    }
    // Tested before the wave, so a cooling ability shows its seconds between waves too.
    if (s.cooldown > 0.0) return cooldown_text(s.cooldown);
    if (!s.wave_in_progress) return "WAIT FOR WAVE";
    return "READY";
}

std::string aim_hint(std::string_view id, std::string_view name, bool keyboard) {
    std::string_view where = "the path";
    if (id == RALLYING_CRY) where = "anywhere near your towers";
    if (id == MARKED_PREY) where = "an enemy";
    return fmt::format("{} \u2014 Tap {} to cast. {}", name, where,
                       keyboard ? "Esc / right-click cancels." : "Cancel Target or Back cancels.");
}

std::string refused_hint(std::string_view id) {
    if (id == RALLYING_CRY) return "No towers inside the circle. Move it over your towers or cancel.";
    return fmt::format("No valid target. Choose {} or cancel.", id == MARKED_PREY ? "an enemy" : "a point on the path");
}

engine::Vec2 world_position(const engine::Node2D& world, const engine::Node2D& node) {
    return world.to_local(node.global_position());
}

std::optional<engine::Vec2> nearest_road_point(const engine::Node2D& world,
                                               const std::vector<const engine::Path2D*>& roads, engine::Vec2 at) {
    std::optional<engine::Vec2> best;
    double best_d = 0.0;
    for (const engine::Path2D* road : roads) {
        // Roads without a usable curve are skipped; if that leaves none, the result stays empty,
        // which road_target() reads as "no road to snap to".
        if (!road || !road->curve() || road->curve()->point_count() == 0) continue;
        const engine::Vec2 local = road->to_local(world.to_global(at));
        const engine::Vec2 p = world.to_local(road->to_global(road->curve()->closest_point(local)));
        // Measured after the conversion back, so roads of different scale compare in the same
        // units. Squared distance is enough for ordering; on a tie the earlier road stays.
        const double d = p.distance_squared_to(at);
        if (!best || d < best_d) {
            best = p;
            best_d = d;
        }
    }
    return best;
}

std::optional<engine::Vec2> road_target(const engine::Node2D& world, const std::vector<const engine::Path2D*>& roads,
                                        engine::Vec2 at) {
    const auto p = nearest_road_point(world, roads, at);
    if (!p) return at;
    // The limit is inclusive: a tap exactly 110 away snaps, one at 111 is refused.
    if (p->distance_to(at) <= ROAD_SNAP) return p;
    return std::nullopt;
}

BasicEnemy* pick_enemy(const engine::Node2D& world, const std::vector<BasicEnemy*>& enemies, engine::Vec2 at,
                       double reach) {
    BasicEnemy* best = nullptr;
    double best_d = reach;
    for (BasicEnemy* e : enemies) {
        if (!e || e->is_queued_for_deletion()) continue;
        const double d = world_position(world, *e).distance_to(at);
        // Starting best_d at `reach` makes one test serve as both range limit and nearest search.
        // With reach 65 and enemies at 70, 40 and 40, the third is returned.
        if (d <= best_d) {
            best = e;
            best_d = d;
        }
    }
    return best;
}

ShieldPlace shield_place(const engine::Node2D& world, const engine::Path2D& road, engine::Vec2 view_size) {
    const engine::Curve2D* curve = road.curve();
    if (!curve || curve->point_count() == 0) return {world.to_local(road.global_position()), {1.0, 0.0}};
    const engine::Transform2D to_screen = screen_transform(world);
    const double zoom = HudScale::factor_of(world);
    const double length = curve->baked_length();
    const auto world_at = [&](double offset) { return world.to_local(road.to_global(curve->sample_baked(offset))); };
    const auto clear = [&](engine::Vec2 p) {
        const engine::Vec2 s = to_screen.xform(p);
        // Compared in screen coordinates: at zoom 2 the side margins are 300 and the top one 600,
        // while the bottom margin stays 45.
        return s.x >= 150.0 * zoom && s.x <= view_size.x - 150.0 * zoom && s.y >= 300.0 * zoom &&
               s.y <= view_size.y - 45.0;
    };
    // Ends at the latest once 8 or less is left, so a road with no clear point yields a place near
    // its start: length 20 goes 20, 12, 4 and stops.
    double offset = length;
    while (offset > 8.0 && !clear(world_at(offset))) offset -= 8.0;
    const engine::Vec2 at = world_at(offset);
    // The direction is the chord between points 36 before and after, which smooths small bends.
    // Clamping shortens it at the road's ends; if both points coincide, the direction is zero.
    const engine::Vec2 before = world_at(std::clamp(offset - 36.0, 0.0, length));
    const engine::Vec2 after = world_at(std::clamp(offset + 36.0, 0.0, length));
    const engine::Vec2 d = after - before;
    return {at, d.length_squared() > 0.0 ? d.normalized() : engine::Vec2{}};
}

}  // namespace game::abilities
