/*
 * Checks how campaign progress travels between memory and save_data.json: odd values in the file,
 * the written keys, damaged files, failed saves, separate profiles and a process killed while
 * saving. The fixture gives a test its own temporary folder, reached through one UserDir that both
 * managers are given too. A test either plants a file, calls load_game and looks at the members,
 * or changes the state through a method and reads the file straight back, which works because
 * those methods save by themselves. The kill test does without the fixture and forks children that
 * save in a loop.
 */
#include "game/services/level_manager.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <random>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

class LevelManagerTest : public ::testing::Test {
protected:
    // ASSERT_TRUE returns from the function it stands in, so a failed write marks the test as
    // failed but does not stop the test body that called this helper.
    void write(const std::string& rel, const std::string& text) { ASSERT_TRUE(dir.write_atomic(rel, text)); }
    // A missing or unreadable file comes back as a null json. Looking up a key in that gives null
    // again, so a comparison fails with a message instead of the helper throwing. It reads the
    // plain name, which belongs to slot 1.
    json file() {
        auto text = dir.read("save_data.json");
        auto parsed = text ? engine::parse_json(*text) : std::nullopt;
        return parsed.value_or(json());
    }
    // A manager that has loaded whatever the folder holds now.
    LevelManager& loaded() {
        levels.load_game();
        return levels;
    }

    // The order of these four matters: members are built from top to bottom, so the folder exists
    // before the UserDir on its path, and that before the managers made from it. Destruction runs
    // the other way.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    ProfileManager profiles{dir};
    LevelManager levels{profiles, dir};
};

