/*
 * Checks the achievement table as a whole and then by sample rows. The first test walks all rows
 * in order for grouping, rising targets and well-formed ids. The second looks up chosen ids
 * through find and compares their stat, target and description with literal text. The third does
 * the same for title_from_id and then ties the name of each row to it.
 */
#include "game/data/achievement_table.h"

#include <gtest/gtest.h>

#include <set>

using namespace game::achievement_table;

namespace {

// The order of rows is part of what is tested: each stat has one unbroken block, and the blocks
// come in the order listed here.
TEST(AchievementTableTest, GroupedByStatWithUniqueIdsAndRisingTargets) {
    const auto& rows = ACHIEVEMENTS();
    ASSERT_EQ(rows.size(), 205u);
    // The counts add up to the 205 asserted above, so the walk below covers every row and never
    // reads past the end. A new achievement means changing both its group's count and the total.
    const std::vector<std::pair<std::string_view, std::size_t>> groups = {
        {"enemies_killed", 40}, {"waves_completed", 36}, {"levels_completed", 36}, {"gold_earned", 36},
        {"towers_built", 32},   {"flawless_levels", 15}, {"rift_deepest_wave", 5}, {"tales_heard", 5}};
    // The position runs on across the groups, while i starts again in each one.
    std::size_t at = 0;
    for (const auto& [stat, count] : groups) {
        for (std::size_t i = 0; i < count; ++i, ++at) {
            const Achievement& row = rows[at];
            EXPECT_EQ(row.stat, stat) << row.id;
            // Each row holds its stat both as text and as an index into STAT_KEYS, and the two
            // must name the same key.
            EXPECT_EQ(STAT_KEYS[row.stat_index], stat) << row.id;
            EXPECT_GE(row.target, 1) << row.id;
            // The first row of a group is not compared, because the row before it belongs to
            // another stat and its target says nothing about this one.
            if (i > 0) {
                EXPECT_GT(row.target, rows[at - 1].target) << row.id << " must rise over " << rows[at - 1].id;
            }
        }
    }
    std::set<std::string> ids;
    for (const Achievement& row : rows) {
        // insert reports false in second when the id is already in the set, so the later of two
        // equal ids is the one named.
        EXPECT_TRUE(ids.insert(row.id).second) << "duplicate id " << row.id;
        // Digits, capitals and hyphens are refused. Together with the next check, this means
        // splitting an id at its underscores gives no empty word.
        EXPECT_EQ(row.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz_"), std::string::npos) << row.id;
        EXPECT_FALSE(row.id.starts_with("_") || row.id.ends_with("_") || row.id.find("__") != std::string::npos)
            << row.id;
        // Comparing addresses shows that find returns the row in the table itself, not an equal
        // copy or another row.
        EXPECT_EQ(find(row.id), &row);
        EXPECT_NE(row.stat, "lives_lost") << "lives_lost is counted but has no honour";
    }
    // An unknown id gives a null pointer, so callers have to check before they use the result.
    EXPECT_EQ(find("no_such_honour"), nullptr);
}

TEST(AchievementTableTest, RowsOfEveryStatAtTheirTargets) {
    // One expected row. The description is compared word for word, so any change of phrasing has
    // to be made here as well.
    struct Case {
        const char* id;
        const char* stat;
        std::int64_t target;
        const char* description;
    };
    // The samples cover both kinds of wording: the pattern shared by many rows, such as "Defeat 5
    // enemies in total.", and the lines written for a single row. They also include first, middle
    // and large targets.
    const Case cases[] = {
        {"trail_initiate", "enemies_killed", 5, "Defeat 5 enemies in total."},
        {"peace_through_valor", "enemies_killed", 30000, "Defeat 30000 enemies in total."},
        {"keeper_of_the_horizon", "waves_completed", 2000, "Survive 2000 waves in total."},
        {"back_for_more", "levels_completed", 2, "Complete 2 level runs in total."},
        {"thousandfold_defender", "levels_completed", 1000, "Complete 1000 level runs in total."},
        {"loose_change", "gold_earned", 10, "Earn 10 gold in total."},
        {"empire_of_gold", "gold_earned", 300000, "Earn 300000 gold in total."},
        {"architect_of_ages", "towers_built", 2000, "Build 2000 towers in total."},
        {"clean_again", "flawless_levels", 2, "Complete 2 flawless level runs."},
        {"perfect_century", "flawless_levels", 100, "Complete 100 flawless level runs."},
        {"rift_walker", "rift_deepest_wave", 10, "Survive 10 waves in the Maelstrom."},
        {"stormborn", "rift_deepest_wave", 30, "Survive 30 waves in the Maelstrom."},
        {"three_embers", "tales_heard", 3, "Hear 3 fireside tales."},
        // The rows with lines of their own.
        {"first_blood", "enemies_killed", 1, "Defeat your first enemy."},
        {"exterminator", "enemies_killed", 100, "Defeat 100 enemies."},
        {"baboon_brigade", "enemies_killed", 1000, "Defeat 1000 enemies."},
        {"first_watch", "waves_completed", 1, "Survive your first wave."},
        {"wave_rider", "waves_completed", 10, "Survive 10 waves."},
        {"rookie_defender", "levels_completed", 1, "Complete your first level."},
        {"seasoned_defender", "levels_completed", 5, "Complete 5 levels."},
        {"veteran_defender", "levels_completed", 10, "Complete 10 levels."},
        {"foundation_stone", "towers_built", 1, "Build your first tower."},
        {"architect", "towers_built", 10, "Build 10 towers."},
        {"fortress", "towers_built", 50, "Build 50 towers."},
        {"untouchable", "flawless_levels", 1, "Complete a level without losing a life."},
        {"fireside_listener", "tales_heard", 1, "Hear a companion's tale through at the campfire."},
        {"every_tale_told", "tales_heard", 20, "Hear all 20 fireside tales."},
    };
    for (const Case& c : cases) {
        const Achievement* row = find(c.id);
        // The pointer must be checked before the row is read; a missing id ends the test here and
        // names itself.
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_EQ(row->stat, c.stat) << c.id;
        EXPECT_EQ(row->target, c.target) << c.id;
        EXPECT_EQ(row->description, c.description) << c.id;
    }
}

// The samples show that a small word is capitalised when it comes first and left small elsewhere:
// "on_and_on" becomes "On and on", and "the_great_cull" becomes "The Great Cull".
TEST(AchievementTableTest, NamesCapitaliseAllButTheSmallJoiningWords) {
    const std::pair<const char*, const char*> cases[] = {
        {"hold_the_line", "Hold the Line"},
        {"the_great_cull", "The Great Cull"},
        {"gloamride_champion", "Gloamride Champion"},
        {"enemy_of_the_horde", "Enemy of the Horde"},
        {"finding_a_rhythm", "Finding a Rhythm"},
        {"ready_for_trouble", "Ready for Trouble"},
        {"long_night_by_the_fire", "Long Night by the Fire"},
        {"road_to_glory", "Road to Glory"},
        {"on_and_on", "On and on"},
        {"fireside_listener", "Fireside Listener"},
        {"every_tale_told", "Every Tale Told"},
    };
    for (const auto& [id, name] : cases) EXPECT_EQ(title_from_id(id), name) << id;
    // Every stored name must equal the one derived from its id, so a row cannot have a title of
    // its own and renaming an id changes what is displayed.
    for (const Achievement& row : ACHIEVEMENTS()) EXPECT_EQ(row.name, title_from_id(row.id));
    // Two names are also compared with fixed text, reached through find, so the table is tested
    // apart from title_from_id.
    EXPECT_EQ(find("first_blood")->name, "First Blood");
    EXPECT_EQ(find("warden_of_the_realm")->name, "Warden of the Realm");
}

}  // namespace
