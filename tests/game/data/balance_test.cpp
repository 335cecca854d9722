/*
 * Checks the campaign's balance formulas, from small lookups by stage, rank and difficulty up to
 * complete wave plans. The plan tests lean on the helpers tested around them: they recompute an
 * expected health, spacing or speed from the public functions and constants and compare it with
 * the plan. Some expectations are worked numbers and others are bounds swept over the stages and
 * difficulties, so a deliberate retuning has to update the former while the latter should still
 * hold.
 */
#include "game/data/balance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace game::balance;

namespace {

// The planners hold no state: every test hands its difficulty in.
class BalanceTest : public testing::Test {
protected:
    // Held by reference, so the planners get the very object that preset_of returns and no copy is
    // made.
    const Preset& easy = preset_of("easy");
    const Preset& normal = preset_of("normal");
    const Preset& hard = preset_of("hard");
    const Preset& insanity = preset_of("insanity");
};

// An exact comparison is enough here, because a rounded double of this size is stored exactly. NaN
// fails the check, but infinity would pass it.
bool is_whole(double v) { return std::floor(v) == v; }

// The tolerance is in steps, not seconds. An exact test would reject proper multiples, because the
// step has no exact binary form.
bool is_step_multiple(double seconds) {
    const double steps = seconds / SPAWN_INTERVAL_STEP;
    return std::abs(steps - std::round(steps)) < 1e-9;
}

}  // namespace

// The cap is 2 up to stage 5, 3 up to stage 15, 4 up to stage 35 and 5 from there on. The unlock
// table is its inverse, so the two have to be edited together. Ranks outside 1 to 5 are clamped: 6
// unlocks with 5, and 0 with 1.
TEST_F(BalanceTest, RankCapsAndUnlockStagesAtBandEdges) {
    const struct {
        int level, cap;
    } caps[] = {
        {-3, 2}, {0, 2}, {1, 2}, {5, 2}, {6, 3}, {15, 3}, {16, 4}, {35, 4}, {36, 5}, {50, 5}, {51, 5},
    };
    for (const auto& c : caps) EXPECT_EQ(rank_cap(c.level), c.cap) << "stage " << c.level;

    const struct { int rank, stage; } unlocks[] = {{1, 1}, {2, 1}, {3, 6}, {4, 16}, {5, 36}, {6, 36}, {0, 1}};
    for (const auto& u : unlocks) EXPECT_EQ(rank_unlock_stage(u.rank), u.stage) << "rank " << u.rank;

    // A rank is allowed exactly from its unlock stage on.
    for (int rank = 2; rank <= 5; ++rank) {
        const int stage = rank_unlock_stage(rank);
        EXPECT_GE(rank_cap(stage), rank);
        // Rank 2 is open from stage 1, and stages below 1 share that stage's cap, so there is no
        // earlier stage on which it would be locked.
        if (stage > 1) {
            EXPECT_LT(rank_cap(stage - 1), rank);
        }
    }
}

// Ranks below 1 read the first entry and ranks above 5 the last, so a rank out of range cannot
// index past the table.
TEST_F(BalanceTest, RankTablesClampTheRank) {
    EXPECT_EQ(rank_plot_value(0), 120.0);
    EXPECT_EQ(rank_plot_value(3), 520.0);
    EXPECT_EQ(rank_plot_value(9), 1520.0);
    EXPECT_EQ(rank_plot_dps(-1), 6.0);
    EXPECT_EQ(rank_plot_dps(4), 21.7);
    EXPECT_EQ(rank_plot_dps(6), 33.2);
}

// One wave is added every six stages, starting from three: stage 48 has 3 + 47 / 6 = 10 in whole
// numbers, and stage 49 has 3 + 48 / 6 = 11. Stage 0 counts as stage 1.
TEST_F(BalanceTest, WavesPerStage) {
    const struct {
        int level, waves;
    } cases[] = {
        {0, 3}, {1, 3}, {6, 3}, {7, 4}, {12, 4}, {13, 5}, {48, 10}, {49, 11}, {50, 11},
    };
    for (const auto& c : cases) EXPECT_EQ(waves_in_level(c.level), c.waves) << "stage " << c.level;
}