// Each row writes a raw file, loads it with the fixture's one manager and checks the members. The
// rows therefore also depend on load_game dropping what the row before them left behind.
TEST_F(LevelManagerTest, ProgressReadBackTable) {
    struct Case {
        const char* text;
        std::function<void(const LevelManager&)> check;
    };
    using M = std::map<std::string, int>;
    const Case cases[] = {
        {R"({"highest_unlocked_level": 0})",
         [](const LevelManager& l) {
             // The loaded value has a floor of 1: a file saying 0 still leaves the first stage
             // open, without counting it as completed.
             EXPECT_EQ(l.highest_unlocked_level, 1);
             EXPECT_TRUE(l.is_level_unlocked(1));
             EXPECT_FALSE(l.is_level_completed(1));
         }},
        {R"({"highest_unlocked_level": 12.9})", [](const LevelManager& l) { EXPECT_EQ(l.highest_unlocked_level, 12); }},
        {R"({"highest_unlocked_level": "12"})", [](const LevelManager& l) { EXPECT_EQ(l.highest_unlocked_level, 1); }},
        {R"({"level_stars": {"4": 7, "5": -2, "6": 2.9, "7": "3", "8": 0}})",
         [](const LevelManager& l) {
             // Numbers lose their fraction and are held to 0..3: 7 becomes 3, -2 becomes 0 and 2.9
             // becomes 2. The string "3" is dropped altogether, while a stored 0 stays as an
             // entry.
             EXPECT_EQ(l.level_stars, (M{{"4", 3}, {"5", 0}, {"6", 2}, {"8", 0}}));
             EXPECT_EQ(l.get_stars(4), 3);
             EXPECT_EQ(l.get_stars(9), 0);
         }},
        {R"({"level_stars": [3, 3]})", [](const LevelManager& l) { EXPECT_TRUE(l.level_stars.empty()); }},
        {R"({"rift_best_wave": 30, "rift_best_wave_legacy": 12})",
         [](const LevelManager& l) {
             // The 30 moves over to the legacy best, being larger than the 12 there, and the
             // current best starts again from 0.
             EXPECT_EQ(l.rift_best_wave, 0) << "a file without rift_rules counts as the old rules";
             EXPECT_EQ(l.rift_best_wave_legacy, 30);
         }},
        {R"({"rift_best_wave": 30, "rift_best_wave_legacy": 12, "rift_rules": 2})",
         [](const LevelManager& l) {
             // With rift_rules 2 nothing is converted, so both numbers are taken as they stand.
             EXPECT_EQ(l.rift_best_wave, 30);
             EXPECT_EQ(l.rift_best_wave_legacy, 12);
         }},
        {R"({"rift_best_wave": 10, "rift_best_wave_legacy": 40, "rift_rules": 1})",
         [](const LevelManager& l) {
             // Rules 1 are old as well. The legacy best becomes the larger of 10 and 40, so the
             // converted 10 does not lower it.
             EXPECT_EQ(l.rift_best_wave, 0);
             EXPECT_EQ(l.rift_best_wave_legacy, 40);
         }},
        {R"({"rift_best_wave": -5, "rift_best_wave_legacy": "7", "rift_rules": 2})",
         [](const LevelManager& l) {
             // A negative wave and a string both end up as 0, each without disturbing the other
             // key.
             EXPECT_EQ(l.rift_best_wave, 0);
             EXPECT_EQ(l.rift_best_wave_legacy, 0);
         }},
        {R"({"rift_tide_best": {"3": 10, "0": 5, "-1": 4, "x": 3, "05": 7, "2": 0, "4": "9", "6": 8.5, "1.5": 9}})",
         [](const LevelManager& l) {
             // A key must be a whole number above 0 and so must the wave once its fraction is cut.
             // "0", "-1", "x" and "1.5" fail on the key, "2" and "4" on the value. "05" is stored
             // under its normal form "5", and 8.5 becomes 8.
             EXPECT_EQ(l.rift_tide_best, (M{{"3", 10}, {"5", 7}, {"6", 8}}));
             EXPECT_EQ(l.tide_best(5), 7);
         }},
        {R"({"stage_salvage": {"3": 40, "4": 0, "5": -5, "6": "9"}, "companion_rest": {"rowan_thorn": 2, "silas_reed": 0}})",
         [](const LevelManager& l) {
             // Entries that are not numbers above 0 are dropped from both maps, unlike
             // level_stars, which keeps a 0.
             EXPECT_EQ(l.stage_salvage, (M{{"3", 40}}));
             EXPECT_EQ(l.companion_rest, (M{{"rowan_thorn", 2}}));
         }},
        {R"({"seen_stage_tutorials": {"1": true, "2": 1, "3": false}, "heard_tales": {"a": true, "b": "true"}})",
         [](const LevelManager& l) {
             // A JSON true counts as seen or heard; the number 1 and the string "true" do not.
             EXPECT_TRUE(l.has_seen_stage_tutorial(1));
             EXPECT_FALSE(l.has_seen_stage_tutorial(2));
             EXPECT_FALSE(l.has_seen_stage_tutorial(3));
             EXPECT_TRUE(l.has_heard_tale("a"));
             EXPECT_FALSE(l.has_heard_tale("b"));
         }},
        {R"({"campfire_favour": 5})", [](const LevelManager& l) { EXPECT_EQ(l.favour_carried(), ""); }},
        {R"({"campfire_favour": "ember_blessing"})",
         [](const LevelManager& l) { EXPECT_EQ(l.favour_carried(), "ember_blessing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        write("save_data.json", c.text);
        // The 300 is planted so that the -1 expected below can only come from load_game; the check
        // in between gets a const reference and cannot set it.
        levels.campaign_scroll_position = 300.0;
        c.check(loaded());
        EXPECT_EQ(levels.campaign_scroll_position, -1.0);
    }
}

TEST_F(LevelManagerTest, LoadForgetsTheStateOfTheProfileBefore) {
    levels.complete_level(5, 3);
    levels.carry_favour("ember_blessing");
    levels.record_tide_wave(2, 9);
    // The calls above have saved to disk, so the file has to go, or the load would simply read the
    // same values back. With no file, the load must give the state of a new profile.
    ASSERT_TRUE(dir.remove("save_data.json"));
    loaded();
    EXPECT_EQ(levels.highest_unlocked_level, 1);
    EXPECT_TRUE(levels.level_stars.empty());
    EXPECT_EQ(levels.favour_carried(), "");
    EXPECT_EQ(levels.tide_best(2), 0);
}

TEST_F(LevelManagerTest, SavedFileHoldsTheElevenKeysInOrderAndReadsBackTheSame) {
    levels.complete_level(1, 2);
    levels.mark_stage_tutorial_seen(1);
    levels.set_stage_salvage(4, 55);
    levels.record_rift_wave(17);
    levels.record_tide_wave(3, 21);
    levels.carry_favour("ember_blessing");
    // Consuming the favour just carried clears it and gives rowan_thorn a rest of 3, which is why
    // the reload below expects an empty favour and three battles left.
    levels.consume_favour("rowan_thorn", 3);
    levels.mark_tale_heard("the_drowned_bell");

    const std::string text = dir.read("save_data.json").value();
    EXPECT_EQ(text.find('\n'), std::string::npos) << "written compactly";
    // The plain json type sorts object keys by name, which would hide the order they were written
    // in; ordered_json keeps it.
    const auto ordered = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [k, v] : ordered.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"highest_unlocked_level", "level_stars", "seen_stage_tutorials",
                                              "rift_best_wave", "rift_best_wave_legacy", "rift_rules", "rift_tide_best",
                                              "stage_salvage", "campfire_favour", "companion_rest", "heard_tales"}));
    EXPECT_EQ(ordered["rift_rules"], 2);

    // A second manager on the same folder has none of the first one's memory, so the values below
    // can only have come through the file.
    LevelManager other(profiles, dir);
    other.load_game();
    EXPECT_EQ(other.highest_unlocked_level, 2);
    EXPECT_EQ(other.get_stars(1), 2);
    EXPECT_TRUE(other.has_seen_stage_tutorial(1));
    EXPECT_EQ(other.get_stage_salvage(4), 55);
    EXPECT_EQ(other.rift_best_wave, 17) << "a best reached under today's rules is not converted";
    EXPECT_EQ(other.tide_best(3), 21);
    EXPECT_EQ(other.rest_left("rowan_thorn"), 3);
    EXPECT_EQ(other.favour_carried(), "");
    EXPECT_TRUE(other.has_heard_tale("the_drowned_bell"));
}

