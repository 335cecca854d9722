/*
 * Checks the campaign's table of stage records and the roster that lists, for each enemy kind, the
 * stages it appears on. The two tables are tested against each other: roster stages must have a
 * record, and the kinds found for a stage must stay within a fixed range. Lookups outside the
 * campaign are expected to give a null pointer or an empty result.
 */
#include "game/data/chronicle_stage_catalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace game;

TEST(ChronicleStageCatalogTest, StagesRunOneToFiftyWithSharedValues) {
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        const StageFacts* f = stage_facts(n);
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->stage, n);
        EXPECT_TRUE(f->balanced);
        EXPECT_EQ(f->count, 15);
        EXPECT_EQ(f->gold, 150);
        EXPECT_EQ(f->lives, 10);
        // Stage 50 is the one stage whose pressure is eased; the others share 1.0.
        EXPECT_DOUBLE_EQ(f->pressure, n == 50 ? 0.88 : 1.0) << n;
        EXPECT_DOUBLE_EQ(f->stock.hp, 10.0);
        EXPECT_EQ(f->stock.reward, 25);
        EXPECT_DOUBLE_EQ(f->stock.speed, 100.0);
        EXPECT_GE(f->plots, 7) << n;
        EXPECT_LE(f->plots, 11) << n;
        // The path limits are the exact lengths of stages 44 and 13, so a shorter or longer road
        // needs new limits here and in the extremes test.
        EXPECT_GE(f->path, 1907.8624) << n;
        EXPECT_LE(f->path, 3887.719) << n;
    }
}

TEST(ChronicleStageCatalogTest, StagesOutsideTheCampaignHaveNoRecord) {
    for (int n : {0, -1, 51, 1000}) EXPECT_EQ(stage_facts(n), nullptr) << n;
    EXPECT_TRUE(kinds_on_stage(0).empty());
    EXPECT_TRUE(kinds_on_stage(51).empty());
}

TEST(ChronicleStageCatalogTest, ExtremesAndSampledRows) {
    struct Row {
        int stage;
        int plots;
        double path;
    };
    for (const Row r : {Row{1, 11, 2257.1519}, Row{13, 8, 3887.719}, Row{21, 7, 2582.35}, Row{44, 10, 1907.8624},
                        Row{50, 10, 2326.6375}}) {
        EXPECT_EQ(stage_facts(r.stage)->plots, r.plots) << r.stage;
        EXPECT_DOUBLE_EQ(stage_facts(r.stage)->path, r.path) << r.stage;
    }
    const auto longest =
        std::max_element(STAGES.begin(), STAGES.end(), [](auto& a, auto& b) { return a.path < b.path; });
    const auto shortest =
        std::min_element(STAGES.begin(), STAGES.end(), [](auto& a, auto& b) { return a.path < b.path; });
    const auto fewest =
        std::min_element(STAGES.begin(), STAGES.end(), [](auto& a, auto& b) { return a.plots < b.plots; });
    EXPECT_EQ(longest->stage, 13);
    EXPECT_EQ(shortest->stage, 44);
    EXPECT_EQ(fewest->stage, 21);
}

// Strict ordering by kind also proves that no kind is listed twice.
TEST(ChronicleStageCatalogTest, RosterIsAlphabeticalWithAscendingStages) {
    ASSERT_EQ(ROSTER.size(), 18u);
    std::size_t entries = 0;
    for (std::size_t i = 0; i < ROSTER.size(); ++i) {
        if (i > 0) {
            EXPECT_LT(ROSTER[i - 1].kind, ROSTER[i].kind);
        }
        EXPECT_FALSE(ROSTER[i].stages.empty()) << ROSTER[i].kind;
        EXPECT_TRUE(std::is_sorted(ROSTER[i].stages.begin(), ROSTER[i].stages.end())) << ROSTER[i].kind;
        // Sorting alone would let a stage repeat, so the set size is compared as well.
        EXPECT_EQ(std::set<int>(ROSTER[i].stages.begin(), ROSTER[i].stages.end()).size(), ROSTER[i].stages.size());
        for (int s : ROSTER[i].stages) EXPECT_NE(stage_facts(s), nullptr) << ROSTER[i].kind << " " << s;
        entries += ROSTER[i].stages.size();
    }
    EXPECT_EQ(entries, 132u);
}

// These bounds fit the roster's 132 entries: stage 50 takes 4, and the other 128 spread over 49
// stages as 30 with three kinds and 19 with two.
TEST(ChronicleStageCatalogTest, EveryStageBringsTwoToFourKinds) {
    for (int n = 1; n <= STAGE_COUNT; ++n) {
        const auto kinds = kinds_on_stage(n);
        if (n == 50) {
            EXPECT_EQ(kinds.size(), 4u);
        } else {
            EXPECT_GE(kinds.size(), 2u) << n;
            EXPECT_LE(kinds.size(), 3u) << n;
        }
    }
    // Kinds come back in the roster's alphabetical order, which these exact comparisons rely on.
    EXPECT_EQ(kinds_on_stage(1), (std::vector<std::string_view>{"dire_wolf", "goblin_scout"}));
    EXPECT_EQ(kinds_on_stage(50),
              (std::vector<std::string_view>{"cultist_acolyte", "ember_imp", "stone_golem", "wraith"}));
}

TEST(ChronicleStageCatalogTest, KindLookups) {
    const auto kobold = stages_of_kind("kobold_spearman");
    EXPECT_EQ(std::vector<int>(kobold.begin(), kobold.end()), (std::vector<int>{3, 18}));
    EXPECT_EQ(stages_of_kind("cave_spider").front(), 4);
    EXPECT_TRUE(stages_of_kind("dragon").empty());
    EXPECT_TRUE(stages_of_kind("").empty());
}

// Zones are blocks of five stages, (n - 1) / 5 + 1 in whole numbers: stage 5 gives 1 and stage 6
// gives 2.
TEST(ChronicleStageCatalogTest, ZonesOfStages) {
    EXPECT_EQ(zone_of_stage(1), 1);
    EXPECT_EQ(zone_of_stage(5), 1);
    EXPECT_EQ(zone_of_stage(6), 2);
    EXPECT_EQ(zone_of_stage(50), 10);
}
