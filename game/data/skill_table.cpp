/*
 * Builds the skill rows once, on the first call that needs them, and answers lookups against them.
 * build_table pairs each tree's fifteen ids with one shared set of cell rules, so a change to a
 * rule changes all four trees alike. The abilities follow, each spelled out by hand through
 * ability(). SKILLS() keeps the result in a function-local static, so its rows, and the pointers
 * find_skill returns into them, stay valid until the program exits.
 */
#include "game/data/skill_table.h"

#include <algorithm>

#include "game/data/id_words.h"

namespace game::skills {

namespace {

// Talent ids per tree, tier by tier, columns 0, 1, 2.
constexpr std::array<std::array<std::string_view, 15>, 4> TALENT_IDS{{
    {"sharpened_fangs", "quick_paws", "keen_eyes", "stone_knuckles", "heavy_arm", "trail_watcher", "troop_strength",
     "swift_hands", "high_perch", "savage_throws", "battle_rhythm", "far_sight", "alpha_baboon", "relentless",
     "canopy_sentinel"},
    {"deep_chill", "frost_bite", "cold_front", "ice_needles", "shiver", "winter_reach", "bitter_cold", "flurry",
     "glacial_sight", "permafrost", "whiteout", "polar_winds", "absolute_zero", "blizzard", "winter_sentinel"},
    {"heavy_shot", "fast_fuse", "long_barrel", "iron_charge", "smooth_reload", "ballistics", "siege_rounds",
     "hot_breech", "hill_battery", "shatter_shot", "drum_fire", "bombardment", "siege_master", "rolling_thunder",
     "horizon_battery"},
    {"hollow_point", "steady_hand", "eagle_eye", "piercing_round", "quick_bolt", "scout_training", "deadly_aim",
     "measured_breath", "vantage_point", "vital_shot", "rapid_chamber", "long_watch", "headshot", "deadeye_rhythm",
     "horizon_hunter"},
}};

// A prerequisite cell of the tree: tier and column, always asked at rank 2.
struct Cell {
    int tier;
    int column;
};

// What a cell of a tree gives and asks; the same in all four trees.
struct CellRule {
    std::string_view stat;
    // Signed change for one rank as a fraction: 0.03 is 3%. The attack_interval steps are negative
    // because a shorter interval means faster attacks.
    double per_rank;
    bool any_of;  // the cells below are an any-of list rather than an all-of list
    std::vector<Cell> prerequisites;
};

// Indexed by tier * 3 + column, so the order of the rows is their meaning. Index 7 is tier 2,
// column 1, and accepts any one of the three cells of tier 1. The first three rows ask for
// nothing, which leaves every tree an entry point.
const std::array<CellRule, 15>& cell_rules() {
    static const std::array<CellRule, 15> rules{{
        {"damage", 0.03, false, {}},
        {"attack_interval", -0.01, false, {}},
        {"range", 0.025, false, {}},
        {"damage", 0.03, false, {{0, 0}}},
        {"attack_interval", -0.015, false, {{0, 1}}},
        {"projectile_speed", 0.06, false, {{0, 2}}},
        {"damage", 0.04, false, {{1, 0}}},
        {"attack_interval", -0.015, true, {{1, 1}, {1, 0}, {1, 2}}},
        {"range", 0.025, false, {{1, 2}}},
        {"damage", 0.04, true, {{2, 0}, {2, 1}}},
        {"attack_interval", -0.02, false, {{2, 1}}},
        {"range", 0.025, true, {{2, 2}, {2, 1}}},
        {"damage", 0.05, false, {{3, 0}}},
        {"attack_interval", -0.02, false, {{3, 1}}},
        {"range", 0.025, false, {{3, 2}}},
    }};
    return rules;
}

constexpr int PREREQUISITE_RANK = 2;
// Chosen by column alone. The tier 1 cell of column 2 raises projectile_speed, yet carries the
// same coverage text as the range cells around it.
constexpr std::array<std::string_view, 3> COLUMN_DESCRIPTIONS{"Invest in damage.", "Invest in faster attacks.",
                                                              "Invest in coverage."};

SkillRecord ability(std::string id, std::string name, std::vector<Requirement> requires_all, double cooldown_sec,
                    double radius_px, std::vector<std::string> effects, std::string description) {
    SkillRecord r;
    r.id = std::move(id);
    // The tree name is what makes is_ability() true; tier and column keep their -1 because an
    // ability has no cell.
    r.tower = std::string(SkillRecord::PLAYER_TREE);
    r.name = std::move(name);
    r.description = std::move(description);
    r.stat = "ability";
    r.effect = Effect::MULT;
    // Zero, since the gain of each rank is told by the effects texts, one for each of the three
    // ranks, and not by a step.
    r.per_rank = 0.0;
    r.max_rank = 3;
    r.cost = {1, 2, 3};
    r.requires_all = std::move(requires_all);
    r.cooldown_sec = cooldown_sec;
    r.radius_px = radius_px;
    r.effects = std::move(effects);
    return r;
}

std::vector<SkillRecord> build_table() {
    std::vector<SkillRecord> rows;
    // 4 trees of 15 talents plus 5 abilities.
    rows.reserve(65);
    for (std::size_t t = 0; t < TOWERS.size(); ++t) {
        // Ids and towers are matched by index alone, so TALENT_IDS must keep the order and the
        // length of TOWERS.
        const auto& ids = TALENT_IDS[t];
        for (int cell = 0; cell < 15; ++cell) {
            const CellRule& rule = cell_rules()[static_cast<std::size_t>(cell)];
            SkillRecord r;
            r.id = std::string(ids[static_cast<std::size_t>(cell)]);
            r.tower = std::string(TOWERS[t].id);
            r.name = capitalised_words(r.id);
            // Inverse of the tier * 3 + column index: cell 7 gives tier 2 and column 1.
            r.tier = cell / 3;
            r.column = cell % 3;
            r.description = std::string(COLUMN_DESCRIPTIONS[static_cast<std::size_t>(r.column)]);
            r.stat = std::string(rule.stat);
            r.effect = Effect::MULT;
            r.per_rank = rule.per_rank;
            r.max_rank = 3;
            r.cost = {1};
            for (const Cell& c : rule.prerequisites) {
                // The cell is resolved within the same tree, so a talent never depends on another
                // tower's. For swift_hands, cell {1, 1} is index 4, heavy_arm, at rank 2. One rule
                // fills just one of the two lists; the other stays empty.
                Requirement req{std::string(ids[static_cast<std::size_t>(c.tier * 3 + c.column)]), PREREQUISITE_RANK};
                (rule.any_of ? r.requires_any : r.requires_all).push_back(std::move(req));
            }
            rows.push_back(std::move(r));
        }
    }
    // The texts repeat the radius and cooldown numbers, so both have to change together. Unlike
    // talents, abilities ask for their prerequisites at rank 1.
    rows.push_back(ability("rallying_cry", "Rallying Cry", {}, 45, 220,
                           {"+20% firing speed", "+30% firing speed", "+40% firing speed"},
                           "Call a 220px circle anywhere. Every tower inside fires faster for 6s. Cooldown: 45s."));
    rows.push_back(ability(
        "vine_snare", "Vine Snare", {}, 40, 160, {"4s patch duration", "6s patch duration", "8s patch duration"},
        "Place a 160px path patch. Enemies inside move 40% slower, on top of frost. Cooldown: 40s."));
    rows.push_back(ability("marked_prey", "Marked Prey", {{"rallying_cry", 1}}, 35, 48,
                           {"+20% damage taken", "+30% damage taken", "+40% damage taken"},
                           "Mark one enemy for 8s. All damage against it increases. Cooldown: 35s."));
    rows.push_back(ability("banana_barrage", "Banana Barrage", {{"vine_snare", 1}}, 60, 180,
                           {"3 volleys of 8 base damage", "3 volleys of 10 base damage", "3 volleys of 12 base damage"},
                           "Three volleys strike a 180px area. Damage grows with the stage. Cooldown: 60s."));
    rows.push_back(ability("last_stand", "Last Stand", {{"marked_prey", 1}, {"banana_barrage", 1}}, 0, 85,
                           {"Block 1 escape", "Block 2 escapes", "Block 3 escapes"},
                           "Shield the exit for 6s. Blocks normal enemies only. Once per stage."));
    return rows;
}

}  // namespace

std::string_view stat_label(std::string_view stat) {
    for (const auto& [id, label] : STAT_LABELS)
        if (id == stat) return label;
    // The result may be the caller's own view, as for "ability", so the string behind the argument
    // must outlive it.
    return stat;
}

const std::vector<SkillRecord>& SKILLS() {
    static const std::vector<SkillRecord> table = build_table();
    return table;
}

const SkillRecord* find_skill(std::string_view id) {
    for (const SkillRecord& r : SKILLS())
        if (r.id == id) return &r;
    return nullptr;
}

int rank_cost(const SkillRecord& row, int rank) {
    if (row.cost.empty()) return 0;
    // Ranks below 1 are priced as rank 1. A talent with cost {1} asks 1 at rank 3 (index 2 is past
    // the end), while an ability with {1, 2, 3} asks 3 there.
    const std::size_t i = static_cast<std::size_t>(std::max(rank, 1) - 1);
    return i < row.cost.size() ? row.cost[i] : row.cost.back();
}

}  // namespace game::skills
