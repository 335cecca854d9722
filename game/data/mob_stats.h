// The creature kinds: each kind's health, speed and damage-resistance factors over the
// wave's base values, in bestiary order, with the encyclopedia's field note.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::mob_stats {

struct Profile {
    double health_multiplier = 1.0;
    double speed_multiplier = 1.0;
    double damage_resistance = 0.0;
};

struct KindRow {
    std::string_view id;
    Profile profile;
};

// The 18 kinds, in the bestiary's order.
inline constexpr std::array<KindRow, 18> PROFILES{{
    {"goblin_scout", {0.9, 1.1, 0.0}},
    {"orc_brute", {1.25, 0.8, 0.0}},
    {"skeleton_soldier", {0.95, 0.95, 0.1}},
    {"grave_zombie", {1.4, 0.7, 0.0}},
    {"dire_wolf", {0.8, 1.25, 0.0}},
    {"cave_spider", {0.85, 1.18, 0.0}},
    {"swamp_slime", {1.1, 0.8, 0.1}},
    {"bat_fiend", {0.75, 1.3, 0.0}},
    {"mushroom_creep", {1.15, 0.87, 0.0}},
    {"kobold_spearman", {0.95, 1.05, 0.0}},
    {"bandit_raider", {1.0, 1.0, 0.0}},
    {"cultist_acolyte", {1.05, 0.95, 0.0}},
    {"stone_golem", {1.0, 0.8, 0.25}},
    {"ice_imp", {0.9, 1.1, 0.0}},
    {"ember_imp", {0.85, 1.18, 0.0}},
    {"bog_troll", {1.3, 0.75, 0.0}},
    {"scarab_guard", {1.0, 0.85, 0.15}},
    {"wraith", {0.8, 1.1, 0.1}},
}};

// The kind's factors; an id not in the table (the empty one too) gets 1.0, 1.0, 0.0.
Profile profile(std::string_view id);

// Whether the id names one of the 18 kinds.
bool is_kind(std::string_view id);

// "Health: 90% of wave base. Speed: ..." for the encyclopedia.
std::string describe(std::string_view id);

}  // namespace game::mob_stats
