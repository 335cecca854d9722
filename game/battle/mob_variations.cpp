/*
 * Deals out creature looks and finds the material and frames that go with them. All calls share
 * one module-wide State, which holds the shuffled bags, the material cache and the choice of
 * generator. next_variant picks a number, and that number with the same id is then passed to
 * material_for and frames_for, which build their paths from the shared key.
 */
#include "game/battle/mob_variations.h"

#include <map>
#include <vector>

#include "game/battle/material_file.h"
#include "game/data/mob_palettes.h"

namespace game::mob_variations {

namespace {

struct State {
    engine::Random own{0x6d6f625f76617273ULL};
    engine::Random* rng = nullptr;
    std::map<std::string, std::vector<int>, std::less<>> bags;
    // A failed load is kept as nullptr too, so a missing material warns once.
    std::map<std::string, engine::MaterialPtr, std::less<>> materials;

    // A generator handed in is borrowed, so it has to outlive its use here or be replaced with
    // null first.
    engine::Random& random() { return rng ? *rng : own; }
};

State& state() {
    static State s;
    return s;
}

// Variant 0 is refused on purpose: it is the creature's own look and has no material or equipment
// to load.
bool in_range(std::string_view id, int variant) {
    return mob_palettes::find(id) != nullptr && variant >= 1 && variant <= mob_palettes::VARIANT_COUNT;
}

}  // namespace

// Bags already shuffled keep their order; the new generator counts from the next refill.
void set_random(engine::Random* rng) { state().rng = rng; }

// Reseeding makes the module's own draws repeat from the start. A generator set through set_random
// stays in place.
void reset() {
    State& s = state();
    s.bags.clear();
    s.materials.clear();
    s.own.set_seed(0x6d6f625f76617273ULL);
}

std::string key(std::string_view id, int variant) { return std::string(id) + "_" + std::to_string(variant); }

int next_variant(std::string_view id) {
    // An unknown kind uses up no random numbers, so it does not shift the draws of others.
    if (!mob_palettes::find(id)) return 0;
    State& s = state();
    auto it = s.bags.find(id);
    if (it == s.bags.end()) it = s.bags.emplace(std::string(id), std::vector<int>{}).first;
    std::vector<int>& bag = it->second;
    if (bag.empty()) {
        // The list must match 0..VARIANT_COUNT. Each refill is shuffled alone, so the last look of
        // one bag may come again as the first of the next.
        bag = {0, 1, 2, 3, 4, 5};
        s.random().shuffle(bag);
    }
    const int drawn = bag.back();
    bag.pop_back();
    return drawn;
}

engine::MaterialPtr material_for(std::string_view id, int variant) {
    if (!in_range(id, variant)) return nullptr;
    State& s = state();
    const std::string k = key(id, variant);
    auto it = s.materials.find(k);
    if (it == s.materials.end()) it = s.materials.emplace(k, load_material_file(std::string(MATERIAL_PATH) + k)).first;
    return it->second;
}

frame_sets::FramesPtr frames_for(std::string_view id, int variant, frame_sets::FramesPtr frames) {
    if (!in_range(id, variant)) return frames;
    // The equipment set is asked for on each call; this module caches only materials.
    if (auto equipment = frame_sets::load(std::string(EQUIPMENT_PATH) + key(id, variant), true)) return equipment;
    return frames;
}

std::string_view variant_name(std::string_view id, int variant) { return mob_palettes::variant_name(id, variant); }

}  // namespace game::mob_variations
