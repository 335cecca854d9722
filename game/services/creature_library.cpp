/*
 * Builds the library's shared parts and keeps the queue of live death effects within its cap. Both
 * adding an effect and counting them first drop the entries that have ended, so neither works on
 * stale references.
 */
#include "game/services/creature_library.h"

namespace game {

// frame_sets_ has to stay declared before looks_, which is given a reference to it.
CreatureLibrary::CreatureLibrary(const engine::Content& content, std::uint64_t seed)
    : engine::Node("CreatureLibrary"),
      frame_sets_(content, *this),
      looks_(content, *this, frame_sets_, seed),
      battle_effects_(seed) {}

CreatureLibrary::~CreatureLibrary() = default;

void CreatureLibrary::drop_finished_effects() {
    std::erase_if(death_effects_,
                  [](const engine::NodeRef<engine::Node>& r) { return !r || r->is_queued_for_deletion(); });
}

void CreatureLibrary::keep_death_effect(engine::Node& effect, std::size_t cap) {
    drop_finished_effects();
    death_effects_.emplace_back(&effect);
    // With a cap of 0 even the new effect goes.
    while (death_effects_.size() > cap) {
        engine::Node* oldest = death_effects_.front().get();
        death_effects_.pop_front();
        // Removed at once, so the battle never holds more than the cap.
        if (oldest && oldest->parent()) oldest->parent()->remove_child(*oldest);
    }
}

std::size_t CreatureLibrary::death_effect_count() {
    drop_finished_effects();
    return death_effects_.size();
}

}  // namespace game
