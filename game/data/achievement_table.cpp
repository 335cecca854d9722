/*
 * Expands compact tables of ids and targets into the full list of achievements. Each group ties
 * one stat to a description template and a run of tiers, and build_table() turns every tier into a
 * row with a title made from its id. The list is built once, on first use, and find() builds its
 * index over that same list. Because the rows do not change afterwards, the pointers find() hands
 * out stay valid.
 */
#include "game/data/achievement_table.h"

#include <fmt/format.h>

#include <span>
#include <unordered_map>

namespace game::achievement_table {

namespace {

// The id is more than a key: the shown name is derived from it and OWN_TEXTS matches on it.
// Renaming an id therefore changes the title and can drop the row's own description.
struct Tier {
    std::string_view id;
    std::int64_t target;
};

// Targets rise within each table, and the rows come out in this order. Ids have to be unique
// across all the tables, because find() keeps only the first row with a given id.
constexpr Tier ENEMIES_KILLED[] = {
    {"first_blood", 1},
    {"trail_initiate", 5},
    {"pest_patrol", 10},
    {"roadside_sentinel", 15},
    {"trail_sweeper", 25},
    {"brush_breaker", 35},
    {"gatekeeper", 50},
    {"gate_watch", 60},
    {"hold_the_line", 75},
    {"no_trespass", 90},
    {"exterminator", 100},
    {"iron_welcome", 125},
    {"crowd_control", 150},
    {"path_purifier", 200},
    {"no_entry", 250},
    {"grimwood_guard", 325},
    {"border_guard", 400},
    {"field_warden", 500},
    {"relentless", 600},
    {"march_breaker", 700},
    {"steel_resolve", 800},
    {"unyielding_steel", 900},
    {"baboon_brigade", 1000},
    {"horde_scourge", 1250},
    {"army_breaker", 1500},
    {"battlefield_keeper", 1750},
    {"horde_hunter", 2000},
    {"legion_bane", 2500},
    {"siege_breaker", 3000},
    {"enemy_of_the_horde", 4000},
    {"the_great_cull", 5000},
    {"silent_frontier", 6000},
    {"last_warning", 7500},
    {"gloamride_champion", 9000},
    {"ten_thousand_down", 10000},
    {"last_bastion", 12500},
    {"living_legend", 15000},
    {"realm_protector", 20000},
    {"end_of_the_horde", 25000},
    {"peace_through_valor", 30000},
};
// Some ids spell out their target, such as half_century_watch at 50, century_watch at 100 and
// thousand_tides at 1000. The title comes from the id, so changing just the number would leave a
// name that contradicts it.
constexpr Tier WAVES_COMPLETED[] = {
    {"first_watch", 1},         {"second_watch", 2},         {"finding_a_rhythm", 3},
    {"ready_for_trouble", 4},   {"steady_hands", 5},         {"braced_for_impact", 7},
    {"wave_rider", 10},         {"rolling_thunder", 12},     {"storm_watch", 15},
    {"high_tide", 20},          {"against_the_tide", 25},    {"storm_anchor", 30},
    {"breakwater", 40},         {"half_century_watch", 50},  {"sea_legs", 60},
    {"deep_water", 70},         {"weathered_shield", 80},    {"never_adrift", 90},
    {"century_watch", 100},     {"weather_the_fury", 125},   {"storm_chaser", 150},
    {"breaker_of_surges", 175}, {"tide_turner", 200},        {"against_all_waves", 250},
    {"endless_watch", 300},     {"ever_vigilant", 350},      {"unbroken_line", 400},
    {"thunder_keeper", 450},    {"storm_fortress", 500},     {"stormwall", 600},
    {"ocean_of_trouble", 750},  {"beyond_the_swell", 900},   {"thousand_tides", 1000},
    {"timeless_sentry", 1250},  {"the_final_breaker", 1500}, {"keeper_of_the_horizon", 2000},
};
constexpr Tier LEVELS_COMPLETED[] = {
    {"rookie_defender", 1},     {"back_for_more", 2},          {"hat_trick", 3},
    {"fourth_stand", 4},        {"seasoned_defender", 5},      {"returning_champion", 7},
    {"veteran_defender", 10},   {"veteran_patrol", 12},        {"campaigner", 15},
    {"battle_standard", 17},    {"trusted_captain", 20},       {"frontier_regular", 22},
    {"quarter_century", 25},    {"campaign_resolve", 27},      {"frontier_marshal", 30},
    {"banner_bearer", 35},      {"proven_commander", 40},      {"march_of_victory", 45},
    {"fifty_victories", 50},    {"road_to_glory", 60},         {"warden_of_the_realm", 75},
    {"season_of_triumph", 90},  {"hundredfold_hero", 100},     {"honor_bound", 125},
    {"victory_collector", 150}, {"conquest_chronicle", 175},   {"grand_marshal", 200},
    {"realm_reclaimer", 250},   {"crown_defender", 300},       {"enduring_banner", 350},
    {"realm_eternal", 400},     {"oath_unbroken", 450},        {"defense_never_rests", 500},
    {"legend_on_patrol", 600},  {"everlasting_campaign", 750}, {"thousandfold_defender", 1000},
};
// The entries read left to right, then down, and that is their order in the finished list. Here
// too four_figures and six_figures are tied to 1000 and 100000.
constexpr Tier GOLD_EARNED[] = {
    {"loose_change", 10},       {"copper_beginnings", 25},    {"pocket_money", 50},      {"coin_pouch", 75},
    {"first_purse", 100},       {"silver_lining", 175},       {"rainy_day_fund", 250},   {"careful_collector", 375},
    {"gold_digger", 500},       {"growing_fortune", 750},     {"four_figures", 1000},    {"well_provisioned", 1500},
    {"coin_collector", 2000},   {"merchant_reserve", 2750},   {"heavy_pockets", 3500},   {"quartermaster", 4250},
    {"tycoon", 5000},           {"golden_ledger", 6250},      {"golden_habit", 7500},    {"supply_magnate", 8750},
    {"full_treasury", 10000},   {"treasury_steward", 12500},  {"royal_reserve", 15000},  {"vault_warden", 20000},
    {"war_chest", 25000},       {"army_paymaster", 32500},    {"mint_condition", 40000}, {"golden_bastion", 50000},
    {"golden_mountain", 60000}, {"prosperous_realm", 80000},  {"six_figures", 100000},   {"crown_treasury", 125000},
    {"kingdom_banker", 150000}, {"fortune_of_kings", 200000}, {"gilded_empire", 250000}, {"empire_of_gold", 300000},
};
constexpr Tier TOWERS_BUILT[] = {
    {"foundation_stone", 1},    {"twin_sentinels", 2},      {"three_of_a_kind", 3},  {"cornerstones", 4},
    {"little_outpost", 5},      {"rising_ramparts", 7},     {"architect", 10},       {"fortified_foothold", 15},
    {"watchtower_network", 20}, {"builder_brigade", 25},    {"stone_by_stone", 35},  {"stone_sentinel", 40},
    {"fortress", 50},           {"outpost_overseer", 60},   {"skyline", 75},         {"rampart_engineer", 90},
    {"master_builder", 100},    {"spire_designer", 125},    {"high_ground", 150},    {"fortification_expert", 175},
    {"citadel_maker", 200},     {"citadel_planner", 250},   {"wall_of_towers", 300}, {"endless_skyline", 400},
    {"castle_crafter", 500},    {"grand_foundations", 625}, {"stone_kingdom", 750},  {"realm_of_stone", 875},
    {"thousand_spires", 1000},  {"master_of_spires", 1250}, {"monumental", 1500},    {"architect_of_ages", 2000},
};
constexpr Tier FLAWLESS_LEVELS[] = {
    {"untouchable", 1},       {"clean_again", 2},       {"clean_sweep", 3},       {"guard_without_fault", 4},
    {"safe_and_sound", 5},    {"perfect_formation", 7}, {"perfect_ten", 10},      {"immaculate_defense", 15},
    {"iron_curtain", 20},     {"unscarred_banner", 25}, {"sealed_gates", 35},     {"flawless_fifty", 50},
    {"stainless_legacy", 60}, {"pristine_record", 75},  {"perfect_century", 100},
};
constexpr Tier RIFT_DEEPEST_WAVE[] = {
    {"rift_walker", 10}, {"eye_of_the_storm", 20}, {"stormborn", 30}, {"abyssal_warden", 40}, {"unending", 50},
};
// The last target, 20, is repeated by hand in the own text of every_tale_told, so the two have to
// change together.
constexpr Tier TALES_HEARD[] = {
    {"fireside_listener", 1},       {"three_embers", 3},     {"keeper_of_stories", 5},
    {"long_night_by_the_fire", 10}, {"every_tale_told", 20},
};

// Joins a stat with its tiers. The span takes its length from the array, so adding a tier needs no
// count to be updated.
struct StatGroup {
    std::string_view stat;
    std::string_view description;  // {} is the target
    std::span<const Tier> tiers;
};

// The order of the groups is the order of the blocks in the finished list. Each stat has to be one
// of STAT_KEYS, and each description is a format string with one place for the target.
constexpr StatGroup GROUPS[] = {
    {"enemies_killed", "Defeat {} enemies in total.", ENEMIES_KILLED},
    {"waves_completed", "Survive {} waves in total.", WAVES_COMPLETED},
    {"levels_completed", "Complete {} level runs in total.", LEVELS_COMPLETED},
    {"gold_earned", "Earn {} gold in total.", GOLD_EARNED},
    {"towers_built", "Build {} towers in total.", TOWERS_BUILT},
    {"flawless_levels", "Complete {} flawless level runs.", FLAWLESS_LEVELS},
    {"rift_deepest_wave", "Survive {} waves in the Maelstrom.", RIFT_DEEPEST_WAVE},
    {"tales_heard", "Hear {} fireside tales.", TALES_HEARD},
};

// The rows whose line is their own rather than their stat's.
struct OwnText {
    std::string_view id;
    std::string_view description;
};
// These lines are used as written, with no number filled in. "Defeat 100 enemies." does not follow
// exterminator's target, so a changed target needs its text changed here as well. An id that
// matches no tier has no effect.
constexpr OwnText OWN_TEXTS[] = {
    {"first_blood", "Defeat your first enemy."},
    {"exterminator", "Defeat 100 enemies."},
    {"baboon_brigade", "Defeat 1000 enemies."},
    {"first_watch", "Survive your first wave."},
    {"wave_rider", "Survive 10 waves."},
    {"rookie_defender", "Complete your first level."},
    {"seasoned_defender", "Complete 5 levels."},
    {"veteran_defender", "Complete 10 levels."},
    {"foundation_stone", "Build your first tower."},
    {"architect", "Build 10 towers."},
    {"fortress", "Build 50 towers."},
    {"untouchable", "Complete a level without losing a life."},
    {"fireside_listener", "Hear a companion's tale through at the campfire."},
    {"every_tale_told", "Hear all 20 fireside tales."},
};

// Words that stay in lower case inside a title. As the first word they are still capitalised, so
// the_great_cull becomes "The Great Cull" but enemy_of_the_horde becomes "Enemy of the Horde".
constexpr std::string_view SMALL_WORDS[] = {"a", "and", "by", "for", "of", "on", "the", "to"};

// Walks the groups and their tiers in order and makes one row per tier, so all rows of a stat
// stand together with their targets rising.
std::vector<Achievement> build_table() {
    std::vector<Achievement> rows;
    for (const StatGroup& group : GROUPS) {
        // Looked up once per group, since its tiers share the stat. The result is dereferenced
        // without a test, which is why a group's stat must be present in STAT_KEYS.
        const std::size_t index = *stat_index(group.stat);
        for (const Tier& tier : group.tiers) {
            Achievement row;
            row.id = std::string(tier.id);
            row.name = title_from_id(tier.id);
            // The template is a runtime value, so fmt cannot check it at compile time and needs
            // fmt::runtime. A target of 5 in the first group gives "Defeat 5 enemies in total."
            row.description = fmt::format(fmt::runtime(group.description), tier.target);
            // Runs after the general text is set, so a matching own line replaces it; rows without
            // a match keep the general one.
            for (const OwnText& own : OWN_TEXTS)
                if (own.id == tier.id) row.description = std::string(own.description);
            row.stat = group.stat;
            row.stat_index = index;
            row.target = tier.target;
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

}  // namespace

// The local static is built on the first call, and C++ guarantees that this happens once even if
// several threads arrive together. Callers share the one list by reference.
const std::vector<Achievement>& ACHIEVEMENTS() {
    static const std::vector<Achievement> rows = build_table();
    return rows;
}

// Returns a pointer into the shared list, which the caller must not delete, or null for an unknown
// id. The keys are views that do not own their characters, so the index depends on the rows
// staying in place.
const Achievement* find(std::string_view id) {
    static const std::unordered_map<std::string_view, const Achievement*> by_id = [] {
        std::unordered_map<std::string_view, const Achievement*> map;
        // Table order: the first row with an id wins.
        for (const Achievement& row : ACHIEVEMENTS()) map.try_emplace(row.id, &row);
        return map;
    }();
    const auto it = by_id.find(id);
    return it == by_id.end() ? nullptr : it->second;
}

// Gives the position of a key in STAT_KEYS by an exact, case-sensitive match. An unknown key
// yields nullopt, which the caller has to test for unless the key is certain to exist.
std::optional<std::size_t> stat_index(std::string_view key) {
    for (std::size_t i = 0; i < STAT_KEYS.size(); ++i)
        if (STAT_KEYS[i] == key) return i;
    return std::nullopt;
}

// Splits the id at underscores and joins the words with spaces, capitalising as it goes:
// hold_the_line becomes "Hold the Line".
std::string title_from_id(std::string_view id) {
    std::string out;
    std::size_t start = 0;
    bool first = true;
    // The comparison includes the end so that an empty last word is still handled: "a_" gives "A "
    // with a trailing space. An empty id passes through once and returns an empty string.
    while (start <= id.size()) {
        std::size_t end = id.find('_', start);
        // The last word has no underscore after it, so it runs to the end of the id. The step past
        // end then puts start beyond the size and finishes the loop.
        if (end == std::string_view::npos) end = id.size();
        const std::string_view word = id.substr(start, end - start);
        if (!first) out += ' ';
        std::string text(word);
        bool small = false;
        for (std::string_view w : SMALL_WORDS) small = small || w == word;
        // The emptiness test comes first because a doubled underscore yields an empty word with no
        // first character to read. Only a to z is changed, so a digit or a capital at the start is
        // left as it is.
        if (!text.empty() && (first || !small) && text[0] >= 'a' && text[0] <= 'z')
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
        out += text;
        first = false;
        start = end + 1;
    }
    return out;
}

}  // namespace game::achievement_table
