/*
 * Pins the published Steam achievements to a handwritten list. Each stat and target pair from
 * TARGETS() is looked up in the full honours table and must match a single row with the expected
 * id. The published rows are then compared in order with what entries() returns, and some honours
 * are checked to stay unpublished.
 */
#include "game/data/steam_achievement_catalog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace game;

TEST(SteamAchievementCatalogTest, EveryPublishedPairNamesExactlyOneHonourInTableOrder) {
    const auto& all = achievement_table::ACHIEVEMENTS();
    ASSERT_EQ(all.size(), 205u);
    // The ids stand in the order of their stat's targets, because they are compared index by
    // index.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"enemies_killed",
         {"baboon_brigade", "horde_hunter", "siege_breaker", "the_great_cull", "last_warning", "ten_thousand_down",
          "living_legend", "realm_protector", "end_of_the_horde", "peace_through_valor"}},
        {"waves_completed",
         {"half_century_watch", "century_watch", "tide_turner", "endless_watch", "storm_fortress", "ocean_of_trouble",
          "thousand_tides", "the_final_breaker", "keeper_of_the_horizon"}},
        {"levels_completed",
         {"veteran_defender", "trusted_captain", "quarter_century", "frontier_marshal", "proven_commander",
          "fifty_victories", "warden_of_the_realm", "hundredfold_hero", "victory_collector", "grand_marshal",
          "realm_reclaimer", "crown_defender", "realm_eternal", "defense_never_rests", "everlasting_campaign",
          "thousandfold_defender"}},
        {"gold_earned",
         {"tycoon", "full_treasury", "vault_warden", "war_chest", "golden_bastion", "six_figures", "kingdom_banker",
          "fortune_of_kings", "gilded_empire", "empire_of_gold"}},
        {"towers_built",
         {"fortress", "master_builder", "citadel_maker", "wall_of_towers", "castle_crafter", "stone_kingdom",
          "thousand_spires", "monumental", "architect_of_ages"}},
        {"flawless_levels",
         {"safe_and_sound", "perfect_ten", "iron_curtain", "unscarred_banner", "flawless_fifty", "pristine_record",
          "perfect_century"}},
        {"rift_deepest_wave", {"eye_of_the_storm", "stormborn", "abyssal_warden", "unending"}},
        {"tales_heard", {"keeper_of_stories", "long_night_by_the_fire", "every_tale_told"}},
    };
    std::size_t pairs = 0;
    for (const auto& row : steam_achievement_catalog::TARGETS()) {
        SCOPED_TRACE(std::string(row.stat));
        // Stops before at(), which would throw on an unknown stat. The size check below guards
        // ids[i] in the same way.
        ASSERT_TRUE(expected.count(std::string(row.stat)));
        const auto& ids = expected.at(std::string(row.stat));
        ASSERT_EQ(row.targets.size(), ids.size());
        for (std::size_t i = 0; i < row.targets.size(); ++i) {
            // Collects every match instead of stopping at the first, so two honours sharing a stat
            // and target show up as a failure.
            std::vector<std::string> matches;
            for (const auto& a : all)
                if (a.stat == row.stat && a.target == row.targets[i]) matches.push_back(a.id);
            EXPECT_EQ(matches, std::vector<std::string>{ids[i]}) << "target " << row.targets[i];
            ++pairs;
        }
    }
    // 10 + 9 + 16 + 10 + 9 + 7 + 4 + 3. The loop runs over TARGETS(), so only this total notices a
    // stat that is absent there.
    EXPECT_EQ(pairs, 68u);

    // entries() keeps the table's order, and every published id is a Steam name once.
    std::vector<std::string> in_order;
    for (const auto* a : steam_achievement_catalog::entries(all)) in_order.push_back(a->id);
    std::vector<std::string> by_stat;
    // Walks STAT_KEYS because the map iterates alphabetically, which is not the table's order.
    // Keys with nothing published are skipped.
    for (const auto& key : achievement_table::STAT_KEYS)
        if (auto it = expected.find(std::string(key)); it != expected.end())
            by_stat.insert(by_stat.end(), it->second.begin(), it->second.end());
    EXPECT_EQ(in_order, by_stat);

    for (const auto& a : all) {
        if (a.stat == "lives_lost" || a.id == "first_blood") {
            EXPECT_FALSE(steam_achievement_catalog::is_published(a)) << a.id;
        }
    }
    const auto* first_blood = achievement_table::find("first_blood");
    ASSERT_NE(first_blood, nullptr);
    EXPECT_EQ(first_blood->target, 1);
}
