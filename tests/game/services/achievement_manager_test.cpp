/*
 * Runs AchievementManager on a temporary folder and checks that stats, unlocks, signals and file
 * writes stay in step. The fixture listens to achievement_unlocked, noting each id and what was on
 * disk at that moment, while a subclass counts the writes. Most tests then follow one path: a stat
 * changes, the rows it has reached unlock and are announced, and the whole state is written once.
 * Others prepare the file first and load it, or switch profiles, to see how stored values are
 * repaired and checked again.
 */
#include "game/services/achievement_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

// Counts the writes of the file: each save serialises the state once.
class CountingAchievements : public AchievementManager {
public:
    using AchievementManager::AchievementManager;
    // Mutable because write_state() is const and still has to count its calls.
    mutable int writes = 0;

protected:
    std::string write_state() const override {
        ++writes;
        return AchievementManager::write_state();
    }
};

class AchievementManagerTest : public ::testing::Test {
protected:
    // Connected before the test body runs, so unlocks found by a load are recorded as well as
    // those from a stat change. The two lists grow together, one entry for each signal.
    void SetUp() override {
        honours.achievement_unlocked.connect([this](const std::string& id) {
            announced.push_back(id);
            // By the time the signal comes the row counts as unlocked, and the file is not yet written.
            EXPECT_TRUE(honours.is_unlocked(id));
            // Only a regular file is read: one test puts a folder at this path, and that case must
            // give "" like a missing file.
            seen_on_disk.push_back(std::filesystem::is_regular_file(tmp.path() / "achievements.json")
                                       ? dir.read("achievements.json").value_or("")
                                       : "");
        });
    }
    // Reads slot 1's file from disk rather than the manager's memory. A missing or unreadable file
    // gives a null value, so a lookup on the result fails the comparison instead of stopping the
    // test.
    json file() const {
        auto text = dir.read("achievements.json");
        return text ? engine::parse_json(*text).value_or(json()) : json();
    }

    // The order of these members matters: dir takes the path of tmp, and both managers take dir.
    // They are destroyed in reverse, so the folder outlives its users.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    CountingAchievements honours{profiles, dir};
    std::vector<std::string> announced;
    std::vector<std::string> seen_on_disk;
};

TEST_F(AchievementManagerTest, FirstKillUnlocksFirstBloodWithOneSignalAndOneWrite) {
    honours.load_game();
    // Without an amount the stat rises by one, which is already the whole target of first_blood.
    honours.add_stat("enemies_killed");
    EXPECT_EQ(honours.get_stat("enemies_killed"), 1);
    EXPECT_EQ(announced, (std::vector<std::string>{"first_blood"}));
    EXPECT_EQ(seen_on_disk, (std::vector<std::string>{""})) << "the signal comes before the write";
    EXPECT_EQ(honours.writes, 1);
    EXPECT_EQ(honours.unlocked_count(), 1);
    const json saved = file();
    EXPECT_EQ(saved["stats"]["enemies_killed"], 1);
    // Only one stat was touched, yet nine are saved: the ones still at zero are written too. The
    // unlocked part holds only what was earned.
    EXPECT_EQ(saved["stats"].size(), 9u);
    EXPECT_EQ(saved["unlocked"], (json{{"first_blood", true}}));

    honours.add_stat("enemies_killed");
    EXPECT_EQ(announced.size(), 1u) << "an unlock is announced once";
    EXPECT_EQ(honours.writes, 2) << "every change writes the whole file";
}

TEST_F(AchievementManagerTest, GoldUnlocksEveryReachedTierInRisingOrder) {
    // One call passes five targets at once. All five are announced, but the single write shows
    // that saving follows the whole check and not each unlock; the target of silver_lining lies
    // above 120.
    honours.add_stat("gold_earned", 120);
    EXPECT_EQ(announced, (std::vector<std::string>{"loose_change", "copper_beginnings", "pocket_money", "coin_pouch",
                                                   "first_purse"}));
    EXPECT_EQ(honours.writes, 1);
    EXPECT_FALSE(honours.is_unlocked("silver_lining"));
}

TEST_F(AchievementManagerTest, RaiseStatKeepsTheBest) {
    honours.raise_stat("rift_deepest_wave", 25);
    EXPECT_EQ(announced, (std::vector<std::string>{"rift_walker", "eye_of_the_storm"}));
    // Counted after the first raise, so the loop measures only its own calls: 18 is below the best
    // of 25 and 25 is equal to it, and neither may write.
    const int writes = honours.writes;
    for (std::int64_t lower : {18, 25}) {
        honours.raise_stat("rift_deepest_wave", lower);
        EXPECT_EQ(honours.get_stat("rift_deepest_wave"), 25) << lower;
        EXPECT_EQ(honours.writes, writes) << "a value at or below the best writes nothing";
    }
    honours.raise_stat("rift_deepest_wave", 31);
    EXPECT_EQ(honours.get_stat("rift_deepest_wave"), 31);
    EXPECT_EQ(announced.back(), "stormborn");
    EXPECT_EQ(honours.writes, writes + 1);
}

