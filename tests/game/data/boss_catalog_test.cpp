// The boss table: which stage each boss closes, and the content paths of its row.
#include "game/data/boss_catalog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bc = game::boss_catalog;

namespace {

// Being a multiple of five is not enough: 0, -5 and 55 pass that test and still have no boss, so
// the lookup needs a range check as well.
TEST(BossCatalogTest, EveryFifthStageHasItsZonesBossAndNoOtherStageHasOne) {
    struct Case {
        int stage;
        const char* id;  // nullptr: no boss
    };
    const Case cases[] = {{5, "grimwood_hart"},
                          {10, "blackfen_bellkeeper"},
                          {15, "ironspine_titan"},
                          {20, "ashen_marshal"},
                          {25, "blightlands_queen"},
                          {30, "dead_king"},
                          {35, "blood_coast_crab"},
                          {40, "hellscar_demon"},
                          {45, "abyss_leviathan"},
                          {50, "worldender_dragon"},
                          {0, nullptr},
                          {4, nullptr},
                          {51, nullptr},
                          {55, nullptr},
                          {-5, nullptr},
                          {1, nullptr},
                          {49, nullptr},
                          {7, nullptr}};
    for (const Case& c : cases) {
        const bc::Boss* boss = bc::for_stage(c.stage);
        if (!c.id) {
            EXPECT_EQ(boss, nullptr) << "stage " << c.stage;
            continue;
        }
        // A fatal check, because the next line reads through the pointer.
        ASSERT_NE(boss, nullptr) << "stage " << c.stage;
        EXPECT_EQ(boss->id, c.id) << "stage " << c.stage;
    }
}

TEST(BossCatalogTest, RowsAreCompleteAndDistinct) {
    std::set<std::string> ids;
    for (const bc::Boss& b : bc::BOSSES) {
        EXPECT_FALSE(b.name.empty());
        EXPECT_FALSE(b.zone.empty());
        EXPECT_FALSE(b.ability.empty());
        EXPECT_FALSE(b.hint.empty());
        // Colours are six lower-case hex digits with no leading sign, so code that needs a prefix
        // has to add it.
        ASSERT_EQ(b.color.size(), 6u) << b.id;
        EXPECT_EQ(b.color.find_first_not_of("0123456789abcdef"), std::string_view::npos) << b.id;
        ids.insert(std::string(b.id));
    }
    // The set drops repeated ids, so ten entries prove that no two rows share one.
    EXPECT_EQ(ids.size(), 10u);
    EXPECT_EQ(bc::BOSSES[6].ability, "Wreck Shell");
    // Row 2 is the boss of stage 15, whose id is ironspine_titan. The displayed name is
    // independent of the id and cannot be derived from it.
    EXPECT_EQ(bc::BOSSES[2].name, "The Glacier Warden");
}

TEST(BossCatalogTest, PathsAndIndexLookups) {
    // Paths are built from the row's id, and row i belongs to stage 5 x (i + 1).
    EXPECT_EQ(bc::scene_path(0), "scenes/enemies/bosses/grimwood_hart");
    EXPECT_EQ(bc::frames_path(9), "assets/characters/boss_pack/worldender_dragon_frames");
    EXPECT_EQ(bc::picture_path(6), "assets/characters/boss_pack/blood_coast_crab");
    EXPECT_EQ(bc::frames_path(10), "");
    // An index outside the table gives an empty path. Since index_of returns -1 for an unknown id,
    // its result can be passed straight on without a check.
    EXPECT_EQ(bc::scene_path(-1), "");
    EXPECT_EQ(bc::index_of("dead_king"), 5);
    EXPECT_EQ(bc::index_of("goblin_scout"), -1);
}

}  // namespace