// The base lives are multiplied by the preset's factor, rounded, and then raised to at least 1.
// Rounding comes first: hard turns 1 into 0.6, which rounds to 1 without help from the floor.
TEST_F(BalanceTest, StartingLivesPerDifficultyNeverBelowOne) {
    const struct {
        const char* id;
        int from_10, from_1;
    } cases[] = {
        {"easy", 15, 2},
        {"normal", 10, 1},
        {"hard", 6, 1},
        {"insanity", 3, 1},
    };
    for (const auto& c : cases) {
        const Preset& from = preset_of(c.id);
        EXPECT_EQ(starting_lives(10, from), c.from_10) << c.id;
        EXPECT_EQ(starting_lives(1, from), c.from_1) << c.id;  // insanity: 0.3 is nearest to 0, raised to 1
        EXPECT_EQ(starting_lives(0, from), 1) << c.id;
    }
    EXPECT_EQ(starting_lives(20, hard), 12);
    // Halves round away from zero, not to even: 3 x 1.5 = 4.5 gives 5.
    EXPECT_EQ(starting_lives(3, easy), 5);
}

TEST_F(BalanceTest, LivesText) {
    EXPECT_EQ(lives_text(1), "1 life");
    EXPECT_EQ(lives_text(0), "0 lives");
    EXPECT_EQ(lives_text(6), "6 lives");
}

// Speed goes up by 2.5 at each fifth stage rather than gradually: stage 4 has 45, stage 5 has
// 47.5, and stage 50 has 45 + 10 x 2.5 = 70. The preset's factor is applied afterwards, so
// insanity gives 70 x 1.15 = 80.5.
TEST_F(BalanceTest, BossSpeedPerDifficulty) {
    EXPECT_DOUBLE_EQ(boss_speed(4, normal), 45.0);
    EXPECT_DOUBLE_EQ(boss_speed(5, normal), 47.5);
    EXPECT_DOUBLE_EQ(boss_speed(10, normal), 50.0);
    EXPECT_DOUBLE_EQ(boss_speed(50, normal), 70.0);
    EXPECT_DOUBLE_EQ(boss_speed(50, insanity), 80.5);
    EXPECT_DOUBLE_EQ(boss_speed(50, easy), 70.0 * 0.92);
}

// Two lookups treat an unknown id differently: find_difficulty reports it with a null pointer,
// while preset_of falls back to normal and can be used without a check.
TEST_F(BalanceTest, PresetsByIdAndUnknownIdsFallBackToNormal) {
    EXPECT_EQ(preset_of("hard").name, "Hard");
    EXPECT_EQ(&preset_of("hard"), find_difficulty("hard"));
    EXPECT_EQ(preset_of("nightmare").name, "Normal");
    EXPECT_EQ(starting_lives(10, preset_of("nightmare")), 10);
    EXPECT_EQ(preset_of("").name, "Normal");
    EXPECT_EQ(find_difficulty("nightmare"), nullptr);

    for (std::string_view id : DIFFICULTY_ORDER) EXPECT_TRUE(is_difficulty(id)) << id;
    EXPECT_FALSE(is_difficulty("Normal")) << "ids are case-sensitive";
    EXPECT_FALSE(is_difficulty(""));
    // The rift's preset is not one of the selectable difficulties.
    EXPECT_FALSE(is_difficulty("maelstrom"));
    EXPECT_TRUE(is_difficulty(DEFAULT_DIFFICULTY));
}

// The name is derived from the id itself, so ids without a preset work too: underscores become
// spaces, and each word gets one capital followed by lower case.
TEST_F(BalanceTest, DifficultyNames) {
    const struct {
        std::string_view id;
        const char* name;
    } cases[] = {
        {"", ""},
        {"insanity", "Insanity"},
        {"easy", "Easy"},
        {"hard", "Hard"},
        {"nightmare", "Nightmare"},
        {"very_hard_mode", "Very Hard Mode"},
        {"SUPER_easy", "Super Easy"},
        {"x", "X"},
    };
    for (const auto& c : cases) EXPECT_EQ(difficulty_name(c.id), c.name) << "id '" << c.id << "'";
}

