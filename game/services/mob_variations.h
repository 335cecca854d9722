// The six looks of every creature kind: its own (0) and five colour variants, each a
// palette material of the content and an optional equipment frame set. Draws come from
// one bag per kind, filled with 0..5 in a random order, so each run of six draws shows
// every look once; the bags go on across battles for as long as their owner lives.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "game/services/frame_sets.h"

namespace game {

class MobVariations {
public:
    static constexpr std::string_view MATERIAL_PATH = "assets/characters/mob_pack/variations/";
    static constexpr std::string_view EQUIPMENT_PATH = "assets/characters/mob_pack/equipment/";

    // Materials are read from the content with the shader cache of the tree `owner` is in;
    // equipment sets come from `frame_sets`. All three must outlive this. The bags draw from
    // a generator of its own, seeded with `seed`.
    MobVariations(const engine::Content& content, const engine::Node& owner, FrameSets& frame_sets, std::uint64_t seed);
    MobVariations(const MobVariations&) = delete;
    MobVariations& operator=(const MobVariations&) = delete;

    // The generator the bags draw from; a saved run keeps and restores its state.
    engine::Random& random() { return random_; }

    // Forgets every bag and cache (a fresh game); the generator goes on where it was.
    void reset();

    // The next look 0..5 of the kind; 0 for a kind without variants.
    int next_variant(std::string_view id);

    // The palette material of id_variant, loaded once and shared; nullptr when the kind has no
    // variants, the variant is not 1..5 or the content lacks the material.
    engine::MaterialPtr material_for(std::string_view id, int variant);

    // The equipment frame set of id_variant when the content holds one, else `frames`; also
    // `frames` for variant 0, a variant above 5 or a kind without variants.
    FramesPtr frames_for(std::string_view id, int variant, FramesPtr frames);

    // The variant's name, "Original" for variant 0, out-of-range variants and kinds without variants.
    static std::string_view variant_name(std::string_view id, int variant);

    // "goblin_scout_2".
    static std::string key(std::string_view id, int variant);

private:
    const engine::Content& content_;
    const engine::Node& owner_;
    FrameSets& frame_sets_;
    engine::Random random_;
    std::map<std::string, std::vector<int>, std::less<>> bags_;
    // A failed load is kept as nullptr too, so a missing material warns once.
    std::map<std::string, engine::MaterialPtr, std::less<>> materials_;
    // Keys without an equipment set, so a plain recolour costs no lookup after the first.
    std::set<std::string, std::less<>> no_equipment_;
};

}  // namespace game