TEST_F(LevelManagerTest, CompletingStages) {
    write("save_data.json",
          R"({"highest_unlocked_level": 10, "level_stars": {"3": 3}, "stage_salvage": {"3": 80, "4": 20},
                                "rift_rules": 2})");
    loaded();
    // A replay of an earlier stage with a worse result: progress and stars stay, but the stage's
    // 80 salvage is used up and its entry disappears from the file too.
    levels.complete_level(3, 2);
    EXPECT_EQ(levels.highest_unlocked_level, 10);
    EXPECT_EQ(levels.get_stars(3), 3) << "the best stars stay";
    EXPECT_EQ(levels.get_stage_salvage(3), 0);
    EXPECT_EQ(levels.get_stage_salvage(4), 20);
    EXPECT_EQ(file()["stage_salvage"], json({{"4", 20}})) << "the file is written";

    // Completing the highest open stage opens the one after it, 10 to 11.
    levels.complete_level(10, 1);
    EXPECT_EQ(levels.highest_unlocked_level, 11);
    EXPECT_FALSE(levels.is_rift_unlocked());

    // complete_level does not ask whether the stage is open: 50 is completed while 11 is the
    // highest open one, and progress jumps to 51.
    levels.complete_level(50, 1);
    EXPECT_EQ(levels.highest_unlocked_level, 51);
    EXPECT_TRUE(levels.is_level_completed(LevelManager::FINAL_LEVEL));
    EXPECT_TRUE(levels.is_rift_unlocked());
    EXPECT_EQ(file()["highest_unlocked_level"], 51);
    EXPECT_TRUE(profiles.has_progress(1));

    // set_stars caps the 9 at MAX_STARS and keeps the better value, so the 1 given afterwards
    // changes nothing.
    levels.set_stars(7, 9);
    EXPECT_EQ(levels.get_stars(7), LevelManager::MAX_STARS);
    levels.set_stars(7, 1);
    EXPECT_EQ(levels.get_stars(7), 3);
}

TEST_F(LevelManagerTest, RestCountingAndFavours) {
    using M = std::map<std::string, int>;
    levels.companion_rest = {{"rowan_thorn", 1}, {"silas_reed", 3}};
    // One tick takes 1 from each entry and removes those that reach 0: rowan_thorn's 1 runs out
    // and silas_reed's 3 becomes 2. The map was set directly above, so the file checked below is
    // the tick's own save.
    levels.tick_rest();
    EXPECT_EQ(levels.companion_rest, (M{{"silas_reed", 2}}));
    EXPECT_EQ(file()["companion_rest"], json({{"silas_reed", 2}}));

    levels.companion_rest = {{"rowan_thorn", 1}, {"eira_frostward", 2}};
    levels.carry_favour("rowan_thorn_favour");
    EXPECT_EQ(levels.favour_carried(), "rowan_thorn_favour");
    // The tick for the battle comes first and the new rest after it: rowan_thorn's old 1 runs out
    // and is replaced by a full 3, while eira_frostward goes from 2 to 1. In the other order the
    // new rest would already read 2.
    levels.consume_favour("rowan_thorn", 3);
    EXPECT_EQ(levels.companion_rest, (M{{"eira_frostward", 1}, {"rowan_thorn", 3}}))
        << "the battle passes before the favour's companion starts its rest";
    EXPECT_EQ(levels.favour_carried(), "");
    EXPECT_EQ(levels.rest_left("rowan_thorn"), 3);
    EXPECT_EQ(levels.rest_left("nobody"), 0);
    EXPECT_EQ(file()["campfire_favour"], "");

    // The battle is counted even with no favour carried and a rest of 0: rowan_thorn drops from 3
    // to 2, eira_frostward's 1 runs out, and silas_reed gets no entry.
    levels.consume_favour("silas_reed", 0);
    EXPECT_EQ(levels.companion_rest, (M{{"rowan_thorn", 2}})) << "no rest given for a count of 0";
}

