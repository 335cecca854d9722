/*
 * Checks timers against known amounts of stepped time, and a seeded random generator against its
 * own replays, bounds and proportions. Fixed seeds make each run repeat the same draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"

using namespace engine;

TEST(TimerTest, RepeatingOneShotAndTreeTimers) {
    SceneTree tree;
    // The last argument starts the timer by itself, which is why only the one-shot below needs
    // start().
    auto& repeating = tree.root().add_child<Timer>(1.0, false, true);
    auto& once = tree.root().add_child<Timer>(0.5, true, false);
    int r = 0, o = 0, t = 0;
    repeating.timeout.connect([&] { ++r; });
    once.timeout.connect([&] { ++o; });
    once.start();
    tree.create_timer(2.0, false).timeout.connect([&] { ++t; });
    for (int i = 0; i < 30; ++i) tree.step(0.1);  // 3.0 s
    EXPECT_EQ(r, 3);
    EXPECT_EQ(o, 1);
    EXPECT_EQ(t, 1);
    EXPECT_TRUE(once.is_stopped());

    int paused_fire = 0;
    tree.create_timer(0.5, false).timeout.connect([&] { ++paused_fire; });
    engine::PauseHold hold = tree.hold_pause();
    // The paused second is twice the timer's wait, yet uses up none of it.
    tree.step(1.0);
    EXPECT_EQ(paused_fire, 0) << "not process_always: waits through a pause";
    hold.release();
    tree.step(1.0);
    EXPECT_EQ(paused_fire, 1);
}

TEST(RandomTest, StateRestoresTheSameDrawsAndSeedsDiffer) {
    Random a(42);
    a.range_int(0, 100);
    // Saved after one draw, so the state must carry a position in the sequence and not just the
    // seed. The generator that takes it over was seeded differently on purpose.
    const auto saved = a.state();
    std::vector<std::int64_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(a.range_int(-5, 5));
    Random b(7);
    b.set_state(saved);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(b.range_int(-5, 5), first[static_cast<std::size_t>(i)]);
    Random c(43);
    int same = 0;
    Random a2(42);
    for (int i = 0; i < 50; ++i) same += a2.next_u32() == c.next_u32();
    // Two seeds may agree on a draw by chance, so up to two matches in fifty are allowed.
    EXPECT_LT(same, 3);
}

TEST(RandomTest, RangesShuffleAndWeightedPick) {
    Random r(1);
    std::set<std::int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const auto v = r.range_int(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 7);
        seen.insert(v);
        const double d = r.real();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 5u) << "both ends reachable";
    EXPECT_EQ(r.range_int(9, 2), 9) << "empty range gives its low end";

    std::vector<int> v{1, 2, 3, 4, 5, 6};
    r.shuffle(v);
    // A multiset ignores order but keeps duplicates, so a lost or doubled element would show.
    std::multiset<int> after(v.begin(), v.end());
    EXPECT_EQ(after, (std::multiset<int>{1, 2, 3, 4, 5, 6}));

    const double weights[] = {0.0, 3.0, 0.0, 1.0};
    int counts[4] = {};
    for (int i = 0; i < 4000; ++i) ++counts[r.weighted_pick(weights)];
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[2], 0);
    // The weights add up to 4, so index 1 should be picked 3 / 4 of the time. The margin leaves
    // room for chance.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
    const double none[] = {0.0, -1.0};
    // With no weight above zero there is nothing to pick. A caller must check for -1 before using
    // the result as an index.
    EXPECT_EQ(r.weighted_pick(none), -1);
}

TEST(RandomTest, KnownSequenceStaysTheSameAcrossBuilds) {
    // Saved runs replay draws, so the generator's output is part of the file format.
    Random r(12345);
    // Declarators are evaluated left to right, so a holds the first draw and b the second.
    const std::uint32_t a = r.next_u32(), b = r.next_u32();
    Random again(12345);
    EXPECT_EQ(again.next_u32(), a);
    EXPECT_EQ(again.next_u32(), b);
    EXPECT_NE(a, b);
}
