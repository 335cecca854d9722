// The stage driver's battle loop on packaged stages: stars, salvage, the break countdown,
// wave completion, skins, leaving, and which services each battle event calls.
#include "game/battle/test_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/timer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/stage_fixture.h"
#include "game/battle/zone_boss.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::TestLevel;

namespace {

// Gives the calls logged since a mark. Take the mark from stage.log.size() just before the action,
// so that start-up and earlier events stay out of the comparison.
std::vector<std::string> lines_from(const Stage& stage, std::size_t from) { return stage.calls(from); }

}  // namespace

TEST(TestLevelRulesTest, StarsFollowTheLivesLostAgainstTheStartingLives) {
    // No life lost gives 3 stars, less than half of the starting lives gives 2, and half or more
    // gives 1. With 15 lives, 7 lost is still under half (14 < 15) while 8 is not (16 > 15).
    // Losing exactly half, 5 of 10, already costs the second star.
    struct Case {
        int lost, starting, stars;
    } cases[] = {{0, 10, 3}, {4, 10, 2}, {5, 10, 1}, {1, 3, 2}, {2, 3, 1}, {7, 15, 2}, {8, 15, 1}, {10, 10, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(game::CampaignRules::stars_for(c.lost, c.starting), c.stars) << c.lost << " of " << c.starting;
}

TEST(TestLevelRulesTest, TheBossIsCuedAtTheTailOfItsWave) {
    // The tail is how many of the wave's spawns are left when the boss is cued. Closer spawns need
    // a longer tail: 5 of 10 at 2.0 s, but 18 of 40 at 0.5 s. It stays between 1 and the wave's
    // size, also for a wave of one enemy and for an interval of zero.
    struct Case {
        int count;
        double interval;
        int tail;
    } cases[] = {{10, 2.0, 5}, {40, 0.5, 18}, {14, 1.4, 8}, {1, 2.0, 1}, {4, 0.0, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(game::Battle::boss_cue_tail(c.count, c.interval), c.tail) << c.count << " @ " << c.interval;
}

TEST(TestLevelStartTest, StartUpReadsTheStageAndTheProgress) {
    // The callback runs before the stage starts. Salvage must be set there, because start-up reads
    // it once to work out the opening gold.
    Stage stage(12, [](TestLevel&, RecordingServices& s) { s.salvage = 60; });
    TestLevel& level = *stage.level;
    EXPECT_EQ(level.total_waves(), 4);
    EXPECT_EQ(level.gold(), 150 + 60);
    EXPECT_EQ(level.salvage_carried_in(), 60);
    EXPECT_EQ(level.battle().state().lives, 10);
    EXPECT_EQ(level.plots().size(), level.placement_spots()->child_count());
    ASSERT_NE(level.wave_label(), nullptr);
    EXPECT_EQ(level.wave_label()->text(), "Wave 01 / 04");
    EXPECT_EQ(level.wave_detail()->text(), "SALVAGE  +60 GOLD");
    auto* zone = level.hud_layer()->get_node_as<engine::Label>("MapNameplate/Content/ZoneLabel");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->text().starts_with("STAGE 12  /  ")) << zone->text();
    EXPECT_NE(level.hud_layer()->get_node("MapNameplate/Content/SalvageLabel"), nullptr);
    // Clearing the first wave replaces the salvage note with the progress text. The wave number
    // stays at 1 during the break, since it moves on only when the next wave starts.
    stage.clear_wave();
    stage.run(1.0 / 60.0);
    EXPECT_EQ(level.wave_detail()->text(), "BATTLE PROGRESS");
    EXPECT_EQ(level.wave_label()->text(), "Wave 01 / 04");
}

TEST(TestLevelStartTest, AStoredSalvageIsAddedToTheStartingGoldWithoutOverflowing) {
    constexpr int MAX = std::numeric_limits<int>::max();
    struct Case {
        // The salvage at defeat is 0.4 of the gold held after the 25 is added, less what was
        // brought in. For 60 that is (235 - 60) x 0.4 = 70. For MAX - 100 the purse is clamped at
        // MAX, so only 100 counts and 40 is kept. For MAX nothing is left to salvage.
        int salvage, gold, salvaged_at_defeat;
    } cases[] = {{0, 150, 70}, {60, 210, 70}, {MAX - 100, MAX, 40}, {MAX, MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salvage);
        Stage stage(1, [&](TestLevel&, RecordingServices& s) { s.salvage = c.salvage; });
        TestLevel& level = *stage.level;
        EXPECT_EQ(level.gold(), c.gold);
        level.add_gold(25);
        // The expected sum is worked out in long long, because MAX + 25 does not fit in an int.
        EXPECT_EQ(level.gold(), std::min<long long>(MAX, c.gold + 25LL)) << "a kill on top stays clamped";
        // The gold brought in is not salvaged again, however large it was.
        const std::size_t from = stage.log.size();
        level.battle().lose();
        const auto calls = lines_from(stage, from);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "set_stage_salvage 1 " + std::to_string(c.salvaged_at_defeat)),
                  calls.end());
    }
}

TEST(TestLevelEndTest, DefeatKeepsSalvageOfTheGoldStandingAndReportsTheNetGold) {
    Stage stage(1, [](TestLevel&, RecordingServices& s) { s.salvage = 60; });
    TestLevel& level = *stage.level;
    // Two towers stand (100 invested and spent) and 90 gold is left in the purse.
    ASSERT_NE(stage.build(0), nullptr);
    ASSERT_NE(stage.build(1), nullptr);
    // Brings the purse to exactly 90. The stage opens with 150 + 60 = 210 and the two towers cost
    // 50 each, so 110 is left and 20 is spent here.
    ASSERT_TRUE(level.battle().spend_gold(level.gold() - 90));
    const std::size_t from = stage.log.size();
    // The result reaches three places that must agree: the finished run, the stored salvage and
    // the defeat screen. The run is reported before the salvage is stored.
    level.battle().lose();
    // (100 + 90 - 60) x 0.4 = 52 salvaged; 100 - 52 = 48 net.
    EXPECT_EQ(lines_from(stage, from), (std::vector<std::string>{"finish_run defeat 48", "set_stage_salvage 1 52"}));
    auto* defeat = stage.widget<game::StandInDefeatScreen>("DefeatScreen");
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(std::vector<int>({defeat->stage, defeat->wave, defeat->total, defeat->salvage, defeat->carried_in}),
              std::vector<int>({1, 1, 3, 52, 60}));
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Defeat);
    // Nothing of the battle moves any more.
    level.on_start_wave_button_pressed();
    EXPECT_FALSE(level.wave_in_progress());
}

