/*
 * Turns a projectile's arrival into damage and, where hops remain, into a further flight. Launch
 * fixes the hop count from the run modifiers; each strike hits the current target, then either
 * retargets and flies on or removes the projectile. Hits are recorded in a list that the search
 * for the next victim reads, so a hop does not go back to an enemy already damaged.
 */
#include "game/battle/basic_projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/battle/combat_target.h"
#include "game/battle/damage_number.h"
#include "game/services/creature_library.h"
#include "game/services/services.h"

namespace game {

void BasicProjectile::on_launch() {
    double hops = 0.0;
    if (tower_id == "basic_tower")
        hops = mod_add("special.basic_chain");
    else if (tower_id == "sniper_tower")
        hops = mod_add("special.sniper_pierce");
    // Truncated, so a sum of 1.9 gives one hop; a negative sum gives none.
    hops_ = std::max(0, static_cast<int>(std::trunc(hops)));
}

bool BasicProjectile::already_hit(const engine::Area2D* a) const {
    return std::any_of(hit_.begin(), hit_.end(), [a](const auto& ref) { return ref.get() == a; });
}

void BasicProjectile::strike() {
    engine::Area2D* victim = target.get();
    if (victim && Target(victim).can_take_damage()) hit(*victim);
    if (hops_ > 0) {
        // A hop is spent only when a victim is found; with none in reach the projectile ends here,
        // whatever hops remain.
        if (engine::Area2D* next = next_victim()) {
            target = next;
            --hops_;
            // The cut compounds: 10 damage becomes 6, then 3.6.
            if (!pierces()) damage *= CHAIN_DAMAGE;
            return;
        }
    }
    remove();
}

void BasicProjectile::hit(engine::Area2D& victim) {
    const Target t(&victim);
    double dealt = damage;
    if (t.is_boss()) dealt *= mod_mult("special.boss_damage");
    DamageNumber::Kind kind = DamageNumber::Kind::Normal;
    const double crit_chance = mod_add("special.crit_chance");
    CreatureLibrary* library = crit_chance > 0.0 ? find_service<CreatureLibrary>(*this) : nullptr;
    if (library && library->battle_effects().hit_random().real() < crit_chance) {
        dealt *= CRIT_BASE + mod_add("special.crit_mult");
        kind = DamageNumber::Kind::Crit;
    }
    const double execute = mod_add("special.execute");
    // Judged on the health before this hit: at 0.1, a 200-health enemy dies at 20 or less.
    if (execute > 0.0 && !t.is_boss() && t.has_health() && t.current_health() <= t.max_health() * execute) {
        dealt = EXECUTE_DAMAGE;
        kind = DamageNumber::Kind::Crit;
    }
    const double shown = t.damage_after_resistance(dealt);
    // Position and shown figure are taken before the damage lands.
    const engine::Vec2 at = victim.global_position();
    t.take_damage(dealt);
    DamageNumber::pop(this, at, std::min(shown, SHOWN_CAP), kind);
    hit_.emplace_back(&victim);
}

engine::Area2D* BasicProjectile::next_victim() const {
    const engine::Vec2 here = global_position();
    const bool pierce = pierces();
    const engine::Vec2 heading = engine::Vec2::from_angle(rotation());
    engine::Area2D* best = nullptr;
    double best_d2 = 0.0;
    for (engine::Area2D* a : areas_in_circle(here, pierce ? PIERCE_REACH : CHAIN_RADIUS)) {
        if (already_hit(a) || !is_live_target(a)) continue;
        const engine::Vec2 to = a->global_position() - here;
        const double d2 = to.length_squared();
        if (pierce) {
            const double len = std::sqrt(d2);
            // A cosine of 0.3 admits about 72 degrees either side of the heading; the length test
            // prevents a division by zero.
            if (len <= 0.0 || heading.dot(to) / len < PIERCE_COS) continue;
        }
        if (!best || d2 < best_d2) {
            best = a;
            best_d2 = d2;
        }
    }
    return best;
}

}  // namespace game
