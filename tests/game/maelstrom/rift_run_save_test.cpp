// The saved descent's file on a temp user folder: what each kind of content reads as, the
// profile's name for it, the version, a damaged file kept aside, a scripted run that touches
// nothing, and the writes and removals that fail and say so.
#include "game/maelstrom/rift_run_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/maelstrom/warning_log.h"
#include "support/temp_dir.h"

using game::RiftRunSave;
using rift_test::WarningLog;

namespace {

// Read as binary, so damaged content compares byte for byte. A missing file gives an empty string,
// the same as an empty one, so existence needs its own check.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream is a temporary, closed at the end of the statement, so
// the text is on disk when the call returns.
void put(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The empty name callback leaves the save on its default name, rift_run.json, which the cases
// below write to directly.
RiftRunSave on(const test_support::TempDir& dir, bool enabled = true) {
    return RiftRunSave(engine::UserDir(dir.path()), {}, enabled);
}

}  // namespace

TEST(RiftRunSaveTest, AStateComesBackWithItsVersionUnderTheProfilesName) {
    test_support::TempDir dir;
    const RiftRunSave save(
        engine::UserDir(dir.path()), [] { return std::string("profile_2_rift_run.json"); }, true);
    EXPECT_EQ(save.path(), "profile_2_rift_run.json");
    EXPECT_FALSE(save.exists());
    EXPECT_TRUE(save.read().empty());
    RiftRunSave::State state = RiftRunSave::State::object();
    state["wave"] = 7;
    // The largest unsigned 64-bit number, held as text: rounding or a signed conversion on the way
    // would change it.
    state["rng_seed"] = "18446744073709551615";
    // The state carries no version of its own; write adds it, as the check on VERSION below shows.
    ASSERT_TRUE(save.write(state));
    EXPECT_TRUE(save.exists());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "profile_2_rift_run.json"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rift_run.json")) << "slot 1's file stays untouched";
    const RiftRunSave::Saved back = save.read();
    EXPECT_EQ(back.value("wave", 0), 7);
    EXPECT_EQ(back.value("version", 0), RiftRunSave::VERSION);
    EXPECT_EQ(game::rift_save_fields::big_whole(back, "rng_seed"), 18446744073709551615ULL);
    EXPECT_FALSE(save.outdated());
    EXPECT_TRUE(save.clear());
    EXPECT_FALSE(save.exists());
    EXPECT_TRUE(save.clear()) << "nothing to remove is not a failure";
}

TEST(RiftRunSaveTest, EachKindOfContentReadsAsItShould) {
    // A file's content and what is expected of it: whether it reads back, counts as outdated, or
    // is warned about and set aside.
    struct Case {
        const char* what;
        std::string text;
        bool read_back;
        bool outdated;
        bool warned;
    };
    // A whole object with another version, a missing one or one of the wrong type is outdated: it
    // reads as empty, but without a warning and without being set aside. Content that is no JSON
    // object is damaged instead, and not outdated.
    const std::vector<Case> cases = {
        {"the current version", R"({"wave": 3, "version": 3})", true, false, false},
        {"version 2", R"({"wave": 3, "version": 2})", false, true, false},
        {"no version", R"({"wave": 3})", false, true, false},
        {"a version as text", R"({"wave": 3, "version": "3"})", false, true, false},
        {"garbage", "{\"wave\": 3, \x01 no json", false, false, true},
        {"a list", "[1, 2, 3]", false, false, true},
        {"empty", "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempDir dir;
        put(dir.path() / "rift_run.json", c.text);
        const RiftRunSave save = on(dir);
        // Asked before read, which may set a damaged file aside. The log starts only afterwards,
        // so it holds the warnings of read alone.
        EXPECT_EQ(save.outdated(), c.outdated);
        WarningLog warnings;
        EXPECT_EQ(!save.read().empty(), c.read_back);
        EXPECT_EQ(warnings.holds("Rift run save is unreadable; ignoring it."), c.warned);
        EXPECT_EQ(std::filesystem::exists(dir.path() / "rift_run.json.bad"), c.warned)
            << "a damaged file is kept aside, whole";
        if (c.warned) {
            EXPECT_EQ(contents(dir.path() / "rift_run.json.bad"), c.text);
        }
    }
}

TEST(RiftRunSaveTest, WhileNotEnabledNothingIsReadWrittenOrDeleted) {
    test_support::TempDir dir;
    put(dir.path() / "rift_run.json", R"({"wave": 3, "version": 3})");
    const RiftRunSave scripted = on(dir, false);
    EXPECT_FALSE(scripted.exists());
    EXPECT_TRUE(scripted.read().empty());
    EXPECT_FALSE(scripted.outdated());
    // A refused write reports failure, while a clear with nothing it may touch reports success.
    // Callers must not take that success as proof that no file exists.
    EXPECT_FALSE(scripted.write(RiftRunSave::State::object()));
    EXPECT_TRUE(scripted.clear());
    EXPECT_EQ(contents(dir.path() / "rift_run.json"), R"({"wave": 3, "version": 3})");
    EXPECT_FALSE(RiftRunSave().write(RiftRunSave::State::object())) << "a save without a folder writes nothing";
}

TEST(RiftRunSaveTest, AWriteOrARemovalThatFailsSaysSoAndLeavesTheOldFileWhole) {
    test_support::TempDir dir;
    const RiftRunSave save = on(dir);
    // A folder where the file belongs: it can be neither replaced nor removed.
    std::filesystem::create_directories(dir.path() / "rift_run.json" / "held");
    {
        // Each failure gets its own log in its own scope, so a warning from the write cannot
        // satisfy the check on the removal.
        WarningLog warnings;
        EXPECT_FALSE(save.write(RiftRunSave::State::object()));
        EXPECT_TRUE(warnings.holds("Could not save the rift run: ")) << warnings.text();
    }
    {
        WarningLog warnings;
        EXPECT_FALSE(save.clear()) << "the camp panel keeps offering a descent it could not delete";
        EXPECT_TRUE(warnings.holds("Could not delete the rift run: ")) << warnings.text();
        EXPECT_TRUE(save.exists());
    }
    std::filesystem::remove_all(dir.path() / "rift_run.json");
    // The same save object works once the obstacle is gone, so a failure leaves no lasting mark on
    // it.
    ASSERT_TRUE(save.write(RiftRunSave::State::object()));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "rift_run.json.tmp"));
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "rift_run.json") << "no temporary file is left behind";
}

