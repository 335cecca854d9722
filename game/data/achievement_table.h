// The honours: the nine lifetime stats and the 205 achievements that unlock as a stat reaches
// a target. Names and descriptions are made from each row's id, stat and target.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::achievement_table {

// The stat keys, in their fixed order; lives_lost is counted but has no achievement.
inline constexpr std::array<std::string_view, 9> STAT_KEYS{"enemies_killed",  "waves_completed",   "levels_completed",
                                                           "gold_earned",     "lives_lost",        "towers_built",
                                                           "flawless_levels", "rift_deepest_wave", "tales_heard"};

struct Achievement {
    std::string id;
    std::string name;
    std::string description;
    std::string_view stat;
    std::size_t stat_index = 0;  // position of stat in STAT_KEYS
    std::int64_t target = 0;
};

// Every row, grouped by stat with rising targets: the order unlocks are tested and announced in.
const std::vector<Achievement>& ACHIEVEMENTS();
// The first row with this id, or nullptr.
const Achievement* find(std::string_view id);
// Position of a stat key in STAT_KEYS.
std::optional<std::size_t> stat_index(std::string_view key);

// The title made from an id: each word capitalised, except the small joining words after the first.
std::string title_from_id(std::string_view id);

}  // namespace game::achievement_table
