// The Maelstrom's mutations: rule changes forced on a stretch of waves, never bought and never
// refused. A constant table, a lookup and the seeded roll that draws a set.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/run_modifiers.h"

namespace engine {
class Random;
}

namespace game::rift_mutation_data {

struct Mutation {
    std::string id;
    std::string name;
    // One shown sentence on what it does.
    std::string blurb;
    std::vector<EffectEntry> effects;
    // Mutations that never share a set with this one (either side's list counts).
    std::vector<std::string> excludes;

    bool empty() const { return id.empty(); }
    ModifierRecord record() const { return {id, effects}; }
};

// The fifteen rows, in the order the developer menu and the chronicle list them.
const std::array<Mutation, 15>& MUTATIONS();

// The row with that id, or an empty row.
const Mutation& by_id(std::string_view id);

// At most count rows, none of them in avoid (unless avoid covers every row: then any row),
// no two of which exclude each other, in the order drawn. One range_int draw per row picked,
// so a saved descent that restores the generator rolls the same set again.
std::vector<Mutation> roll(int count, engine::Random& rng, const std::vector<std::string>& avoid = {});

}  // namespace game::rift_mutation_data