TEST_F(BalanceTest, ArchetypeSequenceOfLongStage) {
    // Waves 3, 6 and 9 are swarms, 2 and 10 are rushes, and the last wave is the tank.
    const std::vector<std::string_view> stage_49 = {"normal", "rush",   "swarm", "normal", "normal", "swarm",
                                                    "normal", "normal", "swarm", "rush",   "tank"};
    ASSERT_EQ(waves_in_level(49), 11);
    for (int w = 1; w <= 11; ++w) EXPECT_EQ(archetype_for(49, w, 11), stage_49[w - 1]) << "wave " << w;

    // Stages 3 to 6 have three waves, and the only one divisible by 3 is the last.
    for (int level = 1; level <= 6; ++level)
        for (int w = 1; w <= 3; ++w) EXPECT_NE(archetype_for(level, w, 3), "swarm") << level << "/" << w;
    // Wave 3 is divisible by 3, but it is also the last wave, and a last wave is kept from being a
    // swarm even where no tank is available yet.
    EXPECT_EQ(archetype_for(4, 3, 3), "normal") << "no tank before stage 5";
    EXPECT_EQ(archetype_for(5, 3, 3), "tank");
    EXPECT_EQ(archetype_for(7, 3, 4), "swarm") << "first swarm";
    EXPECT_EQ(archetype_for(7, 2, 4), "normal") << "no rush before stage 8";
    EXPECT_EQ(archetype_for(8, 2, 4), "rush") << "first rush";
    // Passing four waves makes wave 3 an inner one, so the stage limit alone is what rules out the
    // swarm.
    EXPECT_EQ(archetype_for(2, 3, 4), "normal") << "no swarm before stage 3";
}

TEST_F(BalanceTest, StageCurvesOnNormal) {
    const struct {
        int level;
        double value, dps, boss_scale, relief;
    } cases[] = {
        {1, 50.0, 4.0, 0.55, 1.0},
        {15, 420.55, 11.361, 0.6190, 0.9962},
        {35, 920.0, 21.7, 0.6034, 0.8341},
        {50, 1520.0, 33.2, 0.6675, 0.8343},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The tolerances are half a unit of the last digit given in the table, so any value that
        // rounds to the listed figure passes.
        EXPECT_NEAR(plot_value(c.level), c.value, 0.005);
        EXPECT_NEAR(plot_dps(c.level), c.dps, 0.0005);
        EXPECT_NEAR(boss_health_scale(c.level, normal), c.boss_scale, 0.00005);
        EXPECT_NEAR(boss_cap_relief(c.level), c.relief, 0.00005);
    }
    // The rank cap holds the plot's value only on stages 32 to 35, its damage on 33 to 35.
    EXPECT_LT(plot_value(31), 920.0);
    EXPECT_EQ(plot_value(32), 920.0);
    // Stage 36 unlocks rank 5, which lets both curves rise again.
    EXPECT_GT(plot_value(36), 920.0);
    EXPECT_LT(plot_dps(32), 21.7);
    EXPECT_EQ(plot_dps(33), 21.7);
    EXPECT_GT(plot_dps(36), 21.7);

    EXPECT_EQ(tower_damage_scale(0), 1.0);
    EXPECT_EQ(tower_damage_scale(1), 1.0);
    // Five percent compounded over the stages after the first: 1.05^49 = 10.9213. Stage 0 is
    // treated as stage 1.
    EXPECT_NEAR(tower_damage_scale(50), 10.9213, 0.0001);
    EXPECT_DOUBLE_EQ(skill_factor(16), 2.0);
    EXPECT_DOUBLE_EQ(skill_factor(40), 2.0);
    EXPECT_DOUBLE_EQ(skill_factor(1), 1.0);

    EXPECT_NEAR(boss_health_scale(50, insanity), 0.6675 * 1.8, 0.0001);
    // The base speed is still fractional here, 172.5. Rounding to whole pixels happens in the wave
    // plan.
    EXPECT_DOUBLE_EQ(base_speed(50, insanity), 150.0 * 1.15);
}

