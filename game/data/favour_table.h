// The favours the companions offer at the campfire: one-battle boons, one per companion. A
// constant table the camp offers from and the battle marches with; which favour is carried
// and who rests live in the profile's progress (LevelManager). A miss answers empty.
#pragma once

#include <span>
#include <string_view>

#include "game/data/boon.h"
#include "game/data/run_modifiers.h"

namespace game::campfire_data {

// Campaign battles a companion rests after its favour was marched.
inline constexpr int REST_BATTLES = 3;

struct Favour {
    std::string_view id;
    // The companion who gives it.
    std::string_view guest;
    std::string_view name;
    // What the companion says when offering it.
    std::string_view offer;
    // The one-line effect, ending "on the next march."
    std::string_view description;
    EffectEntry effect;
};

// The ten favours, one per companion, in zone order.
std::span<const Favour> favours();
// The favour the companion gives; nullptr when none.
const Favour* favour_for(std::string_view companion);
// The favour with the id; nullptr when none (also for "").
const Favour* favour_by_id(std::string_view id);
// The favour as a boon for the battle's modifier stack: common, not stackable, one stack,
// not cursed, tagged "favour", with the favour's effect. Empty when no favour has the id.
Boon as_boon(std::string_view id);

}  // namespace game::campfire_data
