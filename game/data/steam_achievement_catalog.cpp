/*
 * Holds the published targets of each stat and filters achievements against them by exact match of
 * stat and target.
 */
#include "game/data/steam_achievement_catalog.h"

#include <algorithm>

namespace game::steam_achievement_catalog {

namespace {

constexpr std::array<std::int64_t, 10> ENEMIES_KILLED{1000, 2000, 3000, 5000, 7500, 10000, 15000, 20000, 25000, 30000};
constexpr std::array<std::int64_t, 9> WAVES_COMPLETED{50, 100, 200, 300, 500, 750, 1000, 1500, 2000};
constexpr std::array<std::int64_t, 16> LEVELS_COMPLETED{10,  20,  25,  30,  40,  50,  75,  100,
                                                        150, 200, 250, 300, 400, 500, 750, 1000};
constexpr std::array<std::int64_t, 10> GOLD_EARNED{5000,   10000,  20000,  25000,  50000,
                                                   100000, 150000, 200000, 250000, 300000};
constexpr std::array<std::int64_t, 9> TOWERS_BUILT{50, 100, 200, 300, 500, 750, 1000, 1500, 2000};
constexpr std::array<std::int64_t, 7> FLAWLESS_LEVELS{5, 10, 20, 25, 50, 75, 100};
constexpr std::array<std::int64_t, 4> RIFT_DEEPEST_WAVE{20, 30, 40, 50};
constexpr std::array<std::int64_t, 3> TALES_HEARD{5, 10, 20};

// The spans point into the constexpr arrays above, whose static storage keeps them valid; a row
// must never refer to a temporary list. Each stat appears once, since the lookup stops at the
// first row that matches.
const std::array<StatTargets, 8> TABLE{{
    {"enemies_killed", ENEMIES_KILLED},
    {"waves_completed", WAVES_COMPLETED},
    {"levels_completed", LEVELS_COMPLETED},
    {"gold_earned", GOLD_EARNED},
    {"towers_built", TOWERS_BUILT},
    {"flawless_levels", FLAWLESS_LEVELS},
    {"rift_deepest_wave", RIFT_DEEPEST_WAVE},
    {"tales_heard", TALES_HEARD},
}};

}  // namespace

std::span<const StatTargets> TARGETS() { return TABLE; }

bool is_published(const achievement_table::Achievement& achievement) {
    // The target must equal a listed number: enemies_killed at 2000 is published, at 2500 it is
    // not. A stat without a row falls through to false.
    for (const StatTargets& row : TABLE)
        if (row.stat == achievement.stat)
            return std::find(row.targets.begin(), row.targets.end(), achievement.target) != row.targets.end();
    return false;
}

// The pointers refer to elements of the caller's list, so that list must outlive the result and
// must not be resized meanwhile.
std::vector<const achievement_table::Achievement*> entries(const std::vector<achievement_table::Achievement>& list) {
    std::vector<const achievement_table::Achievement*> out;
    for (const auto& a : list)
        if (is_published(a)) out.push_back(&a);
    return out;
}

}  // namespace game::steam_achievement_catalog
