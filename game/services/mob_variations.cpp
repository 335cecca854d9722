/*
 * Deals out creature looks and finds the art for them. next_variant draws a number from the kind's
 * bag; material_for and frames_for turn that number into a material and frames, remembering
 * results under the text from key(). An entry in mob_palettes decides whether a kind has variants
 * at all.
 */
#include "game/services/mob_variations.h"

#include "engine/core/runtime_context.h"
#include "game/data/mob_palettes.h"
#include "game/services/material_file.h"

namespace game {

namespace {

// Variant 0 fails too, so a kind's own look never reaches a file lookup.
bool in_range(std::string_view id, int variant) {
    return mob_palettes::find(id) != nullptr && variant >= 1 && variant <= mob_palettes::VARIANT_COUNT;
}

}  // namespace

MobVariations::MobVariations(const engine::Content& content, const engine::Node& owner, FrameSets& frame_sets,
                             std::uint64_t seed)
    : content_(content), owner_(owner), frame_sets_(frame_sets), random_(seed) {}

void MobVariations::reset() {
    bags_.clear();
    materials_.clear();
    no_equipment_.clear();
}

// Serves as both cache key and file name: the folder paths are put before it, and
// load_material_file supplies ".json".
std::string MobVariations::key(std::string_view id, int variant) {
    return std::string(id) + "_" + std::to_string(variant);
}

int MobVariations::next_variant(std::string_view id) {
    if (!mob_palettes::find(id)) return 0;
    auto it = bags_.find(id);
    if (it == bags_.end()) it = bags_.emplace(std::string(id), std::vector<int>{}).first;
    std::vector<int>& bag = it->second;
    // Refilled only when empty, so a look repeats back to back only across two bags, as when one
    // ends on 3 and the next starts with 3.
    if (bag.empty()) {
        bag = {0, 1, 2, 3, 4, 5};
        random_.shuffle(bag);
    }
    const int drawn = bag.back();
    bag.pop_back();
    return drawn;
}

engine::MaterialPtr MobVariations::material_for(std::string_view id, int variant) {
    if (!in_range(id, variant)) return nullptr;
    const std::string k = key(id, variant);
    auto it = materials_.find(k);
    if (it == materials_.end())
        it = materials_
                 .emplace(k, load_material_file(content_, engine::context_of(owner_).shaders,
                                                std::string(MATERIAL_PATH) + k))
                 .first;
    return it->second;
}

FramesPtr MobVariations::frames_for(std::string_view id, int variant, FramesPtr frames) {
    if (!in_range(id, variant)) return frames;
    const std::string k = key(id, variant);
    if (no_equipment_.count(k)) return frames;
    // A found set is not remembered here, so each call asks frame_sets_ again; only absences are
    // kept, until reset().
    if (auto equipment = frame_sets_.load(std::string(EQUIPMENT_PATH) + k, true)) return equipment;
    no_equipment_.insert(k);
    return frames;
}

std::string_view MobVariations::variant_name(std::string_view id, int variant) {
    return mob_palettes::variant_name(id, variant);
}

}  // namespace game