TEST_F(AchievementManagerTest, UnknownStatWarnsAndWritesNothing) {
    engine::log::Capture log;
    honours.add_stat("dragons_slain", 5);
    // Stat names are matched by exact case, so this spelling is as unknown as dragons_slain and
    // leaves enemies_killed at 0.
    honours.raise_stat("Enemies_Killed", 5);
    EXPECT_EQ(log.count("AchievementManager: unknown achievement stat dragons_slain"), 1u);
    EXPECT_EQ(log.count("AchievementManager: unknown achievement stat Enemies_Killed"), 1u);
    EXPECT_EQ(honours.writes, 0);
    EXPECT_FALSE(dir.exists("achievements.json"));
    EXPECT_EQ(honours.get_stat("dragons_slain"), 0);
    EXPECT_EQ(honours.get_stat("enemies_killed"), 0);
}

TEST_F(AchievementManagerTest, LivesLostCountsWithoutUnlocking) {
    // A known stat that is stored and saved like the others, but even 500 reaches no row.
    honours.add_stat("lives_lost", 500);
    EXPECT_EQ(honours.get_stat("lives_lost"), 500);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(honours.unlocked_count(), 0);
}

TEST_F(AchievementManagerTest, StatsStopAtTheEdgeOfTheirRange) {
    constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
    // The second call would reach MAX + 9. Signed overflow is undefined in C++, so the limit has
    // to be applied before the addition, not by looking at the sum.
    honours.add_stat("gold_earned", MAX - 1);
    honours.add_stat("gold_earned", 10);
    EXPECT_EQ(honours.get_stat("gold_earned"), MAX) << "a sum past the range must not wrap to a negative stat";
    // The largest 64-bit value has no exact double, so this also fails if the stat passes through
    // a floating-point number on its way to the file.
    EXPECT_EQ(file()["stats"]["gold_earned"], MAX);
}

TEST_F(AchievementManagerTest, LoadingUnlocksWhatTheStatsEarnedWithoutWriting) {
    // Each entry tests one rule of reading: a whole number, a fraction, text, an unknown stat, an
    // unknown id, a number as a flag, and text as a flag. The gatekeeper entry says false although
    // 120 kills have earned it, so the check after loading must unlock and announce it.
    const std::string text = R"({"stats": {"enemies_killed": 120, "waves_completed": 3.9, "towers_built": "50",
        "surprise": 7}, "unlocked": {"retired_honour": true, "tide_turner": 1, "gatekeeper": false, "fortress": "yes"}})";
    ASSERT_TRUE(dir.write_atomic("achievements.json", text));
    honours.load_game();
    EXPECT_EQ(honours.get_stat("enemies_killed"), 120);
    EXPECT_EQ(honours.get_stat("waves_completed"), 3) << "a fraction is cut toward zero";
    EXPECT_EQ(honours.get_stat("towers_built"), 0) << "a non-numeric value gives 0";
    const std::vector<std::string> kills = {"first_blood",   "trail_initiate", "pest_patrol", "roadside_sentinel",
                                            "trail_sweeper", "brush_breaker",  "gatekeeper",  "gate_watch",
                                            "hold_the_line", "no_trespass",    "exterminator"};
    std::vector<std::string> expected = kills;
    for (const char* id : {"first_watch", "second_watch", "finding_a_rhythm"}) expected.push_back(id);
    EXPECT_EQ(announced, expected) << "targets 1 to 100 of kills and 1 to 3 of waves, in table order";
    EXPECT_EQ(honours.writes, 0);
    EXPECT_EQ(dir.read("achievements.json"), text) << "a load never writes the file";

    EXPECT_TRUE(honours.is_unlocked("retired_honour")) << "an id the table lacks still reads as unlocked";
    EXPECT_TRUE(honours.is_unlocked("tide_turner")) << "a non-zero number is true";
    EXPECT_FALSE(honours.is_unlocked("fortress"));
    // The 14 are 11 rows from kills and 3 from waves.
    EXPECT_EQ(honours.unlocked_count(), 15) << "14 earned plus tide_turner; the unknown id counts nowhere";
}

