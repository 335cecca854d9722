// The battle's wave schedule on a small field: the boss's cue at the tail of its wave, the break
// countdown under AUTO, a wave's spawn cadence and its end once its last enemy has left, the zone
// boss's wave, and what the last wave's end and a boss's breach come to.
#include "game/battle/wave_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/timer.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"
#include "game/battle/small_field.h"
#include "game/battle/zone_boss.h"

using battle_test::RecordingServices;
using battle_test::SmallField;
using game::Battle;
using game::BattleOutcome;
using game::WaveSchedule;

namespace {

constexpr double FRAME = 1.0 / 60.0;

TEST(WaveScheduleTest, TheBossIsCuedAtTheTailOfItsWave) {
    struct Case {
        int count;
        double interval;
        int tail;
    } cases[] = {{10, 2.0, 5}, {40, 0.5, 18}, {14, 1.4, 8}, {1, 2.0, 1}, {4, 0.0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(WaveSchedule::boss_cue_tail(c.count, c.interval), c.tail) << c.count << " @ " << c.interval;
}

TEST(WaveScheduleTest, TheBreakCountdownFollowsAutoAndRestartsWhenAutoChanges) {
    SmallField field({}, [](Battle&, RecordingServices& s) { s.auto_waves = true; });
    Battle& battle = *field.battle;
    std::vector<std::pair<double, bool>> breaks;
    battle.break_started.connect([&](double wait, bool shown) { breaks.emplace_back(wait, shown); });
    // The first countdown ran its full scene wait with the Start Wave button shown, AUTO or not.
    EXPECT_DOUBLE_EQ(field.auto_timer->wait_time_sec(), 20.0);
    field.clear_wave();
    EXPECT_EQ(breaks, (std::vector<std::pair<double, bool>>{{WaveSchedule::AUTO_WAVE_GRACE, false}}));
    // Switching AUTO off gives back the whole break, not what was left of it.
    field.run(FRAME, 30);
    field.services.auto_waves = false;
    battle.rearm_break();
    EXPECT_EQ(breaks.back(), (std::pair<double, bool>{WaveSchedule::BREAK_SECONDS, true}));
    EXPECT_NEAR(field.auto_timer->time_left_sec(), 60.0, 1e-9);
    // The break counts real time: at 2x speed it still lasts 60 seconds.
    field.tree.set_time_scale(2.0);
    field.run(0.5, 118);
    EXPECT_FALSE(battle.state().wave_in_progress);
    field.run(0.5, 3);
    EXPECT_TRUE(battle.state().wave_in_progress);
    EXPECT_EQ(battle.state().wave_index, 2);
}

TEST(WaveScheduleTest, AWaveSpawnsOnItsCadenceAndCompletesOnlyOnceItsLastEnemyHasLeft) {
    SmallField field;
    Battle& battle = *field.battle;
    std::vector<int> started, cleared;
    battle.wave_started.connect([&](int w) { started.push_back(w); });
    battle.wave_cleared.connect([&](int w) { cleared.push_back(w); });
    ASSERT_TRUE(battle.start_wave_now());
    EXPECT_FALSE(battle.start_wave_now()) << "one wave at a time";
    EXPECT_EQ(started, std::vector<int>{1});
    const double interval = battle.state().current_plan.spawn_interval;
    field.run(interval * 0.9);
    EXPECT_EQ(battle.state().enemies_spawned_this_wave, 0);
    field.run(interval * 0.2);
    EXPECT_EQ(battle.state().enemies_spawned_this_wave, 1);
    EXPECT_EQ(battle.state().enemies_alive, 1);
    ASSERT_TRUE(field.run_until(
        [&] { return battle.state().enemies_spawned_this_wave == battle.state().enemies_to_spawn_this_wave; }));
    field.kill_all();
    // Dead but not yet gone: the wave still runs until the end of the frame removes them.
    EXPECT_TRUE(battle.state().wave_in_progress);
    const std::size_t from = field.log.size();
    field.run(FRAME);
    EXPECT_EQ(battle.state().enemies_alive, 0);
    EXPECT_FALSE(battle.state().wave_in_progress);
    EXPECT_EQ(cleared, std::vector<int>{1});
    const auto calls = field.calls(from);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"add_stat waves_completed 1", "checkpoint"}));
    EXPECT_DOUBLE_EQ(field.auto_timer->wait_time_sec(), WaveSchedule::BREAK_SECONDS);
}

