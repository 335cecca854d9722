// Numbers a store reads from the user folder meet the game's arithmetic: each is held inside
// what that arithmetic takes, whatever the file says, and progress outside the campaign is
// dropped. A value of the wrong type is repaired with the original kept aside.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/shop_wallet.h"
#include "game/services/skill_manager.h"
#include "support/store_files.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// Tests write raw text into the store files first and build the managers afterwards, so each load
// meets exactly what the test put on disk.
class StoredNumbersTest : public ::testing::Test {
protected:
    void write(std::string_view rel, const std::string& text) { ASSERT_TRUE(dir.write_atomic(rel, text)); }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
};

TEST_F(StoredNumbersTest, EdgeNumbersStayInsideWhatTheGameAddsThemTo) {
    // The two ends of a 32-bit int, a plain negative, and a floating number far beyond any integer
    // type. In C++, converting such a double to an int is undefined, so it has to be brought into
    // range before the conversion.
    for (const std::string n : {"2147483647", "-2147483648", "-1", "1e308"}) {
        SCOPED_TRACE(n);
        // The number is spliced in without quotes, so it parses as a number, and the same edge
        // value lands in many fields at once.
        write(LevelManager::SAVE_PATH,
              R"({"highest_unlocked_level": )" + n + R"(, "level_stars": {"1": )" + n + R"(, "2": )" + n +
                  R"(}, "rift_best_wave": )" + n + R"(, "rift_rules": 2, "rift_tide_best": {"3": )" + n +
                  R"(}, "stage_salvage": {"1": )" + n + R"(}, "companion_rest": {"grimm": )" + n + "}}");
        write(ShopManager::SAVE_PATH, R"({"diamonds": )" + n + R"(, "owned": {"dynamite": )" + n +
                                          R"(, "nuclear_bomb": )" + n + R"(}, "achievement_milestones_paid": )" + n +
                                          "}");
        write(SkillManager::SAVE_PATH, R"({"tree_version": 2, "ranks": {"archer_range": )" + n + "}}");
        write(AchievementManager::SAVE_PATH, R"({"stats": {"enemies_killed": )" + n + "}}");

        // New managers for each number, so nothing held back from one round can mask the next.
        LevelManager levels(profiles, dir);
        levels.load_game();
        EXPECT_GE(levels.highest_unlocked_level, 1);
        // One past the last stage is a legal value: it stands for a campaign with its final stage
        // won.
        EXPECT_LE(levels.highest_unlocked_level, LevelManager::FINAL_LEVEL + 1);
        const int salvage = levels.get_stage_salvage(1);
        EXPECT_GE(salvage, 0);
        EXPECT_LE(salvage, LevelManager::MAX_STAGE_SALVAGE);
        // The starting purse of the richest stage with its salvage added is still an int.
        EXPECT_LE(static_cast<long long>(salvage) + 100'000, INT_MAX);
        for (int stage : {1, 2}) {
            EXPECT_GE(levels.get_stars(stage), 0);
            EXPECT_LE(levels.get_stars(stage), LevelManager::MAX_STARS);
        }
        EXPECT_GE(levels.rift_best_wave, 0);
        // These calls have no expectation of their own. They run the comparisons and countdowns on
        // the loaded values with the largest wave there is; an overflow would show as a crash or
        // in a build with a sanitizer.
        levels.record_rift_wave(INT_MAX);
        levels.record_tide_wave(3, INT_MAX);
        EXPECT_GE(levels.rest_left("grimm"), 0);
        levels.tick_rest();
        levels.consume_favour("grimm", 2);

        // Shares the LevelManager loaded above, so its points come from the stars already held in
        // range.
        SkillManager skills(profiles, dir, levels);
        skills.load_game();
        EXPECT_GE(skills.total_points(), 0);
        EXPECT_LE(skills.total_points(), LevelManager::FINAL_LEVEL * LevelManager::MAX_STARS);
        EXPECT_GE(skills.spent_points(), 0);

        ShopManager shop(profiles, dir, ShopFeatures{});
        shop.load_game();
        EXPECT_GE(shop.diamonds(), 0);
        EXPECT_LE(shop.diamonds(), ShopWallet::MAX_DIAMONDS);
        for (const char* item : {"dynamite", "nuclear_bomb"}) {
            const int had = shop.owned_count(item);
            EXPECT_GE(had, 0);
            // A purchase may be refused, for instance when the purse was held at 0. If it goes
            // through, the count must not wrap to a negative number; an equal count is allowed for
            // one already at its limit.
            if (shop.purchase(item)) {
                EXPECT_GE(shop.owned_count(item), had);
            }
            // Called whether or not anything is owned, so using an item at 0 must not take the
            // count below 0.
            shop.consume(item);
            EXPECT_GE(shop.owned_count(item), 0);
        }
        EXPECT_GE(shop.available_achievement_rewards(), 0);

        AchievementManager honours(profiles, dir);
        honours.load_game();
        honours.add_stat("enemies_killed", INT_MAX);
        // The cast comes before the multiplication, because INT_MAX * 4 would overflow as an int.
        // The sum then pushes the stat far below the int range.
        honours.add_stat("enemies_killed", -static_cast<std::int64_t>(INT_MAX) * 4);
    }
}

TEST_F(StoredNumbersTest, ProgressOutsideTheCampaignIsDroppedInOneWarning) {
    // Keys that are no stage, and an unlock past the last stage.
    std::string stars = R"("1": 3, "50": 2, "999": 3, "-1": 3, "abc": 3, "07": 3, "0": 3)";
    // Adds 2000 keys that are no stage. With 999, -1, abc, 07 and 0 among the stars, and 51 and
    // banana in the salvage, that makes 2000 + 5 + 2 = 2007 dropped entries. The key 07 goes too,
    // although it reads as 7, because stage keys carry no leading zero.
    for (int i = 0; i < 2000; ++i) stars += R"(, "x)" + std::to_string(i) + R"(": 3)";
    write(LevelManager::SAVE_PATH, R"({"highest_unlocked_level": 999, "level_stars": {)" + stars +
                                       R"(}, "stage_salvage": {"1": 40, "51": 70, "banana": 5}})");
    engine::log::Capture log;
    LevelManager levels(profiles, dir);
    levels.load_game();
    EXPECT_EQ(levels.level_stars, (std::map<std::string, int>{{"1", 3}, {"50", 2}}));
    EXPECT_EQ(levels.stage_salvage, (std::map<std::string, int>{{"1", 40}}));
    EXPECT_EQ(levels.highest_unlocked_level, LevelManager::FINAL_LEVEL + 1);
    EXPECT_TRUE(levels.is_rift_unlocked()) << "stage 50 was won";
    SkillManager skills(profiles, dir, levels);
    // Only the 3 stars of stage 1 and the 2 of stage 50 pay points.
    EXPECT_EQ(skills.total_points(), 5);
    // One warning covers all dropped entries, so a badly damaged file cannot flood the log.
    EXPECT_EQ(log.warning_count(), 1u);
    EXPECT_EQ(log.count("LevelManager: save_data.json holds progress outside the campaign; dropped 2007 entries"), 1u);
    EXPECT_EQ(log.count("held the highest unlocked stage 999 at 51"), 1u);

    // Written back as the campaign knows it, and read again without a word.
    ASSERT_TRUE(levels.save_game());
    log.clear();
    levels.load_game();
    EXPECT_EQ(log.warning_count(), 0u);

    // Without the last stage won, an unlock past the campaign opens no Maelstrom.
    write(LevelManager::SAVE_PATH, R"({"highest_unlocked_level": 999, "level_stars": {"1": 3, "2": 1}})");
    levels.load_game();
    // Here 999 is not simply held at 51: stage 2 is the last one won, so the unlock falls back to
    // stage 3.
    EXPECT_EQ(levels.highest_unlocked_level, 3);
    EXPECT_FALSE(levels.is_rift_unlocked());
}

TEST_F(StoredNumbersTest, AValueOfTheWrongTypeIsRepairedWithTheOriginalKeptAside) {
    const std::string original = R"({"diamonds": "x", "owned": {"dynamite": 2}, "free_nuke_granted": true})";
    // Only diamonds has the wrong type; the other two values are valid and show whether a repair
    // spares its neighbours.
    write(ShopManager::SAVE_PATH, original);
    engine::log::Capture log;
    ShopManager shop(profiles, dir, ShopFeatures{});
    shop.load_game();
    EXPECT_EQ(shop.diamonds(), 0);
    EXPECT_EQ(shop.owned_count("dynamite"), 2) << "the rest of the file is read";
    // The copy is compared with the original text as a whole, so it must be kept as written and
    // not saved again from the parsed values.
    EXPECT_EQ(dir.read("shop_data.json.bad"), original);
    EXPECT_EQ(log.count("ShopManager: shop_data.json held 1 value of the wrong type (the first: \"diamonds\")"), 1u);
    ASSERT_TRUE(shop.save_game());
    // The rewritten file holds a real 0, which is why the next load has nothing left to repair.
    EXPECT_EQ(test_support::read_store_file(dir, ShopManager::SAVE_PATH)["diamonds"], 0);
    EXPECT_EQ(dir.read("shop_data.json.bad"), original) << "the copy outlives the rewrite";

    log.clear();
    shop.load_game();
    EXPECT_EQ(log.warning_count(), 0u) << "the repaired file reads without a word";
}

}  // namespace
