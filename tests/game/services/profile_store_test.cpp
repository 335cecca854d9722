// Saves made at the frame's end on the background writer: one write per frame with the
// frame's last state, failures still reported, nothing lost at a profile switch, a reset or
// the exit, and a file that stays whole when the game is killed with a write pending.
#include "game/services/profile_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/io/background_writer.h"
#include "engine/io/content.h"
#include "engine/io/json_store.h"
#include "engine/io/os_services.h"
#include "game/services/achievement_manager.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/services.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;

// Counts the snapshots: each one serialises the state once.
class CountingAchievements : public AchievementManager {
public:
    using AchievementManager::AchievementManager;
    mutable int writes = 0;

protected:
    std::string write_state() const override {
        ++writes;
        return AchievementManager::write_state();
    }
};

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        profiles.attach_store(ProfileManager::StoreSlot::Achievements, honours);
        profiles.attach_store(ProfileManager::StoreSlot::Level, levels);
        for (ProfileStore* store : {static_cast<ProfileStore*>(&honours), static_cast<ProfileStore*>(&levels)}) {
            store->load_game();
            store->set_writer(&writer);
        }
    }
    json file(const std::string& rel) const {
        auto text = dir.read(rel);
        return text ? engine::parse_json(*text).value_or(json()) : json();
    }
    // One frame, then the writer's work done and its results delivered.
    void frame_and_disk() {
        tree.step(FRAME_SEC);
        writer.flush();
    }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::BackgroundWriter writer{dir};
    engine::SceneTree tree;
    ProfileManager& profiles = tree.root().add_child<ProfileManager>(dir);
    CountingAchievements& honours = tree.root().add_child<CountingAchievements>(profiles, dir);
    LevelManager& levels = tree.root().add_child<LevelManager>(profiles, dir);
};

TEST_F(ProfileStoreTest, AFrameOfChangesIsWrittenOnceAtItsEndWithTheLastState) {
    for (int i = 0; i < 50; ++i) {
        honours.add_stat("enemies_killed");
        honours.add_stat("gold_earned", 7);
    }
    EXPECT_EQ(honours.writes, 0) << "nothing is serialised during the frame";
    EXPECT_FALSE(dir.exists("achievements.json"));
    EXPECT_TRUE(honours.has_unsaved_changes());
    frame_and_disk();
    EXPECT_EQ(honours.writes, 1) << "a hundred changes, one snapshot";
    EXPECT_EQ(file("achievements.json")["stats"]["enemies_killed"], 50);
    EXPECT_EQ(file("achievements.json")["stats"]["gold_earned"], 350);
    EXPECT_FALSE(honours.has_unsaved_changes());

    frame_and_disk();
    EXPECT_EQ(honours.writes, 1) << "a frame without changes writes nothing";
    honours.add_stat("enemies_killed");
    levels.complete_level(1, 3);
    frame_and_disk();
    EXPECT_EQ(honours.writes, 2) << "every frame with a change is saved";
    EXPECT_EQ(file("achievements.json")["stats"]["enemies_killed"], 51);
    EXPECT_EQ(file("save_data.json")["highest_unlocked_level"], 2) << "each store its own file";
}

TEST_F(ProfileStoreTest, AFailedWriteIsReportedAndTheNextChangeWritesItAll) {
    ASSERT_TRUE(dir.make_dir("achievements.json"));  // a folder where the file should be: every write fails
    engine::log::Capture log;
    honours.add_stat("enemies_killed", 5);
    frame_and_disk();
    EXPECT_EQ(log.count("AchievementManager: could not save achievements.json"), 1u);
    EXPECT_TRUE(honours.has_unsaved_changes()) << "a failed write is not taken for a save";
    EXPECT_EQ(honours.get_stat("enemies_killed"), 5) << "the state in memory stands";
    EXPECT_TRUE(honours.is_unlocked("trail_initiate"));

    ASSERT_TRUE(dir.remove("achievements.json"));
    honours.add_stat("waves_completed");
    frame_and_disk();
    EXPECT_FALSE(honours.has_unsaved_changes());
    EXPECT_EQ(file("achievements.json")["stats"]["enemies_killed"], 5);
    EXPECT_EQ(file("achievements.json")["unlocked"].size(), 3u);
    EXPECT_EQ(log.count("AchievementManager: could not save"), 1u);
}