TEST(TestLevelWaveTest, TheBreakCountdownFollowsAutoAndRestartsWhenAutoChanges) {
    Stage stage(1, [](TestLevel&, RecordingServices& s) { s.auto_waves = true; });
    TestLevel& level = *stage.level;
    engine::Timer& countdown = *level.auto_start_timer();
    // The first countdown runs its full scene wait with the Start Wave plate shown, AUTO or not.
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), 20.0);
    EXPECT_TRUE(level.start_wave_button()->visible());
    stage.clear_wave();
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), game::Battle::AUTO_WAVE_GRACE);
    EXPECT_FALSE(level.start_wave_button()->visible());
    // Switching AUTO off gives back the whole break, not what was left of it.
    stage.run(1.0 / 60.0, 30);
    stage.services->auto_waves = false;
    // The service holds the setting and the toggle only announces the change, so the test does
    // both, the setting first, before the level reacts to the signal.
    level.auto_wave_toggle()->auto_changed.emit(false);
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), game::Battle::WAVE_BREAK_SECONDS);
    EXPECT_NEAR(countdown.time_left_sec(), 60.0, 1e-9);
    EXPECT_TRUE(level.start_wave_button()->visible());
    // The break counts real time: at 2x speed it still lasts 60 seconds.
    stage.tree.set_time_scale(2.0);
    // 118 steps of 0.5 s are 59 s of the 60 s break, and the three below bring it to 60.5 s. A
    // timer running on game time at double speed would have started the wave after 30 s.
    stage.run(0.5, 118);
    EXPECT_FALSE(level.wave_in_progress());
    stage.run(0.5, 3);
    EXPECT_TRUE(level.wave_in_progress());
    EXPECT_EQ(level.wave_index(), 2);
}