TEST_F(LevelManagerTest, OperationsThatChangeNothingWriteNothing) {
    const std::pair<const char*, std::function<void(LevelManager&)>> ops[] = {
        {"tick_rest with nobody resting", [](LevelManager& l) { l.tick_rest(); }},
        {"record_tide_wave(0, 50)", [](LevelManager& l) { EXPECT_FALSE(l.record_tide_wave(0, 50)); }},
        {"record_tide_wave below the best", [](LevelManager& l) { EXPECT_FALSE(l.record_tide_wave(1, 4)); }},
        {"record_rift_wave below the best", [](LevelManager& l) { EXPECT_FALSE(l.record_rift_wave(6)); }},
        {"briefing seen again", [](LevelManager& l) { l.mark_stage_tutorial_seen(2); }},
        {"tale heard again", [](LevelManager& l) { l.mark_tale_heard("first_frost"); }},
    };
    EXPECT_TRUE(levels.record_tide_wave(1, 5));
    // The row above passes 6 again, so a wave equal to the best is no new best and is not saved.
    EXPECT_TRUE(levels.record_rift_wave(6));
    levels.mark_stage_tutorial_seen(2);
    levels.mark_tale_heard("first_frost");
    for (const auto& [what, op] : ops) {
        // With the file gone, a save would show by creating it again. The result of remove is not
        // checked, because after the first row there is normally no file left to remove.
        dir.remove("save_data.json");
        op(levels);
        EXPECT_FALSE(dir.exists("save_data.json")) << what;
    }
    // A real new best, 6 over 5, must bring the file back. Without this the loop would also pass
    // if saving did nothing at all.
    EXPECT_TRUE(levels.record_tide_wave(1, 6));
    EXPECT_TRUE(dir.exists("save_data.json"));
}

TEST_F(LevelManagerTest, DamagedFileIsKeptAsideAndTheProfileStartsOver) {
    // Cut off in the middle of a key. The 31 stands complete in the text, yet nothing is picked
    // out of a file that does not parse, so the load gives level 1.
    const std::string garbage = "{\"highest_unlocked_level\": 31, \"level_st";
    write("save_data.json", garbage);
    // The capture must be in place before the load, since the message is logged during it.
    engine::log::Capture log;
    loaded();
    EXPECT_EQ(levels.highest_unlocked_level, 1);
    EXPECT_TRUE(log.contains("LevelManager: save_data.json could not be read"));
    EXPECT_EQ(dir.read("save_data.json.bad"), garbage);

    levels.complete_level(1, 3);
    EXPECT_EQ(file()["highest_unlocked_level"], 2);
    EXPECT_EQ(dir.read("save_data.json.bad"), garbage) << "the save does not touch the copy";

    // This parses, but it is an array and not an object, so it is set aside in the same way as
    // broken text.
    write("save_data.json", "[\"second\"]");
    loaded();
    EXPECT_EQ(dir.read("save_data.json.bad"), "[\"second\"]") << "one copy, replaced by the next";
}

TEST_F(LevelManagerTest, SaveThatFailsKeepsTheStateInMemory) {
    // A folder with something in it stands where the file belongs, so a save cannot put its file
    // there, whatever rights the test runs with.
    ASSERT_TRUE(dir.make_dir("save_data.json"));
    ASSERT_TRUE(dir.write_atomic("save_data.json/keep", "x"));
    levels.complete_level(1, 2);
    EXPECT_EQ(levels.highest_unlocked_level, 2);
    EXPECT_FALSE(levels.save_game());
    // The inner file goes first, so that the folder is empty when it is removed in its turn.
    ASSERT_TRUE(dir.remove("save_data.json/keep"));
    ASSERT_TRUE(dir.remove("save_data.json"));
    // Only the salvage changes here, but the file must also hold the level 2 that the failed saves
    // could not write.
    levels.set_stage_salvage(2, 30);
    EXPECT_EQ(file()["highest_unlocked_level"], 2) << "the next change writes the whole state";
}

