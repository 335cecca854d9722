/*
 * Checks UserDir, which keeps a program's files under one root folder, and the JSON helpers that
 * read through it. Paths are relative to the root, and those that leave it, by dots or by links,
 * are refused. Writes go to a temporary name beside the target and take its place only when
 * complete, so the tests look both at the target and at what is left around it. Reading helpers
 * report a missing or damaged file as a state, and the take functions leave the caller's default
 * alone when a key does not fit.
 */
#include "engine/io/user_dir.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/io/json_store.h"
#include "support/temp_dir.h"

using namespace engine;

TEST(UserDirTest, ReadWriteRenameRemoveList) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    EXPECT_FALSE(dir.read("save_data.json"));
    ASSERT_TRUE(dir.write_atomic("save_data.json", "{\"a\":1}"));
    // The patches folder does not exist yet; the write makes it.
    ASSERT_TRUE(dir.write_atomic("patches/current.json", "{}"));
    EXPECT_EQ(*dir.read("save_data.json"), "{\"a\":1}");
    EXPECT_TRUE(dir.rename("save_data.json", "old.json"));
    EXPECT_FALSE(dir.exists("save_data.json"));
    // Lists one level only: the folder is named, but current.json inside it is not.
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"old.json", "patches"}));
    EXPECT_TRUE(dir.remove("old.json"));
    EXPECT_FALSE(dir.remove("old.json"));
    EXPECT_EQ(dir.list("patches"), std::vector<std::string>{"current.json"});
}

TEST(UserDirTest, PathsThatClimbOutAreRefused) {
    test_support::TempDir tmp;
    // The root is one level below the temporary folder, so an escape by one step would land where
    // the last check can see it.
    UserDir dir(tmp.path() / "user");
    for (const char* bad : {"../escape.json", "/etc/passwd", "a/../../b"}) {
        EXPECT_FALSE(dir.absolute(bad)) << bad;
        EXPECT_FALSE(dir.write_atomic(bad, "x")) << bad;
    }
    EXPECT_FALSE(std::filesystem::exists(tmp.path() / "escape.json"));
}

namespace {
// Reads with a plain stream, which follows links and knows nothing of UserDir's rules, so it shows
// what is really on disk. A file that cannot be opened gives an empty string.
std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}
}  // namespace

TEST(UserDirTest, LinksPlantedAtTheTemporaryNamesAreNeverWrittenThrough) {
    test_support::TempDir tmp;
    const auto outside = tmp.path() / "outside.txt";
    std::ofstream(outside) << "not yours";
    // The constructor must make the folder, since the links below are created straight inside it.
    UserDir dir(tmp.path() / "user");
    // Every name this process could pick next (each test runs in a fresh process).
    for (int n = 0; n < 1000; ++n)
        std::filesystem::create_symlink(
            outside,
            tmp.path() / "user" / ("shop_data.json.tmp" + std::to_string(::getpid()) + "_" + std::to_string(n)));
    // All the names tried first are taken by links, so the write has to get past them without
    // opening one for writing, and still succeed.
    ASSERT_TRUE(dir.write_atomic("shop_data.json", "{\"diamonds\":5}"));
    EXPECT_EQ(file_text(outside), "not yours");
    EXPECT_FALSE(std::filesystem::is_symlink(tmp.path() / "user" / "shop_data.json"));
    EXPECT_EQ(*dir.read("shop_data.json"), "{\"diamonds\":5}");
}