TEST_F(ProfileStoreTest, ADiskThatFailsEverySaveIsToldOnceNotEveryFrame) {
    ASSERT_TRUE(dir.make_dir("achievements.json"));
    engine::log::Capture log;
    for (int kill = 0; kill < 50; ++kill) {
        honours.add_stat("enemies_killed");
        frame_and_disk();
    }
    EXPECT_EQ(log.count("AchievementManager: could not save achievements.json"), 1u);
    EXPECT_EQ(log.count("UserDir: could not write"), 1u) << "then one line a minute";
    EXPECT_EQ(honours.get_stat("enemies_killed"), 50);
}

TEST_F(ProfileStoreTest, TheExitWritesAgainWhatFailedAndWhatWaits) {
    ASSERT_TRUE(dir.make_dir("achievements.json"));
    honours.add_stat("enemies_killed", 5);
    frame_and_disk();
    ASSERT_TRUE(honours.has_unsaved_changes());
    ASSERT_TRUE(dir.remove("achievements.json"));
    levels.complete_level(1, 2);  // changed in the last frame, never stepped
    honours.save_on_exit();
    levels.save_on_exit();
    EXPECT_FALSE(honours.has_unsaved_changes());
    EXPECT_EQ(file("achievements.json")["stats"]["enemies_killed"], 5) << "no new change was needed";
    EXPECT_EQ(file("save_data.json")["highest_unlocked_level"], 2);
}

TEST_F(ProfileStoreTest, AProfileSwitchInTheFrameOfAChangeSavesItToTheOldSlot) {
    honours.add_stat("enemies_killed", 60);
    levels.complete_level(1, 3);
    ASSERT_TRUE(profiles.select_profile(2, "Second"));
    EXPECT_EQ(file("achievements.json")["stats"]["enemies_killed"], 60) << "written before the switch returned";
    EXPECT_EQ(file("save_data.json")["highest_unlocked_level"], 2);
    EXPECT_EQ(honours.get_stat("enemies_killed"), 0);
    frame_and_disk();
    EXPECT_FALSE(dir.exists("profile_2_achievements.json")) << "slot 1's change never reaches slot 2";
    EXPECT_FALSE(dir.exists("profile_2_save_data.json"));

    honours.add_stat("enemies_killed");
    ASSERT_TRUE(profiles.select_profile(1, "First"));
    EXPECT_EQ(file("profile_2_achievements.json")["stats"]["enemies_killed"], 1);
    EXPECT_EQ(honours.get_stat("enemies_killed"), 60);
}

TEST_F(ProfileStoreTest, AResetInTheFrameOfAChangeStaysAReset) {
    honours.add_stat("enemies_killed", 60);
    levels.complete_level(1, 3);
    frame_and_disk();
    honours.add_stat("enemies_killed");  // waiting for the frame's end when the reset comes
    ASSERT_TRUE(profiles.reset_profile(1));
    for (int i = 0; i < 3; ++i) frame_and_disk();
    EXPECT_EQ(honours.get_stat("enemies_killed"), 0);
    EXPECT_FALSE(dir.exists("achievements.json")) << "a late save must not bring the old progress back";
    EXPECT_FALSE(dir.exists("save_data.json"));
    EXPECT_FALSE(dir.exists("achievements.json.reset"));
}

