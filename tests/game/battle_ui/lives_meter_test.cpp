/*
 * Checks a row-or-counter display of lives through its two inputs: setup(), which sets maximum and
 * count quietly, and set_lives(), which starts bursts, a flash and a jolt when the count falls.
 * Both clamp what they are given. The effects run down as step() passes time, and a new setup()
 * cancels them at once.
 */
#include "game/battle_ui/lives_meter.h"

#include <gtest/gtest.h>

#include "game/battle_ui/support/hud_fixture.h"
#include "game/kit/ui_settings.h"

using game::battle_ui::LivesMeter;

namespace {

class LivesMeterTest : public hud_test::HudFixture {
protected:
    // Returns the meter without calling setup(), so each test picks its own maximum and one can
    // look at the state before it.
    LivesMeter& meter() {
        auto m = std::make_unique<LivesMeter>();
        m->settings = &settings;
        m->show_background = false;
        return add(std::move(m));
    }
    // Adds each comparison as 0 or 1; a slot at 0 has no burst running.
    static int bursting(const LivesMeter& m) {
        int n = 0;
        for (double b : m.bursts()) n += b > 0.0;
        return n;
    }
    // The meter gets this object's address, so a test can turn motion off through it.
    game::MemoryUiSettings settings;
};

TEST_F(LivesMeterTest, SetLivesBeforeSetupIsIgnored) {
    LivesMeter& m = meter();
    // Neither a valid nor a negative count gets through before setup(); the meter keeps showing 10
    // and has no burst slots yet.
    m.set_lives(3);
    m.set_lives(-4);
    step();
    EXPECT_EQ(m.lives(), 10);
    EXPECT_TRUE(m.bursts().empty());
    EXPECT_EQ(m.flash(), 0.0);
    m.setup(10, 10);
    m.set_lives(9);
    EXPECT_EQ(m.lives(), 9);
    EXPECT_EQ(bursting(m), 1);
}

TEST_F(LivesMeterTest, SetupAndSetLivesClamp) {
    LivesMeter& m = meter();
    struct Case {
        int max_in, lives_in, max_out, lives_out;
    };
    // The maximum is raised to at least 1 first, then the lives are held between 0 and that
    // maximum: (0, 5) becomes 1 of 1, and (-3, -3) becomes 0 of 1.
    for (const Case c :
         {Case{10, 10, 10, 10}, Case{0, 5, 1, 1}, Case{-3, -3, 1, 0}, Case{6, 9, 6, 6}, Case{12, -1, 12, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.max_in << "/" << c.lives_in);
        m.setup(c.max_in, c.lives_in);
        EXPECT_EQ(m.max_lives(), c.max_out);
        EXPECT_EQ(m.lives(), c.lives_out);
        EXPECT_EQ(bursting(m), 0) << "setup plays no effect";
    }
    m.setup(10, 5);
    m.set_lives(40);
    EXPECT_EQ(m.lives(), 10);
    EXPECT_EQ(bursting(m), 0) << "a gain is simply shown";
    // Clamped to 0, so the loss is ten lives and ten slots burst, not twelve.
    m.set_lives(-2);
    EXPECT_EQ(m.lives(), 0);
    EXPECT_EQ(bursting(m), 10);
}

TEST_F(LivesMeterTest, LosingTwoOfTenBurstsTheLastTwoSlotsAndJolts) {
    LivesMeter& m = meter();
    m.setup(10, 10);
    EXPECT_DOUBLE_EQ(m.size().x, 398.0);
    // Slots count from 0, so going from 10 to 8 empties slots 8 and 9.
    m.set_lives(8);
    ASSERT_EQ(m.bursts().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(m.bursts()[i] > 0, i >= 8) << i;
    EXPECT_DOUBLE_EQ(m.jolt_left(), LivesMeter::JOLT_TIME);
    EXPECT_DOUBLE_EQ(m.flash(), 1.0);
    m.set_lives(8);
    EXPECT_DOUBLE_EQ(m.jolt_left(), LivesMeter::JOLT_TIME) << "an equal count does nothing";
    // Half of a burst's 0.5 s is over, and 0.15 s of a 0.4 s jolt remains.
    step(0.25);
    EXPECT_NEAR(m.bursts()[9], 0.5, 1e-9);
    EXPECT_NEAR(m.jolt_left(), 0.15, 1e-9);
    step(0.26);
    EXPECT_EQ(bursting(m), 0);
    EXPECT_EQ(m.flash(), 0.0);
}

TEST_F(LivesMeterTest, GainingLivesThroughSetupClearsBurstsInProgress) {
    LivesMeter& m = meter();
    m.setup(10, 10);
    // Starts three bursts, which the setup() below must wipe even though it raises the count from
    // 7 to 12.
    m.set_lives(7);
    m.setup(15, 12);
    EXPECT_EQ(bursting(m), 0);
    EXPECT_EQ(m.jolt_left(), 0.0);
    EXPECT_EQ(m.flash(), 0.0);
}

TEST_F(LivesMeterTest, ThirteenOrMoreLivesShowOneHeartAndACount) {
    LivesMeter& m = meter();
    m.setup(12, 12);
    EXPECT_EQ(m.form(), LivesMeter::Form::Row);
    m.setup(13, 13);
    EXPECT_EQ(m.form(), LivesMeter::Form::Counter);
    const double width = m.size().x;
    EXPECT_LT(width, LivesMeter::row_width(13));
    // Twelve would fit a row, but the maximum is still 13.
    m.set_lives(12);
    EXPECT_DOUBLE_EQ(m.size().x, width) << "measured on the maximum, so the width stays";
    EXPECT_DOUBLE_EQ(m.flash(), 1.0);
    EXPECT_GT(m.jolt_left(), 0.0);
    EXPECT_EQ(m.bursts()[0], 0.0) << "the one heart bursts only with the last life";
    m.set_lives(0);
    EXPECT_GT(m.bursts()[0], 0.0);
}

TEST_F(LivesMeterTest, WithoutMotionNothingShakesButTheEffectsStillFade) {
    settings.motion = false;
    LivesMeter& m = meter();
    m.setup(10, 10);
    m.set_lives(9);
    step(0.5);
    EXPECT_EQ(m.jolt_left(), 0.0);
    EXPECT_EQ(bursting(m), 0);
    EXPECT_EQ(m.flash(), 0.0);
}

}  // namespace