TEST(UserDirTest, LinksOutOfTheFolderAreNeitherFollowedNorWrittenThrough) {
    test_support::TempDir tmp;
    const auto outside = tmp.path() / "outside";
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "shop_data.json") << "theirs";
    std::ofstream(outside / "keep.txt") << "theirs";
    UserDir dir(tmp.path() / "user");
    const auto user = tmp.path() / "user";
    std::filesystem::create_symlink(outside / "shop_data.json", user / "shop_data.json");
    // Two kinds of link out: the one above is the last part of a path, while this one is a folder
    // that longer paths pass through. The rules differ, as a write may replace the first but is
    // refused beyond the second.
    std::filesystem::create_directory_symlink(outside, user / "patches");
    // A link that stays inside is an ordinary name.
    ASSERT_TRUE(dir.write_atomic("real/settings.json", "mine"));
    std::filesystem::create_directory_symlink(user / "real", user / "alias");

    log::Capture log;
    EXPECT_FALSE(dir.read("shop_data.json")) << "a store that is a link out reads as nothing";
    EXPECT_FALSE(dir.exists("patches/keep.txt"));
    EXPECT_TRUE(dir.list("patches").empty());
    EXPECT_FALSE(dir.absolute("patches/keep.txt"));
    EXPECT_FALSE(dir.remove("patches/keep.txt"));
    EXPECT_FALSE(dir.write_atomic("patches/current.json", "{}"));
    EXPECT_FALSE(dir.make_dir("patches/sub"));
    EXPECT_FALSE(dir.rename("patches/keep.txt", "stolen.txt"));
    // Seven calls above went through this link, from exists to rename, so the count shows that the
    // warning is not repeated for each.
    EXPECT_EQ(log.count("patches is a link out of the user folder"), 1u) << "one warning for the link";
    EXPECT_EQ(*dir.read("alias/settings.json"), "mine");

    // The store is replaced by a file of its own; what the link pointed at is untouched.
    ASSERT_TRUE(dir.write_atomic("shop_data.json", "mine"));
    EXPECT_FALSE(std::filesystem::is_symlink(user / "shop_data.json"));
    EXPECT_EQ(*dir.read("shop_data.json"), "mine");
    EXPECT_EQ(file_text(outside / "shop_data.json"), "theirs");
    EXPECT_EQ(file_text(outside / "keep.txt"), "theirs");
    // Removing acts on the link and not on its target, so it is allowed here although
    // patches/keep.txt, which lies beyond the link, was refused.
    EXPECT_TRUE(dir.remove("patches")) << "the link itself may go";
    EXPECT_TRUE(std::filesystem::exists(outside / "keep.txt"));
}

TEST(UserDirTest, FailedWriteLeavesTheOldFileWhole) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    ASSERT_TRUE(dir.write_atomic("save_data.json", "old state"));
    // A file-size limit makes the write fail part-way, as a full disk would (and works as root too).
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write return an error, which is the path under test.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back without special rights.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = dir.write_atomic("save_data.json", std::string(4096, 'n'));
    // Restored before the first check, because the limit holds for the whole process and could
    // also cut off test output that goes to a file.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(ok) << "a write that did not reach the disk is a failure";
    EXPECT_EQ(*dir.read("save_data.json"), "old state");
    EXPECT_EQ(dir.list(), std::vector<std::string>{"save_data.json"}) << "no temporary file left behind";
}

TEST(UserDirTest, AFolderWhereAFileShouldBeReadsAsNothing) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    ASSERT_TRUE(dir.make_dir("save_data.json"));
    EXPECT_FALSE(dir.read("save_data.json"));
    // read answers nothing here just as for an absent name, yet the state must be Damaged and not
    // Missing, so that callers can tell something is in the way.
    EXPECT_EQ(read_json_object(dir, "save_data.json", "LevelManager").state, JsonFileState::Damaged);
}

TEST(UserDirTest, WriteIntoAMissingParentThatIsAFileFails) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    ASSERT_TRUE(dir.write_atomic("blocker", "x"));
    EXPECT_FALSE(dir.write_atomic("blocker/inner.json", "y"));
}

TEST(JsonStoreTest, ReadsObjectsAndKeepsDamagedFilesAside) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    EXPECT_EQ(read_json_object(dir, "profiles.json", "ProfileManager").state, JsonFileState::Missing);

    ASSERT_TRUE(dir.write_atomic("profiles.json", "{\"active\": 2}"));
    auto ok = read_json_object(dir, "profiles.json", "ProfileManager");
    EXPECT_EQ(ok.state, JsonFileState::Loaded);
    EXPECT_EQ(ok.object["active"], 2);

    // The first text is cut short. The other two are valid JSON but not objects, and count as
    // damaged all the same.
    for (const char* damaged : {"{\"active\": ", "[1, 2]", "\"text\""}) {
        ASSERT_TRUE(dir.write_atomic("profiles.json", damaged));
        // A new capture for each text, so the count of 1 is per damaged file.
        log::Capture cap;
        auto r = read_json_object(dir, "profiles.json", "ProfileManager");
        EXPECT_EQ(r.state, JsonFileState::Damaged) << damaged;
        EXPECT_TRUE(r.object.is_object() && r.object.empty());
        EXPECT_EQ(cap.warning_count(), 1u);
        EXPECT_TRUE(cap.contains("ProfileManager: profiles.json could not be read"));
        EXPECT_EQ(*dir.read("profiles.json.bad"), damaged) << "the newest damaged copy replaces the last";
    }
}