TEST(WaveScheduleTest, TheLastWaveClearedWinsAndABossBreachTakesEveryLifeLeft) {
    {
        SmallField field;
        field.clear_wave();
        field.clear_wave();
        EXPECT_EQ(field.battle->outcome(), BattleOutcome::Running);
        field.clear_wave();
        EXPECT_EQ(field.battle->outcome(), BattleOutcome::Victory);
        EXPECT_EQ(field.battle->result().stars, 3);
    }
    {
        SmallField field({.level_number = 5});
        Battle& battle = *field.battle;
        battle.edit_state().lives = 7;
        const std::size_t from = field.log.size();
        battle.rules().breach(battle);
        EXPECT_EQ(battle.state().lives, 0);
        EXPECT_EQ(battle.state().lives_lost_this_run, 7);
        const auto calls = field.calls(from);
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0], "end_boss_music");
        EXPECT_EQ(calls[1], "add_stat lives_lost 7");
        EXPECT_TRUE(calls[2].starts_with("finish_run defeat")) << calls[2];
        EXPECT_EQ(battle.outcome(), BattleOutcome::Defeat);
    }
}

// The zone boss's wave: the boss is cued once, while spawns of its wave are still to come; it
// arrives after the music's lead; and the wave ends only once the boss is down.
TEST(WaveScheduleTest, TheBossWaveCuesItsBossAtTheTailAndEndsWithIt) {
    SmallField field({.level_number = 10});
    Battle& battle = *field.battle;
    int cues = 0;
    std::vector<int> cleared;
    battle.boss_cued.connect([&] { ++cues; });
    battle.wave_cleared.connect([&](int w) { cleared.push_back(w); });
    for (int wave = 1; wave < battle.state().total_waves; ++wave) field.clear_wave();
    EXPECT_EQ(cues, 0) << "no boss before the last wave";
    ASSERT_TRUE(battle.start_wave_now());
    ASSERT_TRUE(field.run_until([&] { return battle.state().boss_cued; }));
    const game::BattleState& state = battle.state();
    const int to_come = state.enemies_to_spawn_this_wave - state.enemies_spawned_this_wave;
    EXPECT_GT(to_come, 0);
    EXPECT_LE(to_come,
              WaveSchedule::boss_cue_tail(state.enemies_to_spawn_this_wave, state.current_plan.spawn_interval));
    field.run(FRAME, static_cast<int>((WaveSchedule::BOSS_MUSIC_LEAD_SECONDS - 0.5) / FRAME));
    EXPECT_FALSE(state.boss_spawned) << "the boss waits for the music's lead";
    field.run(FRAME, static_cast<int>(1.0 / FRAME));
    ASSERT_TRUE(state.boss_spawned);
    EXPECT_NE(battle.active_boss(), nullptr);
    EXPECT_EQ(cues, 1);
    ASSERT_TRUE(field.run_until([&] {
        for (engine::Node2D* enemy : battle.enemies())
            if (enemy != battle.active_boss()) static_cast<game::BasicEnemy*>(enemy)->take_damage(1e12);
        return state.enemies_spawned_this_wave == state.enemies_to_spawn_this_wave && state.enemies_alive == 1;
    }));
    field.run(FRAME);
    EXPECT_TRUE(state.wave_in_progress) << "the wave stands while its boss does";
    field.kill_all();
    field.run(FRAME);
    EXPECT_TRUE(state.boss_defeated);
    EXPECT_EQ(cleared.back(), state.total_waves);
    EXPECT_EQ(battle.outcome(), BattleOutcome::Victory);
}

}  // namespace
