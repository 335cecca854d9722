// The talent and ability table: 60 tower talents (four trees of 15, five tiers of three)
// followed by the 5 player abilities, with the tree names and the stat labels.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game::skills {

enum class Effect { MULT = 0, ADD = 1 };

// One prerequisite: the skill owned at this rank or higher.
struct Requirement {
    std::string id;
    int rank = 0;
};

struct SkillRecord {
    std::string id;
    std::string tower;  // a tower id, or "player" for an ability
    std::string name;
    std::string description;
    std::string stat;  // "damage", "attack_interval", "range", "projectile_speed" or "ability"
    Effect effect = Effect::MULT;
    double per_rank = 0.0;
    int max_rank = 0;
    // Cost of rank r is cost[r - 1]; ranks past the end cost the last element; empty costs 0.
    std::vector<int> cost;
    int tier = -1;    // talents only
    int column = -1;  // talents only
    std::vector<Requirement> requires_all;
    std::vector<Requirement> requires_any;
    double cooldown_sec = 0.0;         // abilities only; 0 means none
    double radius_px = 0.0;            // abilities only
    std::vector<std::string> effects;  // abilities only: what ranks 1, 2 and 3 give

    bool is_ability() const { return tower == PLAYER_TREE; }
    static constexpr std::string_view PLAYER_TREE = "player";
};

struct TowerTree {
    std::string_view id;
    std::string_view name;
};

inline constexpr std::array<TowerTree, 4> TOWERS{{{"basic_tower", "Basic Tower"},
                                                  {"frost_tower", "Frost Tower"},
                                                  {"cannon_tower", "Cannon Tower"},
                                                  {"sniper_tower", "Sniper Tower"}}};
inline constexpr std::string_view PLAYER_TREE_NAME = "Player Abilities";

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> STAT_LABELS{{
    {"damage", "damage"},
    {"attack_interval", "attack interval"},
    {"range", "range"},
    {"projectile_speed", "projectile speed"},
}};

// The label of a stat, or the stat id itself when it has none.
std::string_view stat_label(std::string_view stat);

// The 65 rows: the talents tree by tree, tier by tier, column by column, then the abilities.
const std::vector<SkillRecord>& SKILLS();

// The row of an id; nullptr when it is not in the table.
const SkillRecord* find_skill(std::string_view id);

// What rank (from 1) of row costs in stars: its own cost, or its last one past the end; 0 when
// the row names no cost.
int rank_cost(const SkillRecord& row, int rank);

}  // namespace game::skills
