/*
 * Runs two kinds of shell through one blast. A normal shell homes by the base class and blasts
 * from strike; a cluster bomb follows a timed arc to a fixed point and blasts on landing. With
 * mastery on, a normal blast creates the cluster bombs, which get their values from the shell and
 * throw none of their own.
 */
#include "game/battle/splash_projectile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/battle/cannon_burst.h"
#include "game/battle/combat_target.h"
#include "game/battle/damage_number.h"

namespace game {

void SplashProjectile::set_cluster_flight(engine::Vec2 from, engine::Vec2 to) {
    is_cluster = true;
    launch_ = from;
    land_ = to;
    elapsed_ = 0.0;
}

void SplashProjectile::on_launch() {
    // Cluster bombs take their radius from a shell already scaled here, so scaling them too would
    // count the modifier twice. With a multiplier of 1.2, 90 becomes 108 and a bomb gets 70.2.
    if (!is_cluster) splash_radius *= mod_mult("special.splash_radius");
}

void SplashProjectile::process(double dt_sec) {
    if (!is_cluster) {
        Projectile::process(dt_sec);
        return;
    }
    launched_ = true;
    elapsed_ += dt_sec;
    const double t = std::min(1.0, elapsed_ / CLUSTER_FLIGHT);
    const engine::Vec2 flat = launch_ + (land_ - launch_) * t;
    // The arc lifts the bomb along a half sine: at 0.21 s t is 0.5 and it is the full 55 px above
    // the straight path.
    set_global_position(flat - engine::Vec2{0.0, CLUSTER_ARC * std::sin(t * std::numbers::pi)});
    set_rotation(rotation() + CLUSTER_SPIN * dt_sec);
    if (t >= 1.0) {
        // Put exactly on the landing point first, because blast measures its circle from the
        // current position.
        set_global_position(land_);
        blast();
        remove();
    }
}

void SplashProjectile::strike() {
    blast();
    remove();
}

void SplashProjectile::blast() {
    const engine::Vec2 here = global_position();
    if (engine::Node* scene = battle_scene()) {
        auto& ring = scene->add_child<CannonBurst>();
        ring.radius = splash_radius;
        ring.set_global_position(here);
    }
    if (mastery_enabled && !is_cluster) throw_clusters();
    engine::Area2D* main = is_cluster ? nullptr : target.get();
    // The main target takes full damage and is left out of the circle below, so it is not hit
    // twice.
    if (main && Target(main).present() && Target(main).can_take_damage()) hit_with_share(*main, 1.0);
    // Victims are gathered before any bystander is hit, so the count that divides the budget stays
    // fixed; presence is tested again just before each hit.
    std::vector<engine::Area2D*> bystanders;
    for (engine::Area2D* a : areas_in_circle(here, splash_radius)) {
        if (a == main || !Target(a).present() || !Target(a).can_take_damage()) continue;
        if (std::find(bystanders.begin(), bystanders.end(), a) == bystanders.end()) bystanders.push_back(a);
    }
    double share = is_cluster ? 1.0 : SPLASH_SHARE * mod_mult("special.splash_share");
    const double budget = mod_add("special.splash_budget");
    // The budget caps the sum of the shares. With budget 1.0, 8 bystanders get 0.125 each instead
    // of 0.2, while 3 keep 0.2. Cluster bombs obey it too: 4 victims get 0.25 each, not 1.0. A
    // budget of 0 sets no limit.
    if (budget > 0.0 && !bystanders.empty()) share = std::min(share, budget / static_cast<double>(bystanders.size()));
    for (engine::Area2D* a : bystanders)
        if (Target(a).present()) hit_with_share(*a, share);
}

void SplashProjectile::hit_with_share(engine::Area2D& victim, double share) {
    const Target t(&victim);
    const double dealt = damage * share;
    // The number to show and the place for it are read before the hit, which may change the
    // victim. take_damage gets the amount before resistance.
    const double shown = t.damage_after_resistance(dealt);
    const engine::Vec2 at = victim.global_position();
    t.take_damage(dealt);
    DamageNumber::pop(this, at, shown, DamageNumber::Kind::Splash);
}

void SplashProjectile::throw_clusters() {
    engine::Node* scene = battle_scene();
    if (!scene) return;
    // The bonus is cut to a whole number and can only add: 1.9 gives 4 bombs, -2 still gives 3. So
    // count is not 0 when it divides the circle below.
    const int count = CLUSTER_COUNT + std::max(0, static_cast<int>(std::trunc(mod_add("special.cluster_count"))));
    const engine::Vec2 here = global_position();
    const double heading = rotation();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<engine::Node> made = remake ? remake() : nullptr;
        auto* shell = dynamic_cast<SplashProjectile*>(made.get());
        // A missing remake, or one that yields another type, is replaced by a plain shell; this is
        // what makes the static_cast below valid.
        if (!shell) made = std::make_unique<SplashProjectile>();
        auto& bomb = static_cast<SplashProjectile&>(scene->add_child_node(std::move(made)));
        bomb.set_name("ClusterBomb");
        bomb.damage = damage * CLUSTER_DAMAGE;
        bomb.splash_radius = splash_radius * CLUSTER_RADIUS;
        bomb.set_scale(scale() * CLUSTER_SCALE);
        bomb.run_mods = run_mods;
        bomb.tower_id = tower_id;
        bomb.speed = speed;
        const double a = heading + 2.0 * std::numbers::pi * i / count;
        // Landing points lie evenly on a ring at 0.9 of the radius, starting from the shell's
        // heading: a radius of 90 and 3 bombs give 81 px and steps of 120 degrees.
        const engine::Vec2 land = here + engine::Vec2::from_angle(a) * (splash_radius * CLUSTER_REACH);
        bomb.set_global_position(here);
        bomb.set_cluster_flight(here, land);
    }
}

}  // namespace game
