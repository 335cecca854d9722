// What the camp's Maelstrom panel says: the depth line or the saved descent's with the lives a
// restarted wave costs, the buttons' words, an outdated descent dropped, the abandon button's two
// presses, and the tide's lines with the days it has left at fixed clocks.
#include "game/maelstrom/rift_zone_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

using game::RiftRunSave;
namespace rift_zone = game::rift_zone;
namespace rift_tide = game::rift_tide;

// Each row goes through descent_lines and has its whole best line compared, so separators, plurals
// and the order of the parts are pinned too.
TEST(RiftZoneLinesTest, TheBestLineForEachSavedDescentAndRecord) {
    struct Case {
        const char* what;
        RiftRunSave::Saved saved;
        int best;
        int legacy;
        bool ended;
        std::string line;
    };
    // An empty object stands for no saved descent; the loop takes the expected button words and
    // the abandon button from saved.empty().
    const RiftRunSave::Saved none = RiftRunSave::Saved::object();
    // The stored wave is one behind the wave shown, so 12 reads as wave 13. A wave already started
    // costs a life, 9 becoming 8, but 1 stays 1. Negative values are raised to wave 1 and 1 life.
    // The rebalance notice replaces both records.
    const std::vector<Case> cases = {
        {"nothing yet", none, 0, 0, false, "No descent yet"},
        {"a record and an older one", none, 37, 52, false,
         "Deepest descent: wave 37  \u00b7  before the rebalance: wave 52"},
        {"only an older record", none, 0, 52, false, "No descent yet  \u00b7  before the rebalance: wave 52"},
        {"a descent ended by the rebalance", none, 37, 52, true, "Your saved descent ended with the rebalance"},
        {"saved after wave 12", {{"wave", 12}, {"lives", 9}}, 0, 0, false, "Saved descent: wave 13  \u00b7  9 lives"},
        {"saved as wave 13 began",
         {{"wave", 12}, {"lives", 9}, {"wave_started", true}},
         0,
         0,
         false,
         "Saved descent: wave 13 restarts  \u00b7  8 lives"},
        {"one life as a wave began",
         {{"wave", 12}, {"lives", 1}, {"wave_started", true}},
         20,
         0,
         false,
         "Saved descent: wave 13 restarts  \u00b7  1 life  \u00b7  deepest 20"},
        {"nonsense lives", {{"wave", -4}, {"lives", -3}}, 0, 0, false, "Saved descent: wave 1  \u00b7  1 life"},
    };
    for (const Case& c : cases) {
        // A failed EXPECT does not stop the loop, so the trace tells which row it came from.
        SCOPED_TRACE(c.what);
        const rift_zone::DescentLines lines = rift_zone::descent_lines(c.saved, c.best, c.legacy, c.ended);
        EXPECT_EQ(lines.best, c.line);
        EXPECT_EQ(lines.abandon_shown, !c.saved.empty());
        EXPECT_EQ(lines.enter, c.saved.empty() ? "ENTER THE RIFT" : "CONTINUE DESCENT");
        EXPECT_EQ(lines.enter_tooltip, c.saved.empty() ? "Endless waves. See how deep you can go."
                                                       : "Pick up the saved descent where you left it.");
    }
    EXPECT_NE(rift_zone::blurb().find("whatever its difficulty: 6 lives and 300 Rift Shards."), std::string::npos);
}

// One descent object serves the whole test, because the last check relies on the notice raised by
// its first refresh.
TEST(RiftZoneLinesTest, AnOutdatedDescentIsDroppedAndAbandonTakesTwoPresses) {
    test_support::TempDir dir;
    const auto file = dir.path() / "rift_run.json";
    // The temporary stream closes at the end of the statement, so the JSON is on disk before
    // refresh reads it.
    std::ofstream(file) << R"({"wave": 12, "lives": 9, "version": 2})";
    rift_zone::RiftZoneDescent descent(RiftRunSave(engine::UserDir(dir.path()), {}, true));
    EXPECT_EQ(descent.refresh(37, 0).best, "Your saved descent ended with the rebalance");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(descent.descent_ended());

    // Version 3 is accepted where 2 was dropped, and a valid save takes the line back from the
    // notice.
    std::ofstream(file) << R"({"wave": 12, "lives": 9, "version": 3})";
    EXPECT_EQ(descent.refresh(37, 0).best, "Saved descent: wave 13  \u00b7  9 lives  \u00b7  deepest 37");
    EXPECT_EQ(descent.abandon_text(), "Abandon and start fresh");
    // False means the press only armed the button; the press that deletes the file returns true.
    EXPECT_FALSE(descent.press_abandon());
    EXPECT_EQ(descent.abandon_text(), "Press again to abandon it");
    descent.disarm();
    EXPECT_EQ(descent.abandon_text(), "Abandon and start fresh") << "the focus left between the presses";
    // After disarm this counts as a first press again, so the file outlives it.
    EXPECT_FALSE(descent.press_abandon());
    EXPECT_TRUE(descent.press_abandon());
    EXPECT_FALSE(std::filesystem::exists(file));
    const rift_zone::DescentLines after = descent.refresh(37, 0);
    EXPECT_EQ(after.enter, "ENTER THE RIFT");
    EXPECT_FALSE(after.abandon_shown);
    EXPECT_EQ(after.best, "Your saved descent ended with the rebalance") << "the notice stays with the panel";
}

TEST(RiftZoneLinesTest, TheTideLinesAndTheDaysLeft) {
    rift_tide::Calendar calendar(1'700'000'000);
    // The time is captured by value because the calendar keeps the clock after this call returns.
    const auto at = [&calendar](double unix_sec) { calendar.set_clock([unix_sec] { return unix_sec; }); };
    const double end = static_cast<double>(calendar.ends_at(1));
    // Under a day remains, which reads as LAST DAY rather than a count.
    at(end - 3600.0);
    ASSERT_EQ(calendar.current_number(), 1);
    rift_zone::TideLines lines = rift_zone::tide_lines(calendar);
    ASSERT_TRUE(lines.shown);
    EXPECT_EQ(lines.tide, "TIDE I  \u00b7  THE TIDE OF ASH  \u00b7  LAST DAY");
    EXPECT_EQ(lines.omen, rift_tide::tide(1).omen + ": " + rift_tide::tide(1).omen_text);
    EXPECT_EQ(lines.tide_color, rift_tide::accent_color(rift_tide::tide(1).accent, rift_zone::NO_ACCENT));
    // Ten seconds short of twelve days remain, and the part day is rounded up to 12.
    at(end - 12 * 86400.0 + 10.0);
    EXPECT_EQ(rift_zone::tide_lines(calendar).tide, "TIDE I  \u00b7  THE TIDE OF ASH  \u00b7  12 DAYS LEFT");
    // Forcing wins over the clock, which still stands inside tide one.
    calendar.set_forced(2);
    EXPECT_EQ(rift_zone::tide_lines(calendar).tide, "TIDE II  \u00b7  THE HOARFROST TIDE")
        << "a forced tide has no days";
    // A start of 0 alone would not hide the lines, since a forced tide shows even on such a
    // calendar.
    calendar.set_forced(-1);
    calendar.set_start(0);
    EXPECT_FALSE(rift_zone::tide_lines(calendar).shown) << "tides off";
}
