/*
 * Pins the prices, wave plans and growth curves of the endless rift to worked numbers, so a
 * changed constant or rounding rule shows up as a failed expectation. The tests call free
 * functions with plain values and leave no state behind, so they can run in any order. The figures
 * depend on each other: plot value feeds wave income, income is split into a plan's rewards, and
 * field capacity and load feed the boss health.
 */
#include "game/data/balance_rift.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

using namespace game::balance;

namespace {

class BalanceRiftTest : public testing::Test {};

}  // namespace

TEST_F(BalanceRiftTest, StartingLivesAndBossSpeedComeFromTheMaelstromPreset) {
    EXPECT_EQ(rift_starting_lives(), 6);
    // The boss health tests below pass this 80.5 in by hand, so a change here has to be carried
    // over to them.
    EXPECT_DOUBLE_EQ(boss_speed(RIFT_LEVEL, RIFT_PRESET), 80.5);
}

// Waves below 1 are priced as wave 1, halves round away from zero, and a multiplier of zero or
// less still costs 1, so no boon is free or pays the player.
TEST_F(BalanceRiftTest, BoonPrices) {
    const struct {
        const char* rarity;
        int wave;
        double mult;
        int price;
    } cases[] = {
        {"common", 24, 1.0, 1365},
        {"rare", 24, 1.0, 2905},
        {"epic", 24, 1.0, 5810},
        {"common", 1, 1.0, 244},  // 243.75
        {"common", 0, 1.0, 244},
        {"common", -7, 1.0, 244},
        {"legendary", 24, 1.0, 1365},  // unknown rarity costs as a common one
        {"", 1, 1.0, 244},
        {"rare", 24, 0.5, 1453},  // 1452.5
        {"epic", 1, 0.0, 1},
        {"epic", 1, -2.0, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rift_boon_price(c.rarity, c.wave, c.mult), c.price)
            << c.rarity << " wave " << c.wave << " x" << c.mult;
}

// The first reroll costs a quarter of the common boon price and each further one doubles it, with
// rounding done last. For wave 24, 1365 / 4 = 341.25 gives 341 and 682.5 gives 683, while doubling
// the rounded 341 would give 682. A negative reroll count is taken as 0.
TEST_F(BalanceRiftTest, RerollPricesDoubleFromTheWholeCommonPrice) {
    const struct {
        int wave, rerolls, price;
    } cases[] = {
        {24, 0, 341}, {24, 1, 683}, {24, 2, 1365}, {24, 3, 2730},  // 341.25 and 682.5 made whole
        {1, 0, 61},   {1, 1, 122},  {1, 2, 244},   {1, 3, 488},   {1, -4, 61},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rift_reroll_price(c.wave, c.rerolls), c.price) << "wave " << c.wave << " reroll " << c.rerolls;
}

TEST_F(BalanceRiftTest, RunawayPricesSaturateInsteadOfOverflowing) {
    EXPECT_EQ(rift_reroll_price(24, 40), INT_MAX);
    // Two to the power of 5000 is beyond a double as well as an int, so this case covers an
    // infinite intermediate, not just a large one.
    EXPECT_EQ(rift_reroll_price(24, 5000), INT_MAX);
    EXPECT_EQ(rift_boon_price("epic", INT_MAX), INT_MAX);
    EXPECT_EQ(rift_cache_value(INT_MAX), INT_MAX);
    EXPECT_EQ(rift_wisp_value(INT_MAX), INT_MAX);
}

// The listed values rise by 12 per wave for the cache and by 25 for the wisp: wave 24 gives 52 +
// 23 x 12 = 328 and 175 + 23 x 25 = 750. Wave 0 counts as wave 1.
TEST_F(BalanceRiftTest, CacheAndWispValues) {
    const struct { int wave, cache, wisp; } cases[] = {{0, 52, 175}, {1, 52, 175}, {2, 64, 200}, {24, 328, 750}};
    for (const auto& c : cases) {
        EXPECT_EQ(rift_cache_value(c.wave), c.cache) << "wave " << c.wave;
        EXPECT_EQ(rift_wisp_value(c.wave), c.wisp) << "wave " << c.wave;
    }
}

// Cycles are five waves long and start at 6, 11, 16 and so on. The first cycle reports 0 instead
// of 1, and so does a negative wave.
TEST_F(BalanceRiftTest, MutationCycleStarts) {
    const struct {
        int wave, start;
    } cases[] = {
        {-1, 0}, {1, 0}, {5, 0}, {6, 6}, {10, 6}, {11, 11}, {15, 11}, {30, 26}, {31, 31}, {35, 31}, {36, 36},
    };
    for (const auto& c : cases) EXPECT_EQ(rift_mutation_cycle_start(c.wave), c.start) << "wave " << c.wave;
}

// Multiples of 5 are tanks, the remaining multiples of 3 are swarms, and wave 14 is the only rush
// among these twenty. Wave 15 fits both tank and swarm, so the order of the checks matters.
TEST_F(BalanceRiftTest, ArchetypesOfTheFirstTwentyWaves) {
    const std::vector<std::string_view> kinds = {
        "normal", "normal", "swarm",  "normal", "tank", "swarm",  "normal", "normal", "swarm",  "tank",
        "normal", "swarm",  "normal", "rush",   "tank", "normal", "normal", "swarm",  "normal", "tank",
    };
    for (int w = 1; w <= 20; ++w) EXPECT_EQ(rift_archetype(w), kinds[w - 1]) << "wave " << w;
    EXPECT_EQ(rift_archetype(30), "tank") << "tank wins over swarm";
    EXPECT_EQ(rift_archetype(2), "normal") << "no rush before wave 6";
}

TEST_F(BalanceRiftTest, WorkedPlans) {
    // 12 plots, 300 shards, a 2200 px road.
    const struct {
        int wave, count;
        double hp, speed, interval;
        int reward;
        const char* kind;
    } cases[] = {
        {1, 25, 353, 138, 1.20, 39, "normal"},
        {5, 14, 3155, 120, 2.20, 70, "tank"},
        {12, 60, 2232, 147, 0.50, 16, "swarm"},  // the 0.5 s floor raised its spacing from 0.47 s
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("wave " + std::to_string(c.wave));
        // The 6.0 is the starting purse counted in wave 1 plot values: 6 x 50 = 300 shards.
        const WavePlan plan = rift_wave_plan(c.wave, 12, 6.0, 2200.0);
        EXPECT_EQ(plan.count, c.count);
        EXPECT_EQ(plan.hp, c.hp);
        EXPECT_EQ(plan.speed, c.speed);
        EXPECT_NEAR(plan.spawn_interval, c.interval, 1e-9);
        // The reward is the wave's income shared among its enemies and rounded: 975 / 25 = 39, 975
        // / 14 = 69.6 gives 70, and 975 / 60 = 16.25 gives 16.
        EXPECT_EQ(plan.reward, c.reward);
        EXPECT_EQ(plan.archetype, c.kind);
        EXPECT_DOUBLE_EQ(plan.load, rift_load(c.wave));
    }
}

TEST_F(BalanceRiftTest, HealthFollowsTheSnappedInterval) {
    // Wave 12's spacing is lifted to the 0.5 s floor; its health is the pressure over that spacing.
    const WavePlan plan = rift_wave_plan(12, 12, 6.0);
    EXPECT_EQ(plan.hp, std::round(plan.pressure * 0.5));
    // Wave 1 is spaced 1.2 s, a multiple of the step already.
    const WavePlan first = rift_wave_plan(1, 12, 6.0);
    EXPECT_EQ(first.hp, std::round(first.pressure * 1.2));
}

TEST_F(BalanceRiftTest, ZeroPlotsGiveTheFloorsWithoutDividingByZero) {
    for (int w : {1, 5, 12, 13, 40}) {
        SCOPED_TRACE(w);
        const WavePlan plan = rift_wave_plan(w, 0, 0.0);
        EXPECT_EQ(plan.hp, 1.0);
        EXPECT_EQ(plan.reward, 1);
        EXPECT_EQ(plan.pressure, 0.0);
        EXPECT_TRUE(std::isfinite(plan.required_dps));
    }
    // Boss health has its own floor of 50, reached with no field at all or with a boss too fast to
    // be shot at for long.
    EXPECT_EQ(rift_boss_health(10, 0, 0.0, 80.5), 50.0);
    EXPECT_EQ(rift_boss_health(10, 12, 6.0, 1e12), 50.0);
}

TEST_F(BalanceRiftTest, EveryEndlessPlanKeepsItsBounds) {
    for (int w = 1; w <= 200; ++w) {
        SCOPED_TRACE(w);
        const WavePlan plan = rift_wave_plan(w, 12, 6.0);
        EXPECT_GE(plan.spawn_interval, RIFT_WAVE_SECONDS / RIFT_COUNT_MAX - 1e-9);
        // Compared as a count of steps with a tolerance, since decimal fractions such as 0.05 have
        // no exact binary form.
        const double steps = plan.spawn_interval / SPAWN_INTERVAL_STEP;
        EXPECT_NEAR(steps, std::round(steps), 1e-9);
        EXPECT_GE(plan.count, COUNT_MIN);
        EXPECT_LE(plan.count, RIFT_COUNT_MAX);
        EXPECT_GE(plan.hp, 1.0);
        EXPECT_EQ(plan.hp, std::floor(plan.hp));
        EXPECT_GE(plan.reward, 1);
        EXPECT_EQ(plan.archetype, rift_archetype(w));
    }
}

// The ramp runs over the twelve steps from wave 1 to wave 13 and then stays at 1. Income changes
// its rule at that point: 0.06 x 12 x 1000 = 720 on wave 13.
TEST_F(BalanceRiftTest, FieldRampAndIncome) {
    EXPECT_EQ(rift_progress(1), 0.0);
    EXPECT_EQ(rift_progress(13), 1.0);
    EXPECT_EQ(rift_progress(99), 1.0);
    EXPECT_DOUBLE_EQ(rift_plot_value(1), 50.0);
    EXPECT_DOUBLE_EQ(rift_plot_value(13), 1000.0);
    EXPECT_DOUBLE_EQ(rift_plot_dps(13), 21.7);
    // 12 plots, 300 shards: (12000 - 300) / 12 per wave through the ramp, then 6 % of the field.
    EXPECT_DOUBLE_EQ(rift_wave_income(12, 12, 6.0), 975.0);
    EXPECT_DOUBLE_EQ(rift_wave_income(13, 12, 6.0), 720.0);
    // Wave 1: six towers' worth of shards on twelve plots.
    EXPECT_NEAR(rift_capacity(1, 12, 6.0), 0.7 * 6 * 4.0 * 2.0, 1e-9);
    EXPECT_NEAR(rift_capacity(13, 12, 6.0), 0.7 * 12 * 21.7 * 2.0, 1e-9);
}

// The uncapped values fit a rise of 0.8625 per wave: 138 + 93 x 0.8625 = 218.2125 on wave 94. One
// more step would give 219.075, so the cap of 218.5 takes over.
TEST_F(BalanceRiftTest, BaseSpeedCapsFromWave95) {
    const struct {
        int wave;
        double speed;
    } cases[] = {{0, 138.0}, {1, 138.0}, {94, 218.2125}, {95, 218.5}, {500, 218.5}};
    for (const auto& c : cases) EXPECT_NEAR(rift_base_speed(c.wave), c.speed, 1e-9) << "wave " << c.wave;
}

TEST_F(BalanceRiftTest, BossHealthNeverShrinksWithALightLoad) {
    // Wave 1's load (0.7425) is below 1 and counts as 1: 0.7 x 33.6 x 300 / 80.5 x 1.05^49 x 2 x 1.8.
    ASSERT_LT(rift_load(1), 1.0);
    // Multiplying by the load of 0.7425 would have cut this to about 2559.
    EXPECT_NEAR(rift_boss_health(1, 12, 6.0, 80.5), 3446.2029, 0.001);
    // Later the load grows the boss.
    EXPECT_GT(rift_load(20), 1.0);
    const double plain = 0.7 * rift_capacity(20, 12, 6.0) * 300.0 / 80.5 * tower_damage_scale(50) * 2.0 * 1.8;
    EXPECT_NEAR(rift_boss_health(20, 12, 6.0, 80.5), plain * rift_load(20), 1e-6);
}