// Gold first buys a 120 gold tower of 6 dps for as many plots as it can, then lifts plots to rank
// 2 for 150 each, adding 3.2 dps. With 1950 gold on ten plots, 1200 goes to towers and the other
// 750 raises five plots: 60 + 5 x 3.2 = 76. Gold beyond the cap is left unspent, and negative gold
// or zero plots give 0.
TEST_F(BalanceTest, LadderBuysFirstTowersThenRaisesEveryPlotOneRank) {
    const struct {
        double gold;
        int plots, cap;
        double dps;
    } cases[] = {
        {600, 10, 5, 30.0},                                               // five first towers
        {1200, 10, 5, 60.0},                                              // every plot has one
        {2700, 10, 2, 92.0},                                              // every plot at rank 2
        {2700, 10, 3, 92.0},                                              // nothing left for rank 3
        {99999, 10, 2, 92.0},                                             // cap 2 tops out at 10 x 9.2
        {99999, 10, 5, 332.0}, {1950, 10, 5, 76.0},                       // half the plots at rank 2: 60 + 5 x 3.2
        {-50, 10, 5, 0.0},     {5000, 0, 5, 0.0},   {5000, 10, 0, 60.0},  // a cap below 1 counts as 1
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ladder_dps(c.gold, c.plots, c.cap), c.dps, 1e-9)
            << c.gold << " gold on " << c.plots << " cap " << c.cap;
}

// The reward is the wave's income split over its enemies: 200 / 10 = 20, 200 / 12 = 16.7 gives 17,
// and the surplus of 27.5 / 14 = 1.96 gives 2. Rounding means the total paid can differ slightly
// from the income, here 12 x 17 = 204.
TEST_F(BalanceTest, WorkedStageOnePlan) {
    const struct {
        int wave, count;
        double hp, interval;
        int reward;
    } waves[] = {
        {1, 10, 12, 2.00, 20}, {2, 12, 28, 1.70, 17}, {3, 14, 43, 1.40, 2},  // the surplus wave
    };
    for (const auto& w : waves) {
        SCOPED_TRACE(w.wave);
        const WavePlan plan = wave_plan(1, w.wave, 3, 11, 3.0, normal, 2257.1519, 1.0);
        EXPECT_EQ(plan.count, w.count);
        EXPECT_EQ(plan.hp, w.hp);
        EXPECT_EQ(plan.speed, 100.0);
        EXPECT_NEAR(plan.spawn_interval, w.interval, 1e-9);
        EXPECT_EQ(plan.reward, w.reward);
        EXPECT_EQ(plan.archetype, "normal");
        EXPECT_NEAR(plan.required_dps, plan.pressure / EFFICIENCY, 1e-9);
    }
}

TEST_F(BalanceTest, TankSpeedRoundsHalfAwayFromZero) {
    const WavePlan plan = wave_plan(50, 11, 11, 12, 6.0, normal);
    EXPECT_EQ(plan.archetype, "tank");
    EXPECT_EQ(plan.speed, 128.0);  // 150 x 0.85 = 127.5
}

// Campaign plans differ from rift plans here: the rift takes health from the snapped interval, so
// the two planners cannot share that step unchanged.
TEST_F(BalanceTest, HealthKeepsTheUnsnappedInterval) {
    // Stage 50's last wave is a tank wave spaced 0.7 x 0.7 x 2 = 0.98 s, snapped to 1.00 s; it is
    // neither capped nor floored, so its health is the pressure over 0.98 s.
    const WavePlan plan = wave_plan(50, 11, 11, 12, 6.0, normal);
    EXPECT_NEAR(plan.spawn_interval, 1.0, 1e-9);
    EXPECT_EQ(plan.hp, std::round(plan.pressure * 0.98));
    // Makes sure the pressure is large enough for the two spacings to give different whole
    // numbers. Otherwise the check above could not tell them apart.
    EXPECT_NE(plan.hp, std::round(plan.pressure * 1.0));
    EXPECT_EQ(plan.count, 45);
}