TEST(RiftRunSaveTest, FieldsAreReadWithTheirTypesAndBounds) {
    namespace fields = game::rift_save_fields;
    const RiftRunSave::Saved saved = RiftRunSave::Saved::parse(R"({
        "negative": -4, "fraction": 2.75, "huge": 1e300, "text": "12", "flag": true, "flag_text": "true",
        "seed": "18446744073709551615", "seed_negative": "-1", "seed_words": "12abc", "seed_number": 12,
        "seconds": 7.5})");
    // Out-of-range numbers are pulled to the nearest bound, not replaced by the fallback: -4
    // becomes 0, or 1 when the lower bound is 1.
    EXPECT_EQ(fields::whole(saved, "negative", 9), 0);
    EXPECT_EQ(fields::whole(saved, "negative", 9, 1), 1);
    EXPECT_EQ(fields::whole(saved, "fraction", 9), 2);
    // The bound must apply before the conversion, since casting 1e300 to an integer type is
    // undefined in C++.
    EXPECT_EQ(fields::whole(saved, "huge", 9, 0, 100), 100);
    EXPECT_EQ(fields::whole(saved, "text", 9), 9) << "a number as text is not a number";
    EXPECT_EQ(fields::whole(saved, "absent", 9), 9);
    EXPECT_TRUE(fields::flag(saved, "flag"));
    EXPECT_FALSE(fields::flag(saved, "flag_text"));
    EXPECT_EQ(fields::big_whole(saved, "seed"), 18446744073709551615ULL);
    // A sign must not wrap round to a huge seed, and "12abc" must not pass as 12; both give the
    // fallback.
    EXPECT_EQ(fields::big_whole(saved, "seed_negative", 5), 5u);
    EXPECT_EQ(fields::big_whole(saved, "seed_words", 5), 5u);
    EXPECT_EQ(fields::big_whole(saved, "seed_number", 5), 5u) << "seeds are kept as text only";
    EXPECT_DOUBLE_EQ(fields::seconds(saved, "seconds"), 7.5);
    EXPECT_EQ(fields::text(saved, "seconds", "none"), "none");
}
