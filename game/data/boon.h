// A boon card of the Maelstrom: one run's change to the rules, bought with Rift Shards.
// Tide relics and campfire favours take the same shape.
#pragma once

#include <string>
#include <vector>

#include "game/data/run_modifiers.h"

namespace game {

struct Boon {
    std::string id;
    std::string name;
    std::string description;
    std::string rarity = "common";  // "common", "rare" or "epic"
    bool stackable = false;
    int max_stacks = 1;
    bool cursed = false;
    std::vector<EffectEntry> effects;
    std::vector<std::string> requires_boons;
    bool relic = false;
    double price_mult = 1.0;
    // What kind of card it is ("favour" for a campfire favour); the Maelstrom's boons carry none.
    std::vector<std::string> tags;

    bool empty() const { return id.empty(); }
    // The stack cap: max_stacks for a stackable row, else 1.
    int stack_cap() const { return stackable ? max_stacks : 1; }
    ModifierRecord record() const { return {id, effects}; }
};

}  // namespace game
