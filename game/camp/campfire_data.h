// The campfire's constant tables: the favours the companions offer (one-battle boons), the
// scouting tip of each zone and the companions' tales. Nothing here keeps state: which
// favour is carried, who rests and which tales were heard live in the profile's progress
// (LevelManager). Every lookup answers a miss with an empty value.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/boon.h"
#include "game/data/dialogue_page.h"
#include "game/data/run_modifiers.h"

namespace game::campfire_data {

// Campaign battles a companion rests after its favour was marched.
inline constexpr int REST_BATTLES = 3;
inline constexpr int ZONE_COUNT = 10;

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

enum class TaleUnlock { ZoneCleared, ZonePerfect, Tide };

struct Tale {
    std::string id;
    std::string title;
    TaleUnlock unlock = TaleUnlock::ZoneCleared;
    // The Maelstrom tide a tide tale belongs to ("ash", "hoarfrost", "drowned", "starless").
    std::string tide;
    std::array<DialoguePage, 2> pages;
};

struct CompanionTales {
    std::string_view companion;
    std::vector<Tale> tales;
};

// "zone_cleared", "zone_perfect" or "tide".
std::string_view unlock_name(TaleUnlock unlock);

// The ten favours, one per companion, in zone order.
std::span<const Favour> favours();
// The favour the companion gives; nullptr when none.
const Favour* favour_for(std::string_view companion);
// The favour with the id; nullptr when none (also for "").
const Favour* favour_by_id(std::string_view id);
// The favour as a boon for the battle's modifier stack: common, not stackable, one stack,
// not cursed, tagged "favour", with the favour's effect. Empty when no favour has the id.
Boon as_boon(std::string_view id);

// The companions' tales in table order (each companion's in telling order).
const std::vector<CompanionTales>& tales();
// The companion's tales in telling order; empty for an id not in the table.
std::span<const Tale> tales_for(std::string_view companion);
// The tale with the id, searching companions in table order; nullptr when none.
const Tale* tale_by_id(std::string_view id);

// The scouting tip of campaign zone 1..10; "" for any other zone.
std::string_view scout_tip(int zone);

}  // namespace game::campfire_data
