/*
 * Checks that seconds since the epoch are written as local time in the zone TZ names, that unknown
 * pattern parts are copied, and that times out of range give nothing. TZ belongs to the whole
 * process, so each test holds a ZoneGuard while it formats, and the old zone returns when the
 * guard goes.
 */
#include "engine/io/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// Sets TZ for one test and puts the old value back. POSIX zone strings need no zone files.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        // Copied at once, because the pointer from getenv may not survive the setenv that follows.
        if (const char* old = std::getenv("TZ")) old_ = old;
        set(zone);
    }
    ~ZoneGuard() { set(old_ ? old_->c_str() : nullptr); }
    void set(const char* zone) {
        if (zone)
            ::setenv("TZ", zone, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all, in which case the destructor unsets it again.
    std::optional<std::string> old_;
};

TEST(LocalTimeTest, WritesTheTimeInTheZoneTzNames) {
    struct Case {
        const char* zone;
        std::int64_t unix_sec;
        const char* expected;
    };
    // POSIX zone strings count west as positive, so IST-5:30 is ahead of UTC and second 0 reads
    // 05:30. The last field is the day of the year: 29 February is 31 + 29 = 060.
    const Case cases[] = {
        {"UTC0", 0, "1970-01-01T00:00:00 +0000 001"},
        {"UTC0", -1, "1969-12-31T23:59:59 +0000 365"},
        {"IST-5:30", 0, "1970-01-01T05:30:00 +0530 001"},
        {"BRT3", 0, "1969-12-31T21:00:00 -0300 365"},
        {"UTC0", 1709251199, "2024-02-29T23:59:59 +0000 060"},
        // Summer and winter in a zone with daylight saving.
        {"EST5EDT,M3.2.0,M11.1.0", 1782907200, "2026-07-01T08:00:00 -0400 182"},
        {"EST5EDT,M3.2.0,M11.1.0", 1768478400, "2026-01-15T07:00:00 -0500 015"},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        EXPECT_EQ(format_local_time(c.unix_sec, "%Y-%m-%dT%H:%M:%S %z %j"), std::optional<std::string>(c.expected))
            << c.zone << " at " << c.unix_sec;
    }
    ZoneGuard zone("IST-5:30");
    EXPECT_EQ(local_iso_time(0), "1970-01-01T05:30:00");
    zone.set("UTC0");
    EXPECT_EQ(local_iso_time(0), "1970-01-01T00:00:00") << "a zone changed while running is noticed";
}

TEST(LocalTimeTest, PatternsCopyWhatTheyDoNotKnowAndOutOfRangeTimesGiveNothing) {
    ZoneGuard zone("UTC0");
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"", ""},
        {"dev_shot_%Y-%m-%dT%H-%M-%S.png", "dev_shot_2026-07-01T12-00-00.png"},
        {"%y/%d", "26/01"},
        {"100%% of %s%n%q", "100% of %s%n%q"},
        {"trailing %", "trailing %"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_local_time(1782907200, c.pattern), c.expected) << c.pattern;
    // A year in the hundreds of billions does not fit the int that struct tm keeps it in.
    EXPECT_EQ(format_local_time(std::numeric_limits<std::int64_t>::max(), "%Y"), std::nullopt);
    EXPECT_EQ(format_local_time(std::numeric_limits<std::int64_t>::min(), "%Y"), std::nullopt);
}

}  // namespace
}  // namespace engine