TEST(TestLevelWaveTest, TheFirstEnemyComesOneIntervalAfterTheWaveStarts) {
    Stage stage(1);
    TestLevel& level = *stage.level;
    level.battle().start_wave_now();
    const double interval = level.battle().state().current_plan.spawn_interval;
    // The first step stops at 0.9 of the interval and the second reaches 1.1, so the spawn must
    // fall between the two. An enemy released at the very start of the wave would fail the first
    // check.
    stage.run(interval * 0.9);
    EXPECT_EQ(level.battle().state().enemies_spawned_this_wave, 0);
    stage.run(interval * 0.2);
    EXPECT_EQ(level.battle().state().enemies_spawned_this_wave, 1);
    EXPECT_EQ(level.battle().state().enemies_alive, 1);
}

TEST(TestLevelWaveTest, AWaveCompletesOnlyOnceItsLastEnemyHasLeft) {
    Stage stage(1);
    TestLevel& level = *stage.level;
    level.battle().start_wave_now();
    // All spawns must be out before the kill. A wave with enemies still to come stays open however
    // many have died, and that would hide what is tested here.
    ASSERT_TRUE(stage.run_until([&] {
        return level.battle().state().enemies_spawned_this_wave == level.battle().state().enemies_to_spawn_this_wave;
    }));
    stage.kill_all();
    // Dead but not yet gone: the wave still runs until the end of the frame removes them.
    EXPECT_TRUE(level.wave_in_progress());
    EXPECT_GT(level.battle().state().enemies_alive, 0);
    stage.run(1.0 / 60.0);
    EXPECT_EQ(level.battle().state().enemies_alive, 0);
    EXPECT_FALSE(level.wave_in_progress());
    EXPECT_DOUBLE_EQ(level.auto_start_timer()->wait_time_sec(), game::Battle::WAVE_BREAK_SECONDS);
}

TEST(TestLevelWaveTest, TheBossWaveWaitsForItsBossAndItsBossWinsTheStage) {
    Stage stage(5);
    TestLevel& level = *stage.level;
    // Stage 5 has its boss in the third and last wave, so two waves are cleared first.
    stage.clear_wave();
    stage.clear_wave();
    EXPECT_FALSE(level.battle().state().boss_cued) << "no boss before the last wave";
    level.battle().start_wave_now();
    ASSERT_TRUE(stage.run_until([&] { return level.battle().state().boss_cued; }));
    // The cue comes while the wave's last spawns are still to come.
    EXPECT_LT(level.battle().state().enemies_spawned_this_wave, level.battle().state().enemies_to_spawn_this_wave);
    ASSERT_TRUE(stage.run_until([&] { return level.active_boss() != nullptr; }, 5.0));
    game::ZoneBoss& boss = *level.active_boss();
    EXPECT_EQ(boss.reward_currency, 75);
    EXPECT_GE(boss.max_health, 50.0);
    EXPECT_EQ(level.wave_label()->text(), "ZONE BOSS");
    EXPECT_TRUE(level.boss_hud()->visible());
    // Killing everything but the boss leaves the wave open.
    ASSERT_TRUE(stage.run_until([&] {
        // Runs again on every step, because enemies keep spawning while the boss is alive. It ends
        // once the last spawn is out and one enemy is left, which must be the boss, as it is the
        // only one spared.
        for (engine::Node2D* e : level.battle_enemies())
            if (e != &boss) static_cast<game::BasicEnemy*>(e)->take_damage(1e12);
        return level.battle().state().enemies_spawned_this_wave == level.battle().state().enemies_to_spawn_this_wave &&
               level.battle().state().enemies_alive == 1;
    }));
    EXPECT_TRUE(level.wave_in_progress());
    boss.take_damage(1e12);
    // The victory is read only after frames have run, as a dead enemy leaves the field at the end
    // of a frame.
    stage.run(1.0 / 60.0, 2);
    EXPECT_TRUE(level.battle().state().boss_defeated);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Victory);
}

