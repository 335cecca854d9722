// The honours the Steam edition publishes: for each stat, the targets whose achievement has a
// Steam counterpart. A published achievement's Steam name is its own id; lives_lost has none.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "game/data/achievement_table.h"

namespace game::steam_achievement_catalog {

struct StatTargets {
    std::string_view stat;
    std::span<const std::int64_t> targets;
};

// The eight stats with published achievements, in the table's stat order.
std::span<const StatTargets> TARGETS();
bool is_published(const achievement_table::Achievement& achievement);
// The published rows of the list, in the list's order.
std::vector<const achievement_table::Achievement*> entries(const std::vector<achievement_table::Achievement>& list);

}  // namespace game::steam_achievement_catalog