TEST_F(AchievementManagerTest, DamagedPartsKeepTheirDefaults) {
    struct Case {
        const char* text;
        std::int64_t kills;
        bool first_blood;
    };
    // The cases share one manager, so a load must also clear what the case before left. The second
    // ends with 4 kills and first_blood unlocked, and the third expects 0 and locked.
    const Case cases[] = {
        {R"({"stats": [1, 2], "unlocked": {"first_blood": true}})", 0, true},
        {R"({"stats": {"enemies_killed": 4}, "unlocked": ["first_blood"]})", 4, true},  // earned again by the check
        {R"({"stats": {"enemies_killed": 0}, "unlocked": "first_blood"})", 0, false},
        {R"([1, 2, 3])", 0, false},
        {R"({"stats": {"enemies_killed": 9)", 0, false},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(dir.write_atomic("achievements.json", c.text));
        honours.load_game();
        EXPECT_EQ(honours.get_stat("enemies_killed"), c.kills) << c.text;
        EXPECT_EQ(honours.is_unlocked("first_blood"), c.first_blood) << c.text;
    }
}

TEST_F(AchievementManagerTest, ProgressIsCappedAtTheTarget) {
    // The pair is the progress and the target. Seven kills show as 1 of 1 for first_blood but 7 of
    // 10 for pest_patrol.
    EXPECT_EQ(honours.get_progress("first_blood"), (std::pair<std::int64_t, std::int64_t>{0, 1}));
    honours.add_stat("enemies_killed", 7);
    EXPECT_EQ(honours.get_progress("first_blood"), (std::pair<std::int64_t, std::int64_t>{1, 1}));
    EXPECT_EQ(honours.get_progress("pest_patrol"), (std::pair<std::int64_t, std::int64_t>{7, 10}));
    // An unknown id has a target of 0, so a caller that divides by the target must check for it
    // first.
    EXPECT_EQ(honours.get_progress("no_such_honour"), (std::pair<std::int64_t, std::int64_t>{0, 0}));
}

TEST_F(AchievementManagerTest, EveryFiveHonoursMakeOneMilestone) {
    const auto& rows = AchievementManager::ACHIEVEMENTS();
    // Fills the map directly, without stats, signals or writes, and leaves out the last row. That
    // gives 204 honours, and 204 / 5 is 40 with 4 over; the last row makes 205, and so 41
    // milestones of 25 diamonds each.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) honours.unlocked[rows[i].id] = true;
    honours.unlocked["retired_honour"] = true;
    EXPECT_EQ(honours.unlocked_count(), 204);
    EXPECT_EQ(honours.milestones_earned(), 40);
    honours.unlocked[rows.back().id] = true;
    EXPECT_EQ(honours.milestones_earned(), 41);
    EXPECT_EQ(41 * AchievementManager::DIAMONDS_PER_MILESTONE, 1025);
}

TEST_F(AchievementManagerTest, ResetStatsKeepsTheUnlocks) {
    honours.add_stat("towers_built", 3);
    // Unlocks are stored apart from the stats, so a stat back at zero does not take away what
    // three towers earned.
    honours.reset_stats();
    EXPECT_EQ(honours.get_stat("towers_built"), 0);
    EXPECT_TRUE(honours.is_unlocked("three_of_a_kind"));
}

TEST_F(AchievementManagerTest, AProfileSwitchReplacesTheWholeState) {
    // Must come before the switch: attaching is what lets select_profile() swap the state of
    // honours.
    profiles.attach_store(ProfileManager::StoreSlot::Achievements, honours);
    honours.add_stat("enemies_killed", 60);
    // Slot 2's file is prepared with one tale and no unlocks, so fireside_listener can only come
    // from the check that follows the load.
    ASSERT_TRUE(dir.write_atomic("profile_2_achievements.json", R"({"stats": {"tales_heard": 1}})"));
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    EXPECT_EQ(honours.get_stat("enemies_killed"), 0);
    EXPECT_FALSE(honours.is_unlocked("first_blood"));
    EXPECT_TRUE(honours.is_unlocked("fireside_listener"));
    // This kill belongs to slot 2. file() still reads slot 1's name, where the 60 kills must
    // remain.
    honours.add_stat("enemies_killed");
    EXPECT_EQ(file()["stats"]["enemies_killed"], 60) << "slot 1's file is left alone";
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    EXPECT_EQ(honours.get_stat("enemies_killed"), 60);
}

TEST_F(AchievementManagerTest, AFailedWriteKeepsTheStateAndTheNextChangeWritesItAll) {
    ASSERT_TRUE(dir.make_dir("achievements.json"));  // a folder where the file should be: every write fails
    honours.add_stat("enemies_killed", 5);
    EXPECT_EQ(honours.get_stat("enemies_killed"), 5);
    EXPECT_TRUE(honours.is_unlocked("trail_initiate"));
    ASSERT_TRUE(dir.remove("achievements.json"));
    // This change concerns waves only, yet the kills reach the disk too because each save holds
    // the whole state. The three unlocks are two from the 5 kills and one from the first wave.
    honours.add_stat("waves_completed");
    EXPECT_EQ(file()["stats"]["enemies_killed"], 5);
    EXPECT_EQ(file()["unlocked"].size(), 3u);
}

}  // namespace
