/*
 * Checks how a tide calendar turns a time into a tide number, counted from 1 at its start, with 0
 * for no tide. Time comes from an injected clock or the system, and a forced number overrides the
 * current tide but not the calendar's own.
 */
#include "game/data/rift_tide_calendar.h"

#include <gtest/gtest.h>

#include <cmath>

using game::rift_tide::Calendar;

TEST(RiftTideCalendarTest, OffByDefault) {
    const Calendar calendar;
    EXPECT_EQ(calendar.start(), game::rift_tide::FIRST_TIDE_UNIX);
    EXPECT_EQ(calendar.current_number(), 0);
    EXPECT_EQ(calendar.calendar_number(), 0);
    // A time far past the default start still gives no tide, so the default itself keeps tides
    // off.
    EXPECT_EQ(calendar.number_at(4.0e9), 0);
    EXPECT_EQ(Calendar(-5).number_at(4.0e9), 0) << "a start of 0 or less keeps tides off";
}

TEST(RiftTideCalendarTest, Boundaries) {
    const std::int64_t S = 1'700'000'000;
    const Calendar calendar(S);
    struct Case {
        double at;
        int tide;
    };
    // A tide lasts 3,628,800 seconds, which is 42 days. Its end belongs to the next tide, so ten
    // full lengths after the start is tide 11. NaN gives no tide, and a huge time stops at a
    // ceiling instead of overflowing the int.
    const Case cases[] = {{S - 1.0, 0},         {S, 1},
                          {S + 3'628'799.0, 1}, {S + 3'628'799.5, 1},
                          {S + 3'628'800.0, 2}, {S + 10.0 * 3'628'800.0, 11},
                          {std::nan(""), 0},    {1.0e30, 2'000'000'001}};
    for (const auto& c : cases) EXPECT_EQ(calendar.number_at(c.at), c.tide) << std::fixed << c.at;
    EXPECT_EQ(calendar.ends_at(1), S + 3'628'800);
    // Tide 0 has no start of its own and answers with that of tide 1.
    EXPECT_EQ(calendar.starts_at(0), calendar.starts_at(1));
    EXPECT_EQ(calendar.starts_at(3), S + 2 * 3'628'800);
}

TEST(RiftTideCalendarTest, ForcedTideAndClockFallback) {
    const std::int64_t S = 1'000'000;
    double clock_value = S + 5.0;
    Calendar calendar(S);
    // The lambda captures by reference, so assigning clock_value later changes what the calendar
    // reads.
    calendar.set_clock([&] { return clock_value; });
    EXPECT_EQ(calendar.current_number(), 1);
    calendar.set_forced(0);
    EXPECT_EQ(calendar.current_number(), 0) << "forced 0 is no tide while the calendar runs";
    EXPECT_EQ(calendar.calendar_number(), 1) << "the calendar ignores forcing";
    calendar.set_forced(5);
    EXPECT_EQ(calendar.current_number(), 5);
    EXPECT_EQ(calendar.calendar_number(), 1);
    calendar.set_forced(-7);
    EXPECT_EQ(calendar.forced(), -1) << "anything below -1 follows the calendar";

    // A source that answers 0 (Steam unreachable) or nonsense falls back to the system time.
    for (double bad : {0.0, -5.0, std::nan("")}) {
        clock_value = bad;
        EXPECT_GT(calendar.now(), 1.6e9) << bad;
    }
}

TEST(RiftTideCalendarTest, CalendarsAreIndependent) {
    Calendar forced(1'000'000);
    forced.set_forced(3);
    const Calendar other(1'000'000);
    EXPECT_EQ(forced.current_number(), 3);
    // With no clock set, this one reads the system time, which is hundreds of tides past its
    // start.
    EXPECT_NE(other.current_number(), 3) << "forcing one calendar leaves every other alone";
}
