// The campfire's constant tables: the favours (game/data/favour_table.h), the scouting tip
// of each zone and the companions' tales. Nothing here keeps state: which
// favour is carried, who rests and which tales were heard live in the profile's progress
// (LevelManager). Every lookup answers a miss with an empty value.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/dialogue_page.h"
#include "game/data/favour_table.h"

namespace game::campfire_data {

inline constexpr int ZONE_COUNT = 10;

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

// The companions' tales in table order (each companion's in telling order).
const std::vector<CompanionTales>& tales();
// The companion's tales in telling order; empty for an id not in the table.
std::span<const Tale> tales_for(std::string_view companion);
// The tale with the id, searching companions in table order; nullptr when none.
const Tale* tale_by_id(std::string_view id);

// The scouting tip of campaign zone 1..10; "" for any other zone.
std::string_view scout_tip(int zone);

}  // namespace game::campfire_data
