#include "game/services/battle_effects.h"

namespace game {

namespace {

// Set apart from the creature looks' generator, which the library seeds with the same seed.
constexpr std::uint64_t HIT_STREAM = 0xbb67ae8584caa73bULL;
constexpr std::uint64_t DRIFT_STREAM = 0x6a09e667f3bcc909ULL;

}  // namespace

BattleEffects::BattleEffects(std::uint64_t seed) : hit_random_(seed ^ HIT_STREAM), drift_random_(seed ^ DRIFT_STREAM) {}

void BattleEffects::drop_ended_numbers() {
    std::erase_if(numbers_, [](const engine::NodeRef<engine::Node>& n) {
        return !n || !n->is_inside_tree() || n->is_queued_for_deletion();
    });
}

bool BattleEffects::damage_number_room(std::size_t cap) { return damage_number_count() < cap; }

void BattleEffects::keep_damage_number(engine::Node& number) { numbers_.emplace_back(&number); }

std::size_t BattleEffects::damage_number_count() {
    drop_ended_numbers();
    return numbers_.size();
}

}  // namespace game