TEST_F(LevelManagerTest, EachSlotHasItsOwnProgress) {
    levels.complete_level(1, 3);
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    // Each select_profile is followed by a load, so that the members are those of the slot now
    // selected. Slot 2 ends at level 3 with one star on stage 1, which tells it apart from slot
    // 1's level 2 and three stars.
    loaded();
    EXPECT_EQ(levels.highest_unlocked_level, 1);
    levels.complete_level(1, 1);
    levels.complete_level(2, 1);
    // Slot 2 gets its number in the file name, while slot 1 uses the plain save_data.json.
    EXPECT_TRUE(dir.exists("profile_2_save_data.json"));
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    loaded();
    EXPECT_EQ(levels.highest_unlocked_level, 2);
    EXPECT_EQ(levels.get_stars(1), 3);
}

// A child process saves progress in a loop and is killed at random moments; the file
// on disk must always parse and hold one whole state the child saved, never a mix.
TEST(LevelManagerKillTest, KilledMidSaveLeavesTheOldOrTheNewState) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    // The fixed seed repeats the same delays from run to run, though where a kill lands in the
    // child's work still depends on the machine.
    std::mt19937 rng(20260101);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    // Every state the child writes ties three keys to one counter (the best Maelstrom wave,
    // which has no bound but int's).
    auto consistent = [](const json& j, int& counter) {
        if (!j.is_object() || !j["rift_best_wave"].is_number_integer()) return false;
        counter = j["rift_best_wave"].get<int>();
        // For a counter of 7 the file must hold a salvage of 7 for stage 1 and the favour "f7".
        // One key taken from another save breaks the match.
        return j["stage_salvage"] == json({{"1", counter}}) && j["campfire_favour"] == "f" + std::to_string(counter);
    };
    // This first state is saved before there is a child, so a round finds a file even when its
    // child is killed before finishing a save.
    int before = 1;
    {
        ProfileManager pm(dir);
        LevelManager l(pm, dir);
        l.rift_best_wave = before;
        l.stage_salvage = {{"1", before}};
        l.campfire_favour = "f1";
        ASSERT_TRUE(l.save_game());
    }
    int changed = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child stays inside this block and leaves through _exit, so it does not go on into
        // the test framework or run the destructors of the parent's objects a second time.
        if (child == 0) {
            ProfileManager pm(dir);
            LevelManager l(pm, dir);
            // Starting from the state on disk makes the counter go on rising across rounds.
            l.load_game();
            const auto child_start = std::chrono::steady_clock::now();
            // Bounded, so a parent that failed to kill it cannot leave it behind for long.
            while (std::chrono::steady_clock::now() - child_start < std::chrono::seconds(5)) {
                // All three members are changed in memory before the one save_game call, so the
                // states handed to it are whole and a mixed file could only come from the writing
                // itself.
                const int n = l.rift_best_wave + 1;
                l.stage_salvage = {{"1", n}};
                l.campfire_favour = "f" + std::to_string(n);
                l.rift_best_wave = n;
                l.save_game();
            }
            ::_exit(0);
        }
        // Most kills land within a few milliseconds; every 25th waits long enough for saves to get
        // through even on a loaded machine, so the test also sees new states replace old ones.
        ::usleep(static_cast<useconds_t>(round % 25 == 24 ? 150000 : delay_us(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting makes sure the child is gone and writes no more before the file is read, and it
        // clears the ended process away.
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto text = dir.read("save_data.json");
        ASSERT_TRUE(text) << "round " << round;
        const auto parsed = engine::parse_json(*text);
        ASSERT_TRUE(parsed) << "round " << round << ": " << *text;
        int now = 0;
        ASSERT_TRUE(consistent(*parsed, now)) << "round " << round << ": " << *text;
        // A child counts up from the saved number, so a lower one would mean that an older state
        // came back. An equal one is fine: the child died before a new save was in place.
        ASSERT_GE(now, before) << "round " << round;
        if (now > before) ++changed;
        before = now;
    }
    // A leftover temporary file marks a kill that landed before the new file was in place. The
    // number depends on timing, so it is reported as a property and not checked.
    std::size_t torn = 0;
    for (const std::string& name : dir.list())
        if (name.rfind("save_data.json.tmp", 0) == 0) ++torn;
    RecordProperty("kills_after_a_save", changed);
    RecordProperty("kills_mid_write", static_cast<int>(torn));
    EXPECT_GT(changed, 0) << "the child never got a save through";
}

}  // namespace
