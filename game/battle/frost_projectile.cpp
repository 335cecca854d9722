/*
 * Resolves a frost bolt's impact in a fixed order: the direct hit, the chill around it, the freeze
 * count, then its own removal. The tower's numbers pass through the run modifiers at the moment of
 * impact.
 */
#include "game/battle/frost_projectile.h"

#include <algorithm>

#include "game/battle/combat_target.h"
#include "game/battle/damage_number.h"

namespace game {

// The modifier scales the part of the pace that is taken away: slow_factor 0.5 with a strength of
// 1.5 gives 1 - 0.5 * 1.5 = 0.25. The lower bound of 0.1 keeps a slowed enemy moving.
double FrostProjectile::chill_factor() const {
    return std::clamp(1.0 - (1.0 - slow_factor) * mod_mult("enemy.slow_strength"), 0.1, 1.0);
}

double FrostProjectile::chill_duration() const { return slow_duration * mod_mult("enemy.slow_duration"); }

double FrostProjectile::chill_reach() const { return chill_radius * mod_mult("special.chill_radius"); }

void FrostProjectile::strike() {
    engine::Area2D* struck = target.get();
    // If the target is gone, the bolt's own position serves, so the chill still lands.
    const engine::Vec2 place = struck ? struck->global_position() : global_position();
    if (struck) {
        const Target t(struck);
        if (t.can_take_damage()) {
            double dealt = damage;
            if (t.is_frozen()) dealt *= mod_mult("special.shatter");
            // Read before the damage is dealt, since a resolved target would report 0.
            const double shown = t.damage_after_resistance(dealt);
            t.take_damage(dealt);
            DamageNumber::pop(this, place, shown, DamageNumber::Kind::Frost);
        }
    }
    chill(place, struck);
    if (mastery_enabled) {
        // The target is fetched again because the hit or the chill may have ended it.
        engine::Area2D* still = target.get();
        const Target t(still);
        if (still && t.present() && t.takes_frost_hits()) t.apply_frost_hit(mod_mult("special.freeze_seconds"));
    }
    remove();
}

void FrostProjectile::chill(engine::Vec2 place, engine::Area2D* struck) {
    const double burst = damage * mod_add("special.chill_damage");
    const double factor = chill_factor();
    const double duration = chill_duration();
    for (engine::Area2D* a : areas_in_circle(place, chill_reach())) {
        const Target t(a);
        if (t.can_be_slowed()) t.apply_slow(factor, duration);
        // The struck enemy is slowed with the rest but left out of the burst, as it has already
        // taken the direct hit.
        if (burst > 0.0 && a != struck && t.can_take_damage() && t.present()) {
            const double shown = t.damage_after_resistance(burst);
            const engine::Vec2 at = a->global_position();
            t.take_damage(burst);
            DamageNumber::pop(this, at, shown, DamageNumber::Kind::Frost);
        }
    }
}

}  // namespace game
