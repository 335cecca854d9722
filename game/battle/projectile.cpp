/*
 * Moves a homing shot and decides when it hits. Each process call runs on_launch once if still
 * due, then fly, then strike when the shot has come close enough; the subclass supplies the hit
 * itself. A shot whose target is gone is removed without striking.
 */
#include "game/battle/projectile.h"

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "game/battle/combat_target.h"
#include "game/data/run_modifiers.h"

namespace game {

Projectile::Projectile(std::string name, double default_speed, double default_damage)
    : engine::Node2D(std::move(name)), damage(default_damage), speed(default_speed) {
    set_z_index(DRAW_LAYER);
}

// Falling back to the neutral 1 here, and 0 in mod_add, lets callers apply the result without
// asking whether a modifier stack exists.
double Projectile::mod_mult(std::string_view key) const {
    const RunModifiers* mods = run_mods.get();
    return mods ? mods->mult(key) : 1.0;
}

double Projectile::mod_add(std::string_view key) const {
    const RunModifiers* mods = run_mods.get();
    return mods ? mods->add(key) : 0.0;
}

std::vector<engine::Area2D*> Projectile::areas_in_circle(engine::Vec2 center, double radius) const {
    engine::OverlapWorld* world = engine::OverlapWorld::find_for(*this);
    if (!world) return {};
    engine::OverlapQuery q;
    q.mask = TARGET_LAYER;
    q.max_results = QUERY_CAP;
    return world->intersect_circle(center, radius, q);
}

// Hits put their effects here and not under the shot, which is about to be removed. The result can
// still be null when there is neither scene nor parent.
engine::Node* Projectile::battle_scene() const {
    if (tree() && tree()->current_scene()) return tree()->current_scene();
    return parent();
}

void Projectile::remove() {
    if (!is_queued_for_deletion()) queue_free();
}

bool Projectile::fly(double dt_sec) {
    engine::Area2D* t = target.get();
    if (!t || !Target(t).present()) {
        remove();
        return false;
    }
    const engine::Vec2 here = global_position();
    const engine::Vec2 to = t->global_position() - here;
    const double dist = to.length();
    if (dist > 0.0) {
        // Capping the step at the distance stops overshoot: at speed 300 and 0.05 s the step is
        // 15, but with 12 px left the shot moves 12. At distance 0 the whole block is skipped,
        // which avoids a division by zero.
        const double step = std::min(speed * dt_sec, dist);
        set_global_position(here + to * (step / dist));
        set_rotation(to.angle());
    }
    return true;
}

void Projectile::process(double dt_sec) {
    // Launch waits for the first process call so that the fields the tower sets after construction
    // are in place.
    if (!launched_) {
        launched_ = true;
        on_launch();
    }
    // on_launch may already have removed the shot, so this is tested before it moves.
    if (is_queued_for_deletion() || !fly(dt_sec)) return;
    engine::Area2D* t = target.get();
    if (t && global_position().distance_to(t->global_position()) < STRIKE_DISTANCE) strike();
}

}  // namespace game