TEST_F(BalanceTest, SwarmSpacingFollowsTheSplashWindow) {
    // Stage 49, wave 3: the swarm's own spacing (about 0.34 s) would crowd more than three
    // enemies into one splash window, so the wave is spaced to 238 / (3 x speed) and its health
    // follows that spacing.
    const WavePlan plan = wave_plan(49, 3, 11, 12, 6.0, normal);
    ASSERT_EQ(plan.archetype, "swarm");
    const double spaced = SPLASH_WINDOW_PX / (DENSITY_MAX_SWARM * plan.speed);
    EXPECT_LT(base_spawn_interval(49, 3, 11) * 0.5, spaced);
    // The plan reports the snapped spacing, while the health below uses the spacing before the
    // snap.
    EXPECT_NEAR(plan.spawn_interval, 0.55, 1e-9);
    EXPECT_EQ(plan.hp, std::round(plan.pressure * spaced));
    EXPECT_EQ(plan.count, COUNT_MAX) << "44.49 s / 0.55 s is 81 enemies, held at the most a wave takes";
}

TEST_F(BalanceTest, OverloadedWaveIsSpreadThinnerNotHeavier) {
    // With a huge stage pressure one enemy would exceed the exposure cap; the cap (times the
    // preset's chunk) holds its health and the wave is spaced wider instead.
    const double stage_pressure = 40.0;
    const WavePlan plan = wave_plan(1, 3, 3, 11, 3.0, hard, PATH_PX_REF, stage_pressure);
    // The cap is computed from the plan's own rounded speed. The 1.15 is the chunk factor of the
    // hard preset.
    const double hp_cap = exposure_cap(1, 3, 3, 11, 3.0, plan.speed) * 1.15;
    EXPECT_EQ(plan.hp, std::round(hp_cap));
    EXPECT_NEAR(plan.spawn_interval, snap_interval(std::max(hp_cap / plan.pressure, SPAWN_INTERVAL_MIN)), 1e-9);
    const WavePlan calm = wave_plan(1, 3, 3, 11, 3.0, hard, PATH_PX_REF, 1.0);
    // With health held at the cap, only the spacing is left to meet the pressure. It becomes cap /
    // pressure, so a higher pressure gives a shorter interval and more enemies than the calm plan
    // has.
    EXPECT_LT(plan.spawn_interval, calm.spawn_interval);
    EXPECT_GT(plan.count, calm.count);
}

