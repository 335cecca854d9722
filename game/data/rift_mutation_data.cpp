/*
 * Holds the table of wave mutations and draws a set of them that can go together. roll builds a
 * pool of rows not to be avoided, picks from it with the caller's generator and, after each pick,
 * removes whatever clashes with it. Lookups and the pool refer to rows of one static table, while
 * roll returns copies.
 */
#include "game/data/rift_mutation_data.h"

#include <algorithm>

#include "engine/core/random.h"

namespace game::rift_mutation_data {

namespace {

std::array<Mutation, 15> make_mutations() {
    using E = EffectEntry;
    // The last column lists the ids a row cannot appear with. An exclusion may be written on one
    // side only, as with Splitters, which names Swarm without being named back. Paired factors
    // work together: Swarm has 1.6 times the enemies at 0.6 health, 0.96 of the total, and
    // Juggernaut 0.5 times at 2.2, or 1.1.
    return {{
        {"fog", "Fog", "Every tower loses a quarter of its range.", {E::factor("tower.range", 0.75)}, {}},
        {"stormside",
         "Stormside",
         "Towers near the eastern arm fire a third slower.",
         {E::switch_on("mutation.stormside")},
         {}},
        {"eye_regen",
         "Eye of Renewal",
         "Enemies heal as they near the eye.",
         {E::amount("enemy.regen_near_eye", 0.03)},
         {}},
        {"ironhide", "Ironhide", "Enemies shrug off 20% more damage.", {E::amount("enemy.resistance", 0.2)}, {}},
        {"numb",
         "Numbed",
         "Enemies ignore slows and snares. Freezes still hold.",
         {E::switch_on("enemy.slow_immune")},
         {}},
        {"haste", "Haste", "Enemies move 25% faster.", {E::factor("enemy.speed", 1.25)}, {}},
        {"swarm",
         "Swarm",
         "Far more enemies, each far weaker.",
         {E::factor("enemy.count", 1.6), E::factor("enemy.hp", 0.6)},
         {"juggernaut"}},
        {"juggernaut",
         "Juggernaut",
         "Half as many enemies, each more than twice as tough.",
         {E::factor("enemy.count", 0.5), E::factor("enemy.hp", 2.2)},
         {"swarm"}},
        {"drought",
         "Shard Drought",
         "Kills pay 40% fewer shards.",
         {E::factor("economy.kill_shards", 0.6)},
         {"gold_rush"}},
        {"vanguard",
         "Shielded Vanguard",
         "Every fourth enemy carries a shield worth half its health.",
         {E::amount("enemy.shield_every", 4)},
         {}},
        {"splitters",
         "Splitters",
         "Slain enemies split into two half-strength children.",
         {E::switch_on("enemy.split_on_death")},
         {"swarm"}},
        {"sluggish",
         "Sluggish Cooldowns",
         "Ability cooldowns take half again as long.",
         {E::factor("ability.cooldown", 1.5)},
         {}},
        {"heavy_air", "Heavy Air", "Projectiles fly 30% slower.", {E::factor("projectile.speed", 0.7)}, {}},
        {"blood_price", "Blood Price", "Every escape costs two lives.", {E::amount("lives.escape_extra", 1)}, {}},
        {"gold_rush",
         "Gold Rush",
         "Enemies arrive with +30% health and pay +60% shards.",
         {E::factor("enemy.hp", 1.3), E::factor("economy.kill_shards", 1.6)},
         {"drought"}},
    }};
}

bool lists(const std::vector<std::string>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

// Built once on the first call and never moved, so the row addresses kept in the pool of roll stay
// valid.
const std::array<Mutation, 15>& MUTATIONS() {
    static const std::array<Mutation, 15> rows = make_mutations();
    return rows;
}

const Mutation& by_id(std::string_view id) {
    // A shared default row for unknown ids; being static, it can be returned by reference like a
    // real one.
    static const Mutation none;
    for (const Mutation& row : MUTATIONS())
        if (row.id == id) return row;
    return none;
}

std::vector<Mutation> roll(int count, engine::Random& rng, const std::vector<std::string>& avoid) {
    std::vector<const Mutation*> pool;
    for (const Mutation& row : MUTATIONS())
        if (!lists(avoid, row.id)) pool.push_back(&row);
    // When avoid covers the whole table, it is ignored and the pool starts again with every row,
    // so a positive count still yields at least one mutation.
    if (pool.empty())
        for (const Mutation& row : MUTATIONS()) pool.push_back(&row);

    std::vector<Mutation> picked;
    // The pool can run dry before count is reached, and the result is then shorter. From the full
    // table at most 13 rows fit together, or 12 once Swarm is among them.
    while (static_cast<int>(picked.size()) < count && !pool.empty()) {
        const auto at = static_cast<std::size_t>(rng.range_int(0, static_cast<std::int64_t>(pool.size()) - 1));
        // This refers to the row in the static table, not to the pool's slot, so it remains valid
        // while the erase below shifts the pool.
        const Mutation& chosen = *pool[at];
        picked.push_back(chosen);
        // Removes the pick itself and tests exclusions both ways. After Swarm, Juggernaut goes
        // because Swarm lists it, and Splitters goes because it lists Swarm; checking one
        // direction would let such a pair through.
        std::erase_if(pool, [&](const Mutation* row) {
            return row == &chosen || lists(chosen.excludes, row->id) || lists(row->excludes, chosen.id);
        });
    }
    return picked;
}

}  // namespace game::rift_mutation_data
