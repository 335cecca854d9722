// The driver's side of the zone boss's wave on stage 5: the boss arrives on a real-time
// clock that runs through a pause and ignores the battle speed, a battle that ends between
// the cue and the arrival gets no boss, and the boss's reinforcements are worth nothing but
// count as kills and hold the wave open.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/basic_enemy.h"
#include "game/battle/zone_boss.h"
#include "game/stage/stage_fixture.h"
#include "game/stage/stage_screen.h"

using battle_test::Stage;
using game::StageScreen;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// Stage 5 with its first two waves cleared and the boss wave under way up to the cue.
void cue_the_boss(Stage& stage) {
    StageScreen& level = *stage.level;
    stage.clear_wave();
    stage.clear_wave();
    level.battle().start_wave_now();
    ASSERT_TRUE(stage.run_until([&] { return level.battle().state().boss_cued; }));
}

TEST(StageScreenBossTest, TheBossArrivesOnARealTimeClockThroughAPauseAndAtDoubleSpeed) {
    struct Case {
        const char* how;
        bool paused;
        double speed;
    } cases[] = {{"at normal speed", false, 1.0}, {"through a pause", true, 1.0}, {"at double speed", false, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Stage stage(5);
        StageScreen& level = *stage.level;
        cue_the_boss(stage);
        const std::size_t from = stage.log.size();
        stage.tree.set_time_scale(c.speed);
        engine::PauseHold hold = c.paused ? stage.tree.hold_pause() : engine::PauseHold();
        const int early = static_cast<int>((game::WaveSchedule::BOSS_MUSIC_LEAD_SECONDS - 0.5) / FRAME);
        stage.run(FRAME, early);
        EXPECT_EQ(level.active_boss(), nullptr) << "not before the music's lead has passed in real time";
        stage.run(FRAME, static_cast<int>(1.0 / FRAME));
        ASSERT_NE(level.active_boss(), nullptr);
        hold.release();
        const auto calls = stage.calls(from);
        EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& l) { return l == "end_boss_music"; }),
                  0)
            << "the boss music that was cued plays on as the boss arrives";
    }
}

TEST(StageScreenBossTest, ABattleThatEndsBetweenTheCueAndTheArrivalGetsNoBoss) {
    Stage stage(5);
    StageScreen& level = *stage.level;
    cue_the_boss(stage);
    level.battle().rules().breach(level.battle());  // the battle is lost before the boss comes
    ASSERT_TRUE(level.level_over());
    stage.run(FRAME, static_cast<int>((game::WaveSchedule::BOSS_MUSIC_LEAD_SECONDS + 1.0) / FRAME));
    EXPECT_EQ(level.active_boss(), nullptr);
    EXPECT_FALSE(level.battle().state().boss_spawned);
}

TEST(StageScreenBossTest, ReinforcementsAreWorthNothingCountAsKillsAndHoldTheWave) {
    Stage stage(5);
    StageScreen& level = *stage.level;
    cue_the_boss(stage);
    ASSERT_TRUE(stage.run_until([&] { return level.active_boss() != nullptr; }, 6.0));
    const std::vector<engine::Node2D*> before = level.battle().enemies();
    const int alive = level.battle().state().enemies_alive;
    level.battle().spawn_reinforcements("skeleton_soldier", 3, 500.0, level.battle().main_road());
    stage.run(FRAME, 2);
    std::vector<game::BasicEnemy*> fresh;
    for (engine::Node2D* e : level.battle().enemies())
        if (std::find(before.begin(), before.end(), e) == before.end())
            fresh.push_back(static_cast<game::BasicEnemy*>(e));
    ASSERT_EQ(fresh.size(), 3u);
    EXPECT_EQ(level.battle().state().enemies_alive, alive + 3);
    std::vector<double> places;
    for (game::BasicEnemy* e : fresh) {
        EXPECT_EQ(e->reward_currency, 0);
        ASSERT_TRUE(e->path_follow);
        places.push_back(e->path_follow->progress_px());
    }
    // Behind the boss's place on the road, one spacing apart (they may have walked a step).
    std::sort(places.begin(), places.end());
    const double step = game::Battle::REINFORCEMENT_SPACING_PX;
    EXPECT_NEAR(places[2], 500 - step, 10);
    EXPECT_NEAR(places[1] - places[0], step, 1e-6);
    EXPECT_NEAR(places[2] - places[1], step, 1e-6);

    // Everything but the reinforcements gone: the wave stays open for them.
    for (engine::Node2D* e : level.battle().enemies())
        if (std::find(fresh.begin(), fresh.end(), e) == fresh.end())
            static_cast<game::BasicEnemy*>(e)->take_damage(1e12);
    stage.run(FRAME, 2);
    EXPECT_TRUE(level.battle().state().wave_in_progress) << "the wave waits for the reinforcements";
    const int kills = level.kills();
    const int gold = level.battle().gold();
    for (game::BasicEnemy* e : fresh) e->take_damage(1e12);
    stage.run(FRAME, 2);
    EXPECT_EQ(level.kills(), kills + 3) << "each counts as a kill";
    EXPECT_EQ(level.battle().gold(), gold) << "and is worth nothing";
}

}  // namespace