TEST(JsonStoreTest, TakeChecksTypeAndRangeKeyByKey) {
    const auto obj = nlohmann::json::parse(R"({"i": 5, "f": 2.0, "frac": 2.5, "neg": -3, "s": "x", "b": true,
                                               "big": 99999999999, "n": null})");
    // Shared by all the take_int checks: it goes from -1 to 5 to 2, and the five refusals after
    // that must leave it at 2.
    int i = -1;
    EXPECT_TRUE(take_int(obj, "i", i, 0, 10));
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(take_int(obj, "f", i));
    EXPECT_EQ(i, 2) << "a float holding a whole number counts";
    EXPECT_FALSE(take_int(obj, "frac", i));
    EXPECT_FALSE(take_int(obj, "neg", i, 0, 10));
    EXPECT_FALSE(take_int(obj, "big", i)) << "outside int";
    EXPECT_FALSE(take_int(obj, "s", i));
    EXPECT_FALSE(take_int(obj, "missing", i));
    EXPECT_EQ(i, 2) << "a refused key keeps the default";
    bool b = false;
    // The number 5 is not taken as true; types are not converted to bool.
    EXPECT_FALSE(take_bool(obj, "i", b));
    EXPECT_TRUE(take_bool(obj, "b", b));
    std::string s = "d";
    EXPECT_FALSE(take_string(obj, "n", s));
    EXPECT_EQ(s, "d");
    double d = 0;
    // The value 5 lies above 1.0, so the clamping form stores 1.0 and succeeds, while take_double
    // below refuses the same value for the same range.
    EXPECT_TRUE(take_double_clamped(obj, "i", d, 0.0, 1.0));
    EXPECT_EQ(d, 1.0);
    EXPECT_FALSE(take_double(obj, "i", d, 0.0, 1.0));
}

TEST(UserDirTest, TemporaryFilesOfACrashedWriterAreCleanedUp) {
    test_support::TempDir tmp;
    UserDir dir(tmp.path());
    // A writer killed mid-save leaves its temporary file; pid 999999999 cannot be running.
    ASSERT_TRUE(dir.write_atomic("save_data.json.tmp999999999_3", "half"));
    ASSERT_TRUE(dir.write_atomic("other.json.tmp999999999_1", "keep: another file's"));
    // This write does the cleaning, and only for temporary names made from its own target, so the
    // leftover of other.json stays.
    ASSERT_TRUE(dir.write_atomic("save_data.json", "whole"));
    EXPECT_EQ(dir.list(), (std::vector<std::string>{"other.json.tmp999999999_1", "save_data.json"}));
}

namespace {
// Sets (or, with nullptr, clears) an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string, because the setenv below may invalidate the pointer getenv
        // returned. An unset variable leaves old_ empty, which differs from one set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_.c_str(), old_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};
}  // namespace

TEST(UserDirTest, TheProgramNamesItsFolderAndTheVariableThatMovesIt) {
    test_support::TempDir tmp;
    // These strings must outlive the cases, which hold only pointers into them.
    const std::string over = (tmp.path() / "over").string();
    const std::string xdg = (tmp.path() / "xdg").string();
    const std::string home = (tmp.path() / "home").string();
    struct Case {
        const char* over;
        const char* xdg;
        std::filesystem::path want;
    };
    // In order of precedence: the program's own variable is used as it stands, while XDG_DATA_HOME
    // and then HOME get the folder name added. The second case shows that an empty variable counts
    // as unset.
    const Case cases[] = {
        {over.c_str(), xdg.c_str(), tmp.path() / "over"},
        {"", xdg.c_str(), tmp.path() / "xdg" / "demo_game"},
        {nullptr, nullptr, tmp.path() / "home" / ".local" / "share" / "demo_game"},
    };
    const UserDirPlace place{"DEMO_GAME_USER_DIR", "demo_game"};
    const ScopedEnv keep_home("HOME", home.c_str());
    for (const Case& c : cases) {
        // Both guards end with each pass, so no case sees the values of the one before.
        const ScopedEnv o("DEMO_GAME_USER_DIR", c.over);
        const ScopedEnv x("XDG_DATA_HOME", c.xdg);
        const UserDir dir = UserDir::from_environment(place);
        EXPECT_EQ(dir.root(), c.want);
        EXPECT_TRUE(std::filesystem::is_directory(dir.root())) << "made when missing";
    }
    // Another program's variable does not move this one's folder.
    const ScopedEnv other("OTHER_GAME_USER_DIR", over.c_str());
    const ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
    EXPECT_EQ(UserDir::from_environment(place).root(), tmp.path() / "xdg" / "demo_game");
}