// The game's own wiring: the battle stores save in the background, and quitting (or
// tearing the services down) loses nothing made in the last frame.
TEST(ProfileStoreServicesTest, TheLastFrameBeforeTheExitIsNotLost) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    auto on_disk = [&dir](const std::string& rel) {
        auto text = dir.read(rel);
        return text ? engine::parse_json(*text).value_or(json()) : json();
    };
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::SceneTree tree;
    {
        Services services(tree, dir, Platform{os, content});
        services.achievements().add_stat("enemies_killed", 3);
        EXPECT_FALSE(dir.exists("achievements.json")) << "the kills wait for the frame's end";
        tree.step(FRAME_SEC);
        services.writer().flush();
        EXPECT_EQ(on_disk("achievements.json")["stats"]["enemies_killed"], 3);

        services.achievements().add_stat("enemies_killed", 4);
        services.levels().complete_level(1, 1);
        services.save_on_exit();
        EXPECT_EQ(services.writer().pending(), 0u);
        EXPECT_EQ(on_disk("achievements.json")["stats"]["enemies_killed"], 7);
        EXPECT_EQ(on_disk("save_data.json")["highest_unlocked_level"], 2);

        services.achievements().add_stat("enemies_killed", 10);  // then the services go, unstepped
    }
    EXPECT_EQ(on_disk("achievements.json")["stats"]["enemies_killed"], 17);
    tree.step(FRAME_SEC);  // the frame-end call queued for the gone store does nothing
}

// A child process plays frames of kills as fast as it can, its writer always behind, and is
// killed at random moments; the file must always parse and hold one whole frame's state,
// never a mix and never older than what was on disk before.
TEST(ProfileStoreKillTest, KilledWithAWritePendingLeavesTheOldOrTheNewState) {
    test_support::TempDir tmp;
    engine::UserDir dir(tmp.path());
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<int> delay_us(0, 4000);
    // Every frame adds one kill, one tower and 7 gold: a torn or mid-frame state breaks the ties.
    auto consistent = [](const json& j, std::int64_t& kills) {
        if (!j.is_object() || !j.contains("stats") || !j["stats"]["enemies_killed"].is_number_integer()) return false;
        const json& s = j["stats"];
        kills = s["enemies_killed"].get<std::int64_t>();
        return s["towers_built"] == kills && s["gold_earned"] == 7 * kills;
    };
    std::int64_t before = 0;
    int changed = 0;
    for (int round = 0; round < 100; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            engine::BackgroundWriter writer(dir);
            engine::SceneTree tree;
            auto& pm = tree.root().add_child<ProfileManager>(dir);
            auto& honours = tree.root().add_child<AchievementManager>(pm, dir);
            honours.load_game();
            honours.set_writer(&writer);
            const auto child_start = std::chrono::steady_clock::now();
            bool told = false;
            // Bounded, so a parent that failed to kill it cannot leave it behind for long.
            while (std::chrono::steady_clock::now() - child_start < std::chrono::seconds(5)) {
                honours.add_stat("enemies_killed");
                honours.add_stat("towers_built");
                honours.add_stat("gold_earned", 7);
                tree.step(FRAME_SEC);
                if (!told && writer.pending() > 0) {
                    // A snapshot is on its way: from here on the kill may land at any point of a write.
                    told = ::write(ready[1], "x", 1) == 1;
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "round " << round;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(round % 20 == 19 ? 150000 : delay_us(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        const auto text = dir.read("achievements.json");
        if (!text) {
            ASSERT_EQ(before, 0) << "round " << round << ": the file went missing";
            continue;
        }
        const auto parsed = engine::parse_json(*text);
        ASSERT_TRUE(parsed) << "round " << round << ": " << *text;
        std::int64_t now = 0;
        ASSERT_TRUE(consistent(*parsed, now)) << "round " << round << ": " << *text;
        ASSERT_GE(now, before) << "round " << round;
        if (now > before) ++changed;
        before = now;
    }
    RecordProperty("kills_after_a_save", changed);
    EXPECT_GT(changed, 0) << "the child never got a save through";
}

}  // namespace