TEST(TestLevelWaveTest, ABossReachingTheEndTakesEveryLifeLeft) {
    Stage stage(5);
    TestLevel& level = *stage.level;
    // Seven is neither the starting number nor one, so the checks can tell "takes what is left"
    // from a fixed loss. All seven are also counted as lost in this run.
    level.battle().edit_state().lives = 7;
    const std::size_t from = stage.log.size();
    // Calls the rule directly, with no boss on the field. The boss music must still end first, and
    // the lost lives must be recorded before the run is finished as a defeat.
    level.battle().rules().breach(level.battle());
    EXPECT_EQ(level.battle().state().lives, 0);
    EXPECT_EQ(level.battle().state().lives_lost_this_run, 7);
    const auto calls = lines_from(stage, from);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], "end_boss_music");
    EXPECT_EQ(calls[1], "add_stat lives_lost 7");
    EXPECT_TRUE(calls[2].starts_with("finish_run defeat")) << calls[2];
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Defeat);
}

TEST(TestLevelWaveTest, SpawnsWearTheStageSkinsInRotationFromWaveToWave) {
    const std::vector<std::string> skins = {"assets/characters/mob_pack/dire_wolf",
                                            "assets/characters/mob_pack/goblin_scout",
                                            "assets/characters/mob_pack/wraith"};
    // The rotation starts one skin further for each wave: wave 1 at skin 0, wave 2 at skin 1. Wave
    // 4 is three further than wave 1, which with three skins comes round to skin 0 again.
    struct Case {
        int wave;
        std::vector<int> first;
    } cases[] = {{1, {0, 1, 2, 0}}, {2, {1, 2, 0}}, {4, {0, 1}}};
    for (const Case& c : cases) {
        Stage stage(12,
                    [&](TestLevel& level, RecordingServices&) { level.battle().edit_settings().enemy_skins = skins; });
        TestLevel& level = *stage.level;
        // Starting a wave raises the index by one, so it is set to the wave before the wanted one.
        level.battle().edit_state().wave_index = c.wave - 1;
        level.battle().start_wave_now();
        std::vector<int> worn;
        std::vector<engine::Node2D*> seen;
        stage.run_until([&] {
            for (engine::Node2D* node : level.battle_enemies()) {
                // The same enemy is met again on every step while it walks. Remembering the nodes
                // makes each one count once, in the order in which it first appeared.
                if (std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
                seen.push_back(node);
                const auto frames = static_cast<game::BasicEnemy*>(node)->sprite()->frames();
                for (std::size_t i = 0; i < skins.size(); ++i)
                    if (frames == stage.library->frame_sets().load(skins[i])) worn.push_back(static_cast<int>(i));
            }
            return worn.size() >= c.first.size();
        });
        // One step can bring in more than one enemy, so anything past the expected length is cut
        // off before comparing.
        worn.resize(c.first.size());
        EXPECT_EQ(worn, c.first) << "wave " << c.wave;
    }
}

TEST(TestLevelEndTest, LeavingWritesNoProgressAndFinishesTheRunAsLeftWithTheSpentGold) {
    Stage stage(1);
    TestLevel& level = *stage.level;
    ASSERT_NE(stage.build(0), nullptr);
    level.battle().start_wave_now();
    stage.run(1.0 / 60.0, 200);
    const std::size_t from = stage.log.size();
    // Leaving settles the outcome at once, while the level is still the current scene.
    level.leave_battle_for_map();
    EXPECT_TRUE(level.level_over());
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Left);
    // Removing the level would finish a run still open as left, as the "leave" case further down
    // shows. Here the run is already finished, so the log must hold that line once. The 50 is the
    // price of the one tower built.
    stage.tree.set_current_scene(std::make_unique<engine::Node>("Camp"));
    stage.run(1.0 / 60.0);
    EXPECT_EQ(lines_from(stage, from), std::vector<std::string>{"finish_run leave 50"});
    EXPECT_DOUBLE_EQ(stage.tree.time_scale(), 1.0);
}

