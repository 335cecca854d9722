/*
 * Checks the picks a randomizer hands out, without playing them: which take, at what pitch and
 * with what volume offset. Each test draws hundreds of picks, holding every one to its limits and
 * the whole run to using its range. Fixed seeds make the draws repeatable, so a range check does
 * not pass one day and fail the next.
 */
#include "engine/audio/audio_stream_randomizer.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

namespace {

// The takes are short silence, since only the choice among them is tested.
AudioStreamRandomizer with_takes(int n, AudioStreamRandomizer::Order order, std::uint64_t seed = 7) {
    AudioStreamRandomizer r(order, seed);
    for (int i = 0; i < n; ++i) r.add_take(AudioStream::from_pcm(std::vector<float>(200, 0.0f), 48000, "take"));
    return r;
}

}  // namespace

TEST(AudioStreamRandomizerTest, TakesComeInTurnWithPitchesWithinTheRange) {
    struct Case {
        double p;
        double lo, hi;
    };
    // The range is symmetric as a ratio: 2.0 allows 0.5 to 2.0. A value below 1 counts as 1, so
    // 0.5 gives no variation.
    const Case cases[] = {{1.05, 1.0 / 1.05, 1.05}, {2.0, 0.5, 2.0}, {1.0, 1.0, 1.0}, {0.5, 1.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p);
        auto r = with_takes(3, AudioStreamRandomizer::Order::InTurn);
        r.set_random_pitch(c.p);
        // Both start outside every range, so the first pick replaces them.
        double lowest = 10.0, highest = 0.0;
        for (int i = 0; i < 600; ++i) {
            const auto pick = r.next();
            ASSERT_EQ(pick.take, i % 3);
            ASSERT_EQ(pick.stream, &r.take(i % 3));
            EXPECT_GE(pick.pitch_scale, c.lo - 1e-12);
            EXPECT_LE(pick.pitch_scale, c.hi + 1e-12);
            EXPECT_DOUBLE_EQ(pick.volume_offset_db, 0.0);
            lowest = std::min(lowest, pick.pitch_scale);
            highest = std::max(highest, pick.pitch_scale);
        }
        // The whole range is used, on both sides of the recorded pitch.
        EXPECT_NEAR(lowest, c.lo, (c.hi - c.lo) * 0.05 + 1e-12);
        EXPECT_NEAR(highest, c.hi, (c.hi - c.lo) * 0.05 + 1e-12);
    }
}

TEST(AudioStreamRandomizerTest, RandomOrderNeverRepeatsATakeAtOnceAndIsSeeded) {
    auto r = with_takes(3, AudioStreamRandomizer::Order::RandomNoRepeat, 42);
    auto again = with_takes(3, AudioStreamRandomizer::Order::RandomNoRepeat, 42);
    std::set<int> seen;
    // No take has index -1, so the first pick is unrestricted.
    int last = -1;
    for (int i = 0; i < 300; ++i) {
        const int take = r.next().take;
        ASSERT_NE(take, last);
        // Both randomizers draw once per turn; an extra draw on one would put them out of step.
        ASSERT_EQ(take, again.next().take) << "the same seed gives the same order";
        seen.insert(take);
        last = take;
    }
    EXPECT_EQ(seen.size(), 3u);

    auto one = with_takes(1, AudioStreamRandomizer::Order::RandomNoRepeat);
    EXPECT_EQ(one.next().take, 0);
    EXPECT_EQ(one.next().take, 0) << "a single take still plays";
    AudioStreamRandomizer none;
    // With no takes, the pick carries a null stream that callers must check for.
    EXPECT_EQ(none.next().stream, nullptr);
}

TEST(AudioStreamRandomizerTest, VolumeOffsetOnlyLowers) {
    auto r = with_takes(2, AudioStreamRandomizer::Order::InTurn);
    r.set_random_volume_offset_db(3.0);
    double lowest = 0.0;
    for (int i = 0; i < 300; ++i) {
        const double db = r.next().volume_offset_db;
        EXPECT_LE(db, 0.0);
        EXPECT_GE(db, -3.0);
        lowest = std::min(lowest, db);
    }
    // Reaching the lowest sixth of the range shows that the offset really varies.
    EXPECT_LT(lowest, -2.5);
}
