// The six looks of every creature kind: its own (0) and five colour variants, each a
// palette material of the content and an optional equipment frame set. Draws come from
// one bag per kind, filled with 0..5 in a random order, so each run of six draws shows
// every look once; the bags go on across battles for the whole game.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "game/battle/frame_sets.h"

namespace game::mob_variations {

inline constexpr std::string_view MATERIAL_PATH = "assets/characters/mob_pack/variations/";
inline constexpr std::string_view EQUIPMENT_PATH = "assets/characters/mob_pack/equipment/";

// The generator the bags draw from: the game hands in its seeded one so tests and saved
// runs repeat. Null goes back to the module's own, seeded with a fixed value.
void set_random(engine::Random* rng);

// Forgets every bag and cache (a fresh game; tests).
void reset();

// The next look 0..5 of the kind; 0 for a kind without variants.
int next_variant(std::string_view id);

// The palette material of id_variant, loaded once and shared; nullptr when the kind has no
// variants, the variant is not 1..5 or the content lacks the material.
engine::MaterialPtr material_for(std::string_view id, int variant);

// The equipment frame set of id_variant when the content holds one, else `frames`; also
// `frames` for variant 0, a variant above 5 or a kind without variants.
frame_sets::FramesPtr frames_for(std::string_view id, int variant, frame_sets::FramesPtr frames);

// The variant's name, "Original" for variant 0, out-of-range variants and kinds without variants.
std::string_view variant_name(std::string_view id, int variant);

// "goblin_scout_2".
std::string key(std::string_view id, int variant);

}  // namespace game::mob_variations