// Which services each battle event calls, in order (questions left out).
TEST(TestLevelServicesTest, EachBattleEventCallsItsServices) {
    struct Case {
        const char* event;
        std::function<void(Stage&)> act;
        std::vector<std::string> calls;
    };
    // Brings the battle to its first living enemy, then cuts the log back. The spawn mark is taken
    // after the wave has started, and everything before it is dropped, so only the calls of the
    // kill are left for the comparison.
    const auto kill_one = [](Stage& s) {
        s.level->battle().start_wave_now();
        s.run_until([&] { return s.level->battle().state().enemies_alive > 0; });
        const std::size_t from = s.log.size();
        static_cast<game::BasicEnemy*>(s.level->battle_enemies().front())->take_damage(1e12);
        s.log.erase(s.log.begin(), s.log.begin() + static_cast<std::ptrdiff_t>(from));
    };
    // The sums follow from stage 1's 150 gold. A defeat with nothing built salvages 150 x 0.4 = 60
    // and has spent nothing, so the net gold is 0 - 60 = -60. For the checkpoint, 61 steps of 0.5
    // s make 30.5 s, enough for one and too short for a second.
    const std::vector<Case> cases = {
        {"30 s of game time", [](Stage& s) { s.run(0.5, 61); }, {"checkpoint"}},
        {"tower built", [](Stage& s) { s.build(0); }, {"add_stat towers_built 1"}},
        {"kill", kill_one, {"record_kill", "add_stat enemies_killed 1", "add_stat gold_earned 20"}},
        {"life lost", [](Stage& s) { s.level->battle().escape(); }, {"add_stat lives_lost 1"}},
        {"victory",
         [](Stage& s) { s.level->battle().win(); },
         {"finish_run victory 0 flawless", "add_stat levels_completed 1", "add_stat flawless_levels 1",
          "complete_level 1 3"}},
        {"victory with a life lost",
         [](Stage& s) {
             s.level->battle().escape();
             // The lost life logs a call of its own. Clearing the log here leaves just the calls
             // of the victory, which has no flawless entries and gives 2 stars in place of 3.
             s.log.clear();
             s.level->battle().win();
         },
         {"finish_run victory 0", "add_stat levels_completed 1", "complete_level 1 2"}},
        {"defeat", [](Stage& s) { s.level->battle().lose(); }, {"finish_run defeat -60", "set_stage_salvage 1 60"}},
        {"leave",
         [](Stage& s) { s.tree.set_current_scene(std::make_unique<engine::Node>("Camp")); },
         {"finish_run leave 0"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new stage, and the calls made at start-up are dropped before the event.
        // The lists must match exactly, so an extra call fails the case as well as a missing one.
        Stage stage(1);
        stage.log.clear();
        c.act(stage);
        stage.run(1.0 / 60.0);
        EXPECT_EQ(stage.calls(), c.calls) << c.event;
    }
}

TEST(TestLevelServicesTest, StartUpAsksTheProgressAndOpensTheRun) {
    Stage stage(1);
    // This compares the raw log, in which questions to the services start with "?". Both the
    // questions and their order are fixed here, so a new query or a moved one at start-up will
    // fail this test.
    EXPECT_EQ(stage.log, (std::vector<std::string>{"begin_run campaign", "play_stage_music 1", "? get_stage_salvage 1",
                                                   "? is_level_completed 1", "? favour_carried", "tick_rest",
                                                   "? has_seen_stage_tutorial 1"}));
}

TEST(TestLevelServicesTest, AClearedWaveIsCountedAndCheckpointed) {
    Stage stage(1);
    TestLevel& level = *stage.level;
    level.battle().start_wave_now();
    ASSERT_TRUE(stage.run_until([&] {
        return level.battle().state().enemies_spawned_this_wave == level.battle().state().enemies_to_spawn_this_wave;
    }));
    stage.kill_all();
    // The mark is set after the kills, so their own calls stay out. The wave is completed during
    // the next frame, when the dead enemies leave.
    const std::size_t from = stage.log.size();
    stage.run(1.0 / 60.0);
    const auto calls = lines_from(stage, from);
    ASSERT_GE(calls.size(), 2u);
    // Other calls may come earlier in that frame, so only the last two are compared. The wave must
    // be counted before the checkpoint, or the saved state would miss it.
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"add_stat waves_completed 1", "checkpoint"}));
}

