/*
 * Covers the three profile slots: how profiles.json is read, repaired and written, which save path
 * belongs to which slot, and what a select, a difficulty change or a reset does to files and
 * stores. A ProfileManager reads the list when it is constructed, so the tests write the file
 * first and build a second manager to see what really reached the disk. Stores are attached to
 * fixed places and reload when a select succeeds or the active slot is reset. Failures are
 * provoked by putting a folder where a file has to be renamed to, after which memory and files
 * must be as before, except for a reset that fails only at writing the list.
 */
#include "game/services/profile_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "game/services/level_manager.h"
#include "game/services/profile_store.h"
#include "support/temp_dir.h"

using namespace game;
using Slot = ProfileManager::StoreSlot;

namespace {

// A store that records when it is loaded.
class RecordingStore : public ProfileStore {
public:
    // The log is shared by reference between the stores of a test, so it shows the order in which
    // they loaded and not just that each one did.
    RecordingStore(std::string name, const ProfileManager& pm, engine::UserDir dir, std::vector<std::string>& log)
        : ProfileStore(std::move(name), pm, std::move(dir), "recording.json"), log_(log) {}

protected:
    // Loading a store resets its state first, even when it has no file, so one entry here stands
    // for one load.
    void reset_state() override { log_.push_back(name()); }
    void read_state(const nlohmann::json&) override {}
    std::string write_state() const override { return "{}"; }

private:
    std::vector<std::string>& log_;
};

class ProfileManagerTest : public ::testing::Test {
protected:
    void write(const std::string& rel, const std::string& text) { ASSERT_TRUE(dir.write_atomic(rel, text)); }
    // Makes rel a folder that holds a file, so nothing can be renamed over it.
    void block(const std::string& rel) {
        // Atomic writes and moves end in a rename, and a file cannot be renamed over a folder that
        // is not empty. The same trick works whether or not the tests may write everywhere.
        ASSERT_TRUE(dir.make_dir(rel));
        write(rel + "/keep", "x");
    }
    // An absent file reads as "<missing>", so it cannot be mistaken for an empty one.
    std::string read(const std::string& rel) { return dir.read(rel).value_or("<missing>"); }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
};

TEST_F(ProfileManagerTest, SavePathTable) {
    // Slot 0 stands for the active profile. Slot 1 uses the path as given, while slots 2 and 3 get
    // a profile_N_ prefix and lose the folder: saves/skills.json becomes profile_2_skills.json.
    // The settings file is shared by all three slots and keeps its name.
    struct Case {
        int active;
        const char* path;
        int slot;
        const char* expected;
    };
    const Case cases[] = {
        {1, "save_data.json", 2, "profile_2_save_data.json"}, {1, "settings_data.json", 3, "settings_data.json"},
        {1, "save_data.json", 0, "save_data.json"},           {1, "tutorial.json", 1, "tutorial.json"},
        {3, "shop_data.json", 1, "shop_data.json"},           {3, "shop_data.json", 0, "profile_3_shop_data.json"},
        {2, "settings_data.json", 0, "settings_data.json"},   {2, "saves/skills.json", 0, "profile_2_skills.json"},
        {1, "saves/skills.json", 0, "saves/skills.json"},     {1, "rift_run.json", 3, "profile_3_rift_run.json"},
    };
    ProfileManager pm(dir);
    for (const Case& c : cases) {
        // The name does not matter here; the select only makes c.active the slot that a 0 refers
        // to.
        ASSERT_TRUE(pm.select_profile(c.active, "x"));
        EXPECT_EQ(pm.save_path(c.path, c.slot), c.expected) << c.path << " slot " << c.slot << " active " << c.active;
    }
}

TEST_F(ProfileManagerTest, NameRulesCountCharactersNotBytes) {
    struct Case {
        std::string raw;
        int slot;
        std::string expected;
    };
    // 50 bytes in all. The limit of twenty characters keeps 40 of them, where a limit of twenty
    // bytes would keep only ten letters.
    std::string twenty_five_multi;  // 25 two-byte characters
    for (int i = 0; i < 25; ++i) twenty_five_multi += "\u00f1";
    std::string twenty_multi;
    for (int i = 0; i < 20; ++i) twenty_multi += "\u00f1";
    // "e" with nineteen accents is one character, and keeps four of them.
    std::string zalgo = "e", zalgo_kept = "e";
    for (int i = 0; i < 19; ++i) zalgo += "\u0301";
    for (int i = 0; i < 4; ++i) zalgo_kept += "\u0301";
    // Each letter and its accent are two code points, so 42 go in and 40 stay. Counting code
    // points would cut the name after ten letters.
    std::string accented, twenty_accented;  // 21 letters, each with its accent
    for (int i = 0; i < 21; ++i) accented += "a\u0308";
    for (int i = 0; i < 20; ++i) twenty_accented += "a\u0308";
    std::string dragons, twenty_dragons;
    for (int i = 0; i < 21; ++i) dragons += "\u9f8d";
    for (int i = 0; i < 20; ++i) twenty_dragons += "\u9f8d";
    // The limit is twenty characters, and a name that is blank after trimming becomes "Profile N"
    // for its slot. In the flag case, eighteen letters, one flag and one waving hand with its skin
    // tone make twenty, so only the z is cut. In the joined case nineteen letters and one emoji
    // made of three code points fill the limit in the same way.
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxy", 1, "abcdefghijklmnopqrst"},
        {"     ", 2, "Profile 2"},
        {"", 3, "Profile 3"},
        {"\t\n ", 1, "Profile 1"},
        {"  \u00c5sa  ", 1, "\u00c5sa"},
        {twenty_five_multi, 1, twenty_multi},
        {"  " + dragons + "  ", 2, twenty_dragons},
        // four-byte characters: 19 letters and an emoji make 20, the rest is cut
        {"abcdefghijklmnopqrs\U0001F409\U0001F409x", 1, "abcdefghijklmnopqrs\U0001F409"},
        // the cut may leave a space at the end; only the raw name is trimmed
        {"abcdefghijklmnopqrs tuv", 1, "abcdefghijklmnopqrs "},
        // characters as a reader counts them: marks stay with their letter, a few of them at most
        {zalgo + "bc", 1, zalgo_kept + "bc"},
        {accented, 2, twenty_accented},
        // flags (pairs of regional indicators), skin tones and joined emoji are one character each
        {"abcdefghijklmnopqr\U0001F1EB\U0001F1F7\U0001F44B\U0001F3FDz", 1,
         "abcdefghijklmnopqr\U0001F1EB\U0001F1F7\U0001F44B\U0001F3FD"},
        {"abcdefghijklmnopqrs\U0001F469\u200D\U0001F4BBz", 1, "abcdefghijklmnopqrs\U0001F469\u200D\U0001F4BB"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProfileManager::clean_name(c.raw, c.slot), c.expected) << c.raw;

    // Through select and back from the profile list.
    {
        // The inner scope ends this manager before the list is read again, so the name below comes
        // from the disk. Slots count from 1 and the arrays from 0, so slot 2 is names()[1].
        ProfileManager pm(dir);
        ASSERT_TRUE(pm.select_profile(2, "  " + dragons));
        EXPECT_EQ(pm.names()[1], twenty_dragons);
    }
    ProfileManager again(dir);
    EXPECT_EQ(again.active_profile(), 2);
    EXPECT_EQ(again.names()[1], twenty_dragons);
}

TEST_F(ProfileManagerTest, ProfileListReadBackTable) {
    struct Case {
        const char* text;
        int active;
        std::array<std::string, 3> names;
        std::array<std::string, 3> difficulties;
    };
    const std::array<std::string, 3> def_names = {"Profile 1", "Profile 2", "Profile 3"};
    const std::array<std::string, 3> all_normal = {"normal", "normal", "normal"};
    // The active slot drops its fraction and is limited to 1 to 3: 7 gives 3, -4.5 gives 1 and 2.9
    // gives 2, while the text "3" is no number and gives 1. A list with other than three entries
    // is dropped whole, so "A" and "B" are lost. Within a full list each entry stands alone: the
    // number 12 becomes the name "12", and a blank or null falls back to the default. Difficulty
    // ids are matched by case, so "Hard" ends up as normal.
    const Case cases[] = {
        {R"({"active": 2, "names": ["A","B","C"], "difficulties": ["easy","hard","insanity"]})",
         2,
         {"A", "B", "C"},
         {"easy", "hard", "insanity"}},
        {R"({"active": 7, "names": ["A","B"], "difficulties": ["hard"]})", 3, def_names, all_normal},
        {R"({"active": -4.5})", 1, def_names, all_normal},
        {R"({"active": 2.9, "names": ["  ", 12, null], "difficulties": ["nightmare", 3, "Hard"]})",
         2,
         {"Profile 1", "12", "Profile 3"},
         all_normal},
        {R"({"active": "3"})", 1, def_names, all_normal},
        {R"([1, 2, 3])", 1, def_names, all_normal},
        {"{\"active\": 2, ", 1, def_names, all_normal},
    };
    for (const Case& c : cases) {
        write("profiles.json", c.text);
        ProfileManager pm(dir);
        EXPECT_EQ(pm.active_profile(), c.active) << c.text;
        EXPECT_EQ(pm.names(), c.names) << c.text;
        EXPECT_EQ(pm.difficulties(), c.difficulties) << c.text;
        // Compares addresses: the manager hands out the shared preset of the active slot's
        // difficulty, not a copy of it.
        EXPECT_EQ(&pm.preset(), &game::balance::preset_of(c.difficulties[c.active - 1])) << c.text;
        // This holds for the damaged texts too, so what is kept aside under .bad is a copy and the
        // list itself stays in place.
        EXPECT_EQ(read("profiles.json"), c.text) << "nothing is written at start";
    }
}

TEST_F(ProfileManagerTest, AValueOfTheWrongTypeInTheListIsRepairedWithTheOriginalKeptAside) {
    // Three values have the wrong type: active is text, the second name is an object, and
    // difficulties is text instead of a list. Only those are replaced, so "A" and "C" survive
    // around the default "Profile 2".
    const std::string typed_wrong = R"({"active": "2", "names": ["A", {"x": 1}, "C"], "difficulties": "hard"})";
    write("profiles.json", typed_wrong);
    engine::log::Capture log;
    ProfileManager pm(dir);
    EXPECT_EQ(pm.active_profile(), 1);
    EXPECT_EQ(pm.names(), (std::array<std::string, 3>{"A", "Profile 2", "C"}));
    EXPECT_EQ(read("profiles.json.bad"), typed_wrong);
    EXPECT_EQ(log.count("ProfileManager: profiles.json held 3 values of the wrong type (the first: \"active\"); "
                        "repaired them with defaults and kept the file as it was as profiles.json.bad"),
              1u);
}

TEST_F(ProfileManagerTest, AListOfTheRightTypesKeepsNothingAside) {
    // None of these is a wrong type: 9 is a number, 12 can serve as a name, and "nightmare" is
    // text even though no difficulty has that id.
    write("profiles.json", R"({"active": 9, "names": ["A", 12, "C"], "difficulties": ["easy", "nightmare", "hard"]})");
    ProfileManager pm(dir);
    EXPECT_EQ(pm.active_profile(), 3) << "a number out of range is limited, not a repair";
    EXPECT_FALSE(dir.exists("profiles.json.bad"));
}

TEST_F(ProfileManagerTest, DamagedProfileListIsKeptAsideWithAWarning) {
    write("profiles.json", "{\"active\": 2, \"na");
    engine::log::Capture log;
    ProfileManager pm(dir);
    // The text shows an active slot of 2, but it breaks off and does not parse, so nothing is
    // taken from it and the first slot is active.
    EXPECT_EQ(pm.active_profile(), 1);
    EXPECT_EQ(read("profiles.json.bad"), "{\"active\": 2, \"na");
    EXPECT_TRUE(log.contains("ProfileManager: profiles.json could not be read"));
}

TEST_F(ProfileManagerTest, SelectChoosesTheDifficultyOnlyWhileTheSlotHasNoProgress) {
    // A save file makes the slot count as having progress, and it has to be there before the
    // select below for the difficulty to be locked.
    write("profile_2_save_data.json", R"({"highest_unlocked_level": 4})");
    ProfileManager pm(dir);

    // The select itself succeeds and takes the new name; only the difficulty is left as it was.
    // The reread at the end finds "Veteran" in the list.
    ASSERT_TRUE(pm.select_profile(2, "Veteran", "hard"));
    EXPECT_EQ(pm.difficulty(2), "normal") << "a slot with progress keeps its difficulty";
    EXPECT_EQ(pm.preset().name, "Normal");

    ASSERT_TRUE(pm.select_profile(3, "Fresh", "insanity"));
    EXPECT_EQ(pm.difficulty(), "insanity");
    EXPECT_EQ(pm.difficulty_name(), "Insanity");
    EXPECT_EQ(pm.preset().name, "Insanity") << "the planners get the active slot's difficulty";

    ASSERT_TRUE(pm.select_profile(3, "Fresh", "nightmare"));
    EXPECT_EQ(pm.difficulty(3), "insanity") << "an unknown id keeps the slot's difficulty";
    ASSERT_TRUE(pm.select_profile(3, "Fresh"));
    EXPECT_EQ(pm.difficulty(3), "insanity");

    // Slots outside 1 to 3 are refused without touching the active profile, and asking for the
    // difficulty of such a slot gives "normal".
    EXPECT_FALSE(pm.select_profile(0, "x"));
    EXPECT_FALSE(pm.select_profile(4, "x"));
    EXPECT_EQ(pm.active_profile(), 3);
    EXPECT_EQ(pm.difficulty(4), "normal");

    ProfileManager reread(dir);
    EXPECT_EQ(reread.active_profile(), 3);
    EXPECT_EQ(reread.names()[1], "Veteran");
    EXPECT_EQ(reread.difficulties()[2], "insanity");
}

TEST_F(ProfileManagerTest, FailedListWriteRestoresMemoryAndReturnsFalse) {
    std::vector<std::string> loads;
    ProfileManager pm(dir);
    auto& store = pm.add_child<RecordingStore>("LevelManager", pm, dir, loads);
    pm.attach_store(Slot::Level, store);
    // Blocked only after the manager has read its list and the store is attached, so writing the
    // list is the one step that fails.
    block("profiles.json");

    // Active slot, name and difficulty are all put back. Otherwise the game would go on with a
    // choice that the next start does not know of.
    EXPECT_FALSE(pm.select_profile(2, "Newcomer", "hard"));
    EXPECT_EQ(pm.active_profile(), 1);
    EXPECT_EQ(pm.names()[1], "Profile 2");
    EXPECT_EQ(pm.difficulty(2), "normal");
    EXPECT_TRUE(loads.empty()) << "a failed select reloads nothing";
    EXPECT_EQ(pm.preset().name, "Normal");

    EXPECT_FALSE(pm.set_difficulty(1, "easy"));
    EXPECT_EQ(pm.difficulty(1), "normal");
    EXPECT_EQ(pm.preset().name, "Normal");
}

TEST_F(ProfileManagerTest, SetDifficultyIsLockedByProgressUnlessForced) {
    // An empty object is enough: the presence of the slot's save file locks the difficulty, not
    // what the file says.
    write("save_data.json", "{}");
    ProfileManager pm(dir);
    EXPECT_FALSE(pm.set_difficulty(1, "hard"));
    EXPECT_FALSE(dir.exists("profiles.json"));
    EXPECT_TRUE(pm.set_difficulty(1, "normal")) << "the same id is no change";
    EXPECT_FALSE(dir.exists("profiles.json")) << "and writes nothing";
    // The third argument overrides the lock, and the preset of the active slot follows at once.
    EXPECT_TRUE(pm.set_difficulty(1, "hard", true));
    EXPECT_EQ(pm.difficulty(), "hard");
    EXPECT_EQ(pm.preset().name, "Hard");
    EXPECT_TRUE(pm.set_difficulty(2, "easy"));
    EXPECT_FALSE(pm.set_difficulty(2, "nightmare"));
    EXPECT_FALSE(pm.set_difficulty(0, "easy"));
    // A new manager reads the list from disk: the forced change and the one to the empty slot 2
    // were written, and the refused ones left no trace.
    EXPECT_EQ(ProfileManager(dir).difficulties(), (std::array<std::string, 3>{"hard", "easy", "normal"}));
}

TEST_F(ProfileManagerTest, ProfileSwitchReloadsStoresInTheFixedOrder) {
    std::vector<std::string> loads;
    ProfileManager pm(dir);
    // Attached out of order on purpose: the order of a reload is the store's place, not its start.
    const std::pair<Slot, const char*> stores[] = {{Slot::Tutorial, "TutorialManager"},
                                                   {Slot::Shop, "ShopManager"},
                                                   {Slot::Level, "LevelManager"},
                                                   {Slot::Skills, "SkillManager"},
                                                   {Slot::Achievements, "AchievementManager"}};
    for (const auto& [slot, name] : stores) pm.attach_store(slot, pm.add_child<RecordingStore>(name, pm, dir, loads));
    // The fixed order that a select and a reset of the active slot both have to follow, although
    // the stores were attached starting with the last one.
    const std::vector<std::string> order = {"LevelManager", "AchievementManager", "ShopManager", "SkillManager",
                                            "TutorialManager"};
    ASSERT_TRUE(pm.select_profile(1, "Same"));
    EXPECT_EQ(loads, order) << "a select reloads even when nothing changed";
    loads.clear();
    ASSERT_TRUE(pm.reset_profile(1));
    EXPECT_EQ(loads, order);
}

TEST_F(ProfileManagerTest, SummaryTable) {
    struct Case {
        const char* progress;  // nullptr: no file
        const char* expected;
    };
    // The stage is cut to a whole number and limited to 1 to 50, so 0 shows as 1, 7.8 as 7 and 51
    // as 50. A value that is not a number shows stage 1. A file that does not parse, or holds no
    // object, reads as a new profile even though it exists.
    const Case cases[] = {
        {nullptr, "A new adventure awaits"},
        {"[1, 2]", "A new adventure awaits"},
        {"{\"highest", "A new adventure awaits"},
        {R"({"highest_unlocked_level": 0})", "Stage 1 unlocked  \u00b7  Hard"},
        {R"({"highest_unlocked_level": 7.8})", "Stage 7 unlocked  \u00b7  Hard"},
        {R"({"highest_unlocked_level": 51})", "Stage 50 unlocked  \u00b7  Hard"},
        {R"({"highest_unlocked_level": "9"})", "Stage 1 unlocked  \u00b7  Hard"},
    };
    ProfileManager pm(dir);
    // Done while the slot has no save file yet, since progress would lock the difficulty.
    ASSERT_TRUE(pm.set_difficulty(2, "hard"));
    for (const Case& c : cases) {
        // Clears the previous case's file, so that a case with nullptr would really find none
        // wherever it stands in the table.
        dir.remove("profile_2_save_data.json");
        if (c.progress) write("profile_2_save_data.json", c.progress);
        EXPECT_EQ(pm.summary(2), c.expected) << (c.progress ? c.progress : "no file");
    }
    EXPECT_FALSE(dir.exists("profile_2_save_data.json.bad")) << "the summary only looks";
}

class ProfileManagerResetTest : public ProfileManagerTest {
protected:
    // Every file of a slot, each holding its own name.
    void fill_slot(const ProfileManager& pm, int slot) {
        for (std::string_view f : ProfileManager::PROFILE_FILES) {
            const std::string path = pm.save_path(f, slot);
            // The level file needs a real object because a LevelManager loads it in some tests.
            // The others hold their own path as a JSON string, so a file put back under the wrong
            // name after a failed reset would be noticed.
            write(path, path == pm.save_path(LevelManager::SAVE_PATH, slot) ? R"({"highest_unlocked_level": 9})"
                                                                            : "\"" + path + "\"");
        }
    }
};

TEST_F(ProfileManagerResetTest, ResetOfAnotherSlotLeavesTheActiveProfileAlone) {
    ProfileManager pm(dir);
    // The difficulty is chosen before the files are written; with progress in slot 3 the select
    // would leave it at normal, and the reset would have nothing to change. The second select
    // makes slot 1 active again.
    ASSERT_TRUE(pm.select_profile(3, "Third", "hard"));
    ASSERT_TRUE(pm.select_profile(1, "First"));
    fill_slot(pm, 1);
    fill_slot(pm, 3);
    std::vector<std::string> loads;
    auto& levels = pm.add_child<LevelManager>(pm, dir);
    levels.load_game();
    pm.attach_store(Slot::Level, levels);
    pm.attach_store(Slot::Tutorial, pm.add_child<RecordingStore>("TutorialManager", pm, dir, loads));

    ASSERT_TRUE(pm.reset_profile(3));
    EXPECT_TRUE(loads.empty()) << "stores of the active slot are not reloaded";
    // The value in memory is still the 9 loaded from slot 1's file.
    EXPECT_EQ(levels.highest_unlocked_level, 9);
    for (std::string_view f : ProfileManager::PROFILE_FILES) {
        EXPECT_FALSE(dir.exists(pm.save_path(f, 3))) << f;
        // A reset first moves files aside under .reset and then removes them, so a leftover with
        // that ending would be a reset that did not finish.
        EXPECT_FALSE(dir.exists(pm.save_path(f, 3) + ".reset")) << f;
        EXPECT_TRUE(dir.exists(pm.save_path(f, 1))) << f;
    }
    EXPECT_EQ(pm.summary(3), "A new adventure awaits");
    EXPECT_EQ(pm.difficulty(3), "normal");
    EXPECT_EQ(pm.names()[2], "Third") << "the name stays";
    EXPECT_EQ(ProfileManager(dir).difficulties()[2], "normal");
    EXPECT_TRUE(dir.exists("profiles.json"));
}

TEST_F(ProfileManagerResetTest, ResetOfTheActiveSlotSkipsMissingFilesAndReloads) {
    ProfileManager pm(dir);
    ASSERT_TRUE(pm.select_profile(2, "Second", "easy"));
    fill_slot(pm, 2);
    // A slot need not have all its files, and a reset must not take an absent one for a failed
    // move.
    ASSERT_TRUE(dir.remove("profile_2_achievements.json"));
    auto& levels = pm.add_child<LevelManager>(pm, dir);
    pm.attach_store(Slot::Level, levels);
    levels.load_game();
    ASSERT_EQ(levels.highest_unlocked_level, 9);
    ASSERT_EQ(pm.preset().name, "Easy");

    ASSERT_TRUE(pm.reset_profile(2));
    // The attached store is loaded again and finds no file, so it falls back to the first level.
    // Without that reload, the old progress would stay in memory and could be saved back into the
    // emptied slot.
    EXPECT_EQ(levels.highest_unlocked_level, 1);
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"profiles.json"})) << "every file and backup of the slot is gone";
    EXPECT_EQ(pm.difficulty(), "normal");
    EXPECT_EQ(pm.preset().name, "Normal");
}