TEST_F(BalanceTest, ZeroPlotsGiveTheFloorsWithoutDividingByZero) {
    const struct {
        int level, wave, waves;
        const char* kind;
    } cases[] = {
        {1, 1, 3, "normal"}, {1, 3, 3, "normal"}, {7, 3, 4, "swarm"}, {8, 2, 4, "rush"}, {50, 11, 11, "tank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const WavePlan plan = wave_plan(c.level, c.wave, c.waves, 0, 0.0, normal);
        EXPECT_EQ(plan.archetype, c.kind);
        EXPECT_EQ(plan.hp, 1.0);
        EXPECT_EQ(plan.reward, 1);
        EXPECT_EQ(plan.pressure, 0.0);
        EXPECT_EQ(plan.capacity, 0.0);
        // With no pressure the spacing is just the stage's interval times the kind's factor,
        // floored and then snapped. The kind has to exist in the archetype table, because the
        // pointer is used unchecked.
        const double base = std::max(base_spawn_interval(c.level, c.wave, c.waves) * find_archetype(c.kind)->interval,
                                     SPAWN_INTERVAL_MIN);
        EXPECT_NEAR(plan.spawn_interval, snap_interval(base), 1e-9);
        EXPECT_TRUE(std::isfinite(plan.required_dps));
    }
    EXPECT_EQ(field_dps(10, 2, 4, 0, 3.0), 0.0);
    EXPECT_EQ(exposure_cap(10, 2, 4, 0, 3.0, 0.0), 0.0);
}

// With one wave or fewer there is no span to divide by, so progress is fixed at 1, as it is for a
// wave past the end. That makes the only wave the last one, which pays the surplus on a field
// worth 10 x 50 = 500.
TEST_F(BalanceTest, SingleWaveStageUsesLastWaveLoadAndPaysTheSurplus) {
    EXPECT_EQ(wave_progress(1, 1), 1.0);
    EXPECT_EQ(wave_progress(1, 0), 1.0);
    EXPECT_EQ(wave_progress(9, 4), 1.0);
    EXPECT_DOUBLE_EQ(load_for_wave(1, 1, 1, normal), 0.85);
    EXPECT_DOUBLE_EQ(wave_income(1, 1, 1, 10, 2.0, normal), 10 * 50.0 * SURPLUS);
    EXPECT_DOUBLE_EQ(field_gold(1, 1, 1, 10, 2.0), 500.0);
}

TEST_F(BalanceTest, IncomePaysTheFieldEvenlyAndScalesWithTheDifficulty) {
    // Stage 1, 11 plots, 150 gold: 550 - 150 = 400 gold over the two waves before the last.
    EXPECT_DOUBLE_EQ(field_gold_needed(1, 11, 3.0), 400.0);
    EXPECT_DOUBLE_EQ(wave_income(1, 1, 3, 11, 3.0, normal), 200.0);
    // The last wave pays 5 % of the full field, 0.05 x 550 = 27.5, since no later wave could spend
    // a larger income.
    EXPECT_DOUBLE_EQ(wave_income(1, 3, 3, 11, 3.0, normal), 27.5);
    // Three plot values of starting gold are 150, more than the 2 x 50 the field costs. The
    // difference is held at 0 and does not become negative.
    EXPECT_DOUBLE_EQ(field_gold_needed(1, 2, 3.0), 0.0) << "starting gold beyond the field needs nothing more";
    EXPECT_DOUBLE_EQ(wave_income(1, 1, 3, 11, 3.0, easy), 220.0);
}

// Speed and road length are both raised to at least 1 before the division. In the first case the
// walk takes 2000 / 100 = 20 s, which gives 1.15.
TEST_F(BalanceTest, DrainCountsShortRoadsAndSlowEnemiesAsOne) {
    EXPECT_DOUBLE_EQ(drain(1, 100.0, 2000.0), 1.0 + 0.15 * 20.0 / 20.0);
    EXPECT_DOUBLE_EQ(drain(1, 100.0, 0.0), drain(1, 100.0, 1.0));
    EXPECT_DOUBLE_EQ(drain(1, 0.0, 100.0), drain(1, 1.0, 100.0));
    EXPECT_TRUE(std::isfinite(drain(1, -5.0, -5.0)));
}

TEST_F(BalanceTest, EveryCampaignPlanKeepsItsBounds) {
    for (std::string_view id : DIFFICULTY_ORDER) {
        const Preset& from = preset_of(id);
        for (int level = 1; level <= MAX_LEVEL; ++level) {
            const int waves = waves_in_level(level);
            for (int w = 1; w <= waves; ++w) {
                const WavePlan plan = wave_plan(level, w, waves, 12, 3.0, from);
                // The trace names the difficulty, stage and wave, as a bare failure inside three
                // loops would not show which plan broke.
                SCOPED_TRACE(std::string(id) + " stage " + std::to_string(level) + " wave " + std::to_string(w));
                EXPECT_GE(plan.count, COUNT_MIN);
                EXPECT_LE(plan.count, COUNT_MAX);
                EXPECT_GE(plan.hp, 1.0);
                EXPECT_TRUE(is_whole(plan.hp));
                EXPECT_TRUE(is_whole(plan.speed));
                EXPECT_GE(plan.spawn_interval, SPAWN_INTERVAL_MIN - 1e-9);
                EXPECT_TRUE(is_step_multiple(plan.spawn_interval));
                EXPECT_GE(plan.reward, 1);
                EXPECT_EQ(plan.archetype, archetype_for(level, w, waves));
            }
        }
    }
}

TEST_F(BalanceTest, DifficultyScalesTheWave) {
    const WavePlan calm = wave_plan(20, 1, 6, 12, 3.0, normal);
    const WavePlan insane = wave_plan(20, 1, 6, 12, 3.0, insanity);
    EXPECT_DOUBLE_EQ(insane.load, calm.load * 1.65);
    // Wave 1 is a normal wave, whose kind leaves the speed as it is, so the rounded base speed can
    // be compared directly.
    EXPECT_EQ(insane.speed, std::round(base_speed(20, insanity)));
    EXPECT_GT(insane.speed, calm.speed);
    EXPECT_GT(insane.pressure, calm.pressure);
    EXPECT_DOUBLE_EQ(insane.capacity, calm.capacity) << "the defence model does not depend on the difficulty";
}

// Fields are padded to a minimum width and longer values push the line out, so nothing is cut off.
// The last number is the capacity divided by the efficiency, 70.7 / 0.7 = 101, which puts it on
// the same scale as the required dps.
TEST_F(BalanceTest, DescribeFormatsTheConsoleLine) {
    WavePlan plan;
    plan.count = 7;
    plan.hp = 1234.4;
    plan.spawn_interval = 0.35;
    plan.speed = 99.6;
    plan.reward = 3;
    plan.archetype = "tank";
    plan.load = 0.854;
    plan.required_dps = 100.4;
    plan.capacity = 70.7;
    EXPECT_EQ(describe(plan), " 7 x  1234 hp @ 0.35s  100 px/s   3g  tank    load 0.85  need 100 dps (have 101)");

    // A hand-made plan with a long kind and wide numbers is printed whole.
    plan.count = 123;
    plan.hp = 1234567.0;
    plan.reward = 4567;
    plan.archetype = "champion_swarm";
    EXPECT_EQ(describe(plan),
              "123 x 1234567 hp @ 0.35s  100 px/s  4567g  champion_swarm  load 0.85  need 100 dps (have 101)");

    // Only the start of the line is compared, leaving the two dps figures free to change.
    EXPECT_TRUE(describe(wave_plan(1, 3, 3, 11, 3.0, normal, 2257.1519))
                    .starts_with("14 x    43 hp @ 1.40s  100 px/s   2g  normal  load 0.85  need "));
}

TEST_F(BalanceTest, RoundingHelpers) {
    EXPECT_EQ(nearest_int(127.5), 128);
    // This pair settles the rule for halves: rounding to even would give 2 and -2. The 127.5 above
    // becomes 128 under either rule.
    EXPECT_EQ(nearest_int(2.5), 3);
    EXPECT_EQ(nearest_int(-2.5), -3);
    EXPECT_EQ(nearest_int(-127.5), -128);
    EXPECT_EQ(nearest_int(0.49), 0);
    // Converting a double outside the int range is undefined in C++, so the value has to be
    // limited before the cast. NaN compares false with any limit and needs its own answer, 0.
    EXPECT_EQ(nearest_int(1e12), INT_MAX);
    EXPECT_EQ(nearest_int(-1e12), INT_MIN);
    EXPECT_EQ(nearest_int(std::numeric_limits<double>::infinity()), INT_MAX);
    EXPECT_EQ(nearest_int(std::nan("")), 0);
    // The nearest step wins: 0.47 is 9.4 steps of 0.05 and drops to 9, while 0.48 is 9.6 steps and
    // rises to 10.
    EXPECT_NEAR(snap_interval(0.47), 0.45, 1e-12);
    EXPECT_NEAR(snap_interval(0.48), 0.50, 1e-12);
    EXPECT_NEAR(snap_interval(1.7), 1.70, 1e-12);
}