TEST(TestLevelServicesTest, ABossKillCountsTheBossBeforeTheKill) {
    Stage stage(5);
    TestLevel& level = *stage.level;
    stage.clear_wave();
    stage.clear_wave();
    level.battle().start_wave_now();
    ASSERT_TRUE(stage.run_until([&] { return level.active_boss() != nullptr; }));
    const std::size_t from = stage.log.size();
    // No frame is run before the log is read: all these calls must come from within the killing
    // blow itself.
    level.active_boss()->take_damage(1e12);
    EXPECT_EQ(lines_from(stage, from),
              (std::vector<std::string>{"count_boss", "end_boss_music", "record_kill", "add_stat enemies_killed 1",
                                        "add_stat gold_earned 75"}));
}

TEST(TestLevelFavourTest, ACarriedFavourIsSpentAtStartAndAnUnknownOneForgotten) {
    game::BattleFavour draught{.id = "apothecary_draught",
                               .guest = "merrik_sporeveil",
                               .name = "Apothecary's Draught",
                               .description = "One more life on the next march."};
    draught.boon.id = "favour_apothecary_draught";
    // The draught gives one life on top of the ten the stage starts with, so the battle and both
    // numbers of the meter must show 11.
    draught.instant_lives = 1;
    {
        Stage stage(1, [&](TestLevel&, RecordingServices& s) {
            s.favour = "apothecary_draught";
            // The service must also know the favour. A carried id alone is not enough, as the
            // second half of this test shows.
            s.known_favour = draught;
        });
        EXPECT_EQ(stage.level->battle().state().lives, 11);
        auto* meter = dynamic_cast<game::StandInLivesMeter*>(stage.level->lives_meter());
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->max_lives, 11);
        EXPECT_EQ(meter->lives, 11);
        auto* chip = stage.level->hud_layer()->get_node_as<engine::Control>("Hud/FavourChip");
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->index_in_parent(), 0) << "the chip leads the status bar";
        EXPECT_EQ(chip->tooltip_text(), draught.description);
        const auto calls = stage.calls();
        // Using the favour and the rest tick exclude each other at start-up: a stage that spends a
        // favour must not tick the rest as well.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "consume_favour merrik_sporeveil 3"), calls.end());
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "tick_rest"), calls.end());
    }
    {
        // No known favour is set for this id, so the level cannot apply it. It clears what is
        // carried by storing an empty id, gives no extra life, and then ticks the rest as a start
        // without a favour does.
        Stage stage(1, [](TestLevel&, RecordingServices& s) { s.favour = "gone_favour"; });
        EXPECT_EQ(stage.level->battle().state().lives, 10);
        const auto calls = stage.calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "carry_favour ''"), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "tick_rest"), calls.end());
    }
}
