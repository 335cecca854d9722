// What the battle's hits share within one tree, kept by its CreatureLibrary: the seeded
// generators of the rolls (critical hits, the numbers' sideways drift) and the count of
// live damage numbers that keeps them to their cap (DamageNumber::MAX_LIVE). Two trees never
// share a count or a draw.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"

namespace game {

class BattleEffects {
public:
    // Both generators are seeded from `seed`, each on its own sequence: how many numbers
    // are shown never changes which hits are critical.
    explicit BattleEffects(std::uint64_t seed);

    // The critical-hit rolls.
    engine::Random& hit_random() { return hit_random_; }
    // The damage numbers' sideways drift.
    engine::Random& drift_random() { return drift_random_; }

    // Whether one more damage number may show now, with at most cap alive.
    bool damage_number_room(std::size_t cap);
    // Counts a damage number just added to the battle (the caller asked for room first).
    void keep_damage_number(engine::Node& number);
    // How many damage numbers are alive now: in a tree and not ending.
    std::size_t damage_number_count();

private:
    void drop_ended_numbers();

    engine::Random hit_random_;
    engine::Random drift_random_;
    std::vector<engine::NodeRef<engine::Node>> numbers_;
};

}  // namespace game