TEST_F(ProfileManagerResetTest, RenameFailingMidwayRollsBack) {
    ProfileManager pm(dir);
    ASSERT_TRUE(pm.select_profile(2, "Second", "hard"));
    fill_slot(pm, 2);
    // The wallet, third in line, cannot be moved aside.
    block("profile_2_shop_data.json.reset");
    std::vector<std::string> loads;
    pm.attach_store(Slot::Level, pm.add_child<RecordingStore>("LevelManager", pm, dir, loads));
    engine::log::Capture log;

    EXPECT_FALSE(pm.reset_profile(2));
    EXPECT_TRUE(loads.empty());
    // Each file has its own text again, including the one that could not be moved, and no .reset
    // copies of the first two remain.
    EXPECT_EQ(read("profile_2_save_data.json"), R"({"highest_unlocked_level": 9})");
    EXPECT_EQ(read("profile_2_achievements.json"), "\"profile_2_achievements.json\"");
    EXPECT_EQ(read("profile_2_shop_data.json"), "\"profile_2_shop_data.json\"");
    EXPECT_FALSE(dir.exists("profile_2_save_data.json.reset"));
    EXPECT_FALSE(dir.exists("profile_2_achievements.json.reset"));
    // The difficulty goes back to normal only in a reset that succeeds, so it stays "hard" both in
    // memory and in the list on disk.
    EXPECT_EQ(pm.difficulty(2), "hard");
    EXPECT_EQ(ProfileManager(dir).difficulties()[1], "hard");
    EXPECT_FALSE(log.contains("Could not restore profile save"));
}

TEST_F(ProfileManagerResetTest, ResetStandsWhenTheListCannotBeWritten) {
    ProfileManager pm(dir);
    fill_slot(pm, 3);
    block("profiles.json");
    engine::log::Capture log;
    // The list is written after the slot's files are gone. At that point there is nothing left to
    // roll back to, so the reset still returns true and the failed write is only logged, unlike a
    // select, which is undone.
    EXPECT_TRUE(pm.reset_profile(3));
    EXPECT_TRUE(log.contains("ProfileManager: Could not save profile metadata after reset"));
    EXPECT_FALSE(pm.has_progress(3));
    // Slots outside 1 to 3 are refused, as they are for a select.
    EXPECT_FALSE(pm.reset_profile(0));
    EXPECT_FALSE(pm.reset_profile(4));
}

}  // namespace
