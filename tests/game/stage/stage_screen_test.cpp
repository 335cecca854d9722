// The stage driver's battle loop on packaged stages: stars, salvage, the break countdown,
// wave completion, skins, leaving, and which services each battle event calls.
#include "game/stage/stage_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/timer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/stage/stage_fixture.h"

using battle_test::RecordingServices;
using battle_test::Stage;
using game::StageScreen;

namespace {

// `from` is the log's size noted before the action under test, so the start-up calls stay out of
// the comparison.
std::vector<std::string> lines_from(const Stage& stage, std::size_t from) { return stage.calls(from); }

}  // namespace

TEST(StageScreenStartTest, StartUpReadsTheStageAndTheProgress) {
    Stage stage(12, [](StageScreen&, RecordingServices& s) { s.salvage = 60; });
    StageScreen& level = *stage.level;
    EXPECT_EQ(level.battle().state().total_waves, 4);
    EXPECT_EQ(level.battle().gold(), 150 + 60);
    EXPECT_EQ(level.battle().state().salvage_carried_in, 60);
    EXPECT_EQ(level.battle().state().lives, 10);
    // Each child of the placement spots has to become one plot, so a spot added to the scene needs
    // no change here.
    EXPECT_EQ(level.plots().size(), level.placement_spots()->child_count());
    ASSERT_NE(level.wave_label(), nullptr);
    EXPECT_EQ(level.wave_label()->text(), "Wave 01 / 04");
    // Before the first wave this line tells of the salvage carried in; once wave 1 is cleared and
    // a frame has run it turns to the progress text, while the wave label still names wave 1
    // during the break.
    EXPECT_EQ(level.wave_detail()->text(), "SALVAGE  +60 GOLD");
    auto* zone = level.hud_layer()->get_node_as<engine::Label>("MapNameplate/Content/ZoneLabel");
    ASSERT_NE(zone, nullptr);
    EXPECT_TRUE(zone->text().starts_with("STAGE 12  /  ")) << zone->text();
    EXPECT_NE(level.hud_layer()->get_node("MapNameplate/Content/SalvageLabel"), nullptr);
    stage.clear_wave();
    stage.run(1.0 / 60.0);
    EXPECT_EQ(level.wave_detail()->text(), "BATTLE PROGRESS");
    EXPECT_EQ(level.wave_label()->text(), "Wave 01 / 04");
}

TEST(StageScreenEndTest, TheDefeatCardShowsTheSalvageAndTheBattleStops) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { s.salvage = 60; });
    StageScreen& level = *stage.level;
    // Two towers stand (100 invested and spent) and 90 gold is left in the purse.
    ASSERT_NE(stage.build(0), nullptr);
    ASSERT_NE(stage.build(1), nullptr);
    // Spends whatever is above 90, so the sum does not depend on the starting purse. The expected
    // 52 fits 100 invested plus 90 in hand less the 60 brought in: 40% of 130.
    ASSERT_TRUE(level.battle().spend_gold(level.battle().gold() - 90));
    level.battle().lose();
    auto* defeat = stage.level->find_first<game::DefeatScreen>();
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->progress_label()->text(), "Stage 1  ·  Wave 1 of 3");
    EXPECT_EQ(defeat->refund_label()->text(), "Salvaged for your next attempt (40%): 52 gold");
    EXPECT_NE(defeat->salvage_note()->text().find("The 60 gold you brought in"), std::string::npos);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Defeat);
    // Nothing of the battle moves any more.
    level.on_start_wave_button_pressed();
    // The press just before came after the defeat, so it must not open a wave.
    EXPECT_FALSE(level.battle().state().wave_in_progress);
}

TEST(StageScreenWaveTest, TheBreakCountdownFollowsAutoAndRestartsWhenAutoChanges) {
    Stage stage(1, [](StageScreen&, RecordingServices& s) { s.auto_waves = true; });
    StageScreen& level = *stage.level;
    engine::Timer& countdown = *level.auto_start_timer();
    // The first countdown runs its full scene wait with the Start Wave plate shown, AUTO or not.
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), 20.0);
    EXPECT_TRUE(level.start_wave_button()->visible());
    // Only after a cleared wave does AUTO shape the break: the wait shrinks to the grace time and
    // the Start Wave button goes.
    stage.clear_wave();
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), game::Battle::AUTO_WAVE_GRACE);
    EXPECT_FALSE(level.start_wave_button()->visible());
    // Switching AUTO off gives back the whole break, not what was left of it.
    stage.run(1.0 / 60.0, 30);
    // The stored setting changes before the signal goes out, so a listener that reads the services
    // during the emit finds the new value.
    stage.services->auto_waves = false;
    level.auto_wave_toggle()->auto_changed.emit(false);
    EXPECT_DOUBLE_EQ(countdown.wait_time_sec(), game::Battle::WAVE_BREAK_SECONDS);
    // Half a second of the grace time had already run, so a full 60 shows that the countdown was
    // restarted and not merely lengthened.
    EXPECT_NEAR(countdown.time_left_sec(), 60.0, 1e-9);
    EXPECT_TRUE(level.start_wave_button()->visible());
    // The break counts real time: at 2x speed it still lasts 60 seconds.
    stage.tree.set_time_scale(2.0);
    // 118 half-second steps make 59 real seconds, just short of the break's end; the three after
    // it reach 60.5 and wave 2 starts by itself. Were the break on game time, it would have ended
    // after 30.
    stage.run(0.5, 118);
    EXPECT_FALSE(level.battle().state().wave_in_progress);
    stage.run(0.5, 3);
    EXPECT_TRUE(level.battle().state().wave_in_progress);
    EXPECT_EQ(level.battle().state().wave_index, 2);
}

TEST(StageScreenWaveTest, TheBossWaveWaitsForItsBossAndItsBossWinsTheStage) {
    Stage stage(5);
    StageScreen& level = *stage.level;
    stage.clear_wave();
    stage.clear_wave();
    EXPECT_FALSE(level.battle().state().boss_cued) << "no boss before the last wave";
    // Two waves are cleared, so this opens the stage's third and last, the one that brings the
    // boss.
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
        // The condition does the killing as well as the checking: it runs again as the stage
        // advances, so enemies that spawn later are struck down too, until all have spawned and
        // only the boss is alive.
        for (engine::Node2D* e : level.battle().enemies())
            if (e != &boss) static_cast<game::BasicEnemy*>(e)->take_damage(1e12);
        return level.battle().state().enemies_spawned_this_wave == level.battle().state().enemies_to_spawn_this_wave &&
               level.battle().state().enemies_alive == 1;
    }));
    EXPECT_TRUE(level.battle().state().wave_in_progress);
    // With the boss gone nothing is left alive, and two frames are enough for the wave to close
    // and the stage to be won.
    boss.take_damage(1e12);
    stage.run(1.0 / 60.0, 2);
    EXPECT_TRUE(level.battle().state().boss_defeated);
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Victory);
}

TEST(StageScreenWaveTest, SpawnsWearTheStageSkinsInRotationFromWaveToWave) {
    const std::vector<std::string> skins = {"assets/characters/mob_pack/dire_wolf",
                                            "assets/characters/mob_pack/goblin_scout",
                                            "assets/characters/mob_pack/wraith"};
    // `first` lists indices into `skins` in order of arrival. The rotation starts at (wave - 1) %
    // 3: wave 2 begins with skin 1, and wave 4 is back at skin 0.
    struct Case {
        int wave;
        std::vector<int> first;
    } cases[] = {{1, {0, 1, 2, 0}}, {2, {1, 2, 0}}, {4, {0, 1}}};
    for (const Case& c : cases) {
        // The skins are replaced in the set-up callback, before any wave starts, so no enemy
        // arrives in the stage's own ones.
        Stage stage(
            12, [&](StageScreen& level, RecordingServices&) { level.battle().edit_settings().enemy_skins = skins; });
        StageScreen& level = *stage.level;
        // Starting a wave moves the index on by one, so it is set one below the wave wanted: 3
        // here makes the next start wave 4.
        level.battle().edit_state().wave_index = c.wave - 1;
        level.battle().start_wave_now();
        std::vector<int> worn;
        std::vector<engine::Node2D*> seen;
        stage.run_until([&] {
            for (engine::Node2D* node : level.battle().enemies()) {
                // The same enemies are met again at each check; without this list one of them
                // would be counted several times and spoil the order.
                if (std::find(seen.begin(), seen.end(), node) != seen.end()) continue;
                seen.push_back(node);
                // A skin is recognised by its frame set being the very one the library hands out
                // for that path, so this relies on the library sharing loaded sets.
                const auto frames = static_cast<game::BasicEnemy*>(node)->sprite()->frames();
                for (std::size_t i = 0; i < skins.size(); ++i)
                    if (frames == stage.library->frame_sets().load(skins[i])) worn.push_back(static_cast<int>(i));
            }
            return worn.size() >= c.first.size();
        });
        // Several enemies may be picked up in the last check, so the list is cut to the length
        // compared.
        worn.resize(c.first.size());
        EXPECT_EQ(worn, c.first) << "wave " << c.wave;
    }
}

TEST(StageScreenEndTest, LeavingWritesNoProgressAndFinishesTheRunAsLeftWithTheSpentGold) {
    Stage stage(1);
    StageScreen& level = *stage.level;
    ASSERT_NE(stage.build(0), nullptr);
    level.battle().start_wave_now();
    stage.run(1.0 / 60.0, 200);
    // Noted after the build and the running wave, so that only what leaving causes is compared.
    const std::size_t from = stage.log.size();
    level.leave_battle_for_map();
    EXPECT_TRUE(level.level_over());
    EXPECT_EQ(level.outcome(), game::BattleOutcome::Left);
    // Replacing the scene takes the level out of the tree as a real departure does. The exact list
    // then shows that leaving and removal together finish the run once and write nothing else; the
    // 50 is the price of the one tower built.
    stage.tree.set_current_scene(std::make_unique<engine::Node>("Camp"));
    stage.run(1.0 / 60.0);
    EXPECT_EQ(lines_from(stage, from), std::vector<std::string>{"finish_run leave 50"});
    EXPECT_DOUBLE_EQ(stage.tree.time_scale(), 1.0);
}

TEST(StageScreenServicesTest, StartUpAsksTheProgressAndOpensTheRun) {
    Stage stage(1);
    // This compares the whole log, with the questions put to the services (marked "?") among the
    // calls. The order counts, so a new service call at start-up has to be added here in its
    // place.
    EXPECT_EQ(stage.log, (std::vector<std::string>{"begin_run campaign", "play_stage_music 1", "? get_stage_salvage 1",
                                                   "? is_level_completed 1", "? favour_carried", "tick_rest",
                                                   "? has_seen_stage_tutorial 1"}));
}

TEST(StageScreenServicesTest, ABossKillCountsTheBossBeforeTheKill) {
    Stage stage(5);
    StageScreen& level = *stage.level;
    stage.clear_wave();
    stage.clear_wave();
    level.battle().start_wave_now();
    ASSERT_TRUE(stage.run_until([&] { return level.active_boss() != nullptr; }));
    // Marked after the boss has appeared, so the calls of the two cleared waves and of its
    // entrance are left out.
    const std::size_t from = stage.log.size();
    // One blow far beyond the boss's health, with no frame run afterwards: the calls compared
    // below are those made during the hit itself.
    level.active_boss()->take_damage(1e12);
    EXPECT_EQ(lines_from(stage, from),
              (std::vector<std::string>{"count_boss", "end_boss_music", "record_kill", "add_stat enemies_killed 1",
                                        "add_stat gold_earned 75"}));
}

TEST(StageScreenFavourTest, ACarriedFavourIsSpentAtStartAndAnUnknownOneForgotten) {
    game::BattleFavour draught{.id = "apothecary_draught",
                               .guest = "merrik_sporeveil",
                               .name = "Apothecary's Draught",
                               .description = "One more life on the next march."};
    draught.boon.id = "favour_apothecary_draught";
    // The life is added at once: 10 + 1 = 11, and the meter's maximum has to follow or the extra
    // life would not show as a full meter.
    draught.instant_lives = 1;
    {
        // The services need both the carried id and the favour it stands for; the second block
        // sets only the id, which makes that favour unknown.
        Stage stage(1, [&](StageScreen&, RecordingServices& s) {
            s.favour = "apothecary_draught";
            s.known_favour = draught;
        });
        EXPECT_EQ(stage.level->battle().state().lives, 11);
        game::battle_ui::LivesMeter* meter = stage.level->lives_meter();
        ASSERT_NE(meter, nullptr);
        EXPECT_EQ(meter->max_lives(), 11);
        EXPECT_EQ(meter->lives(), 11);
        auto* chip = stage.level->hud_layer()->get_node_as<engine::Control>("Hud/FavourChip");
        ASSERT_NE(chip, nullptr);
        EXPECT_EQ(chip->index_in_parent(), 0) << "the chip leads the status bar";
        EXPECT_EQ(chip->tooltip_text(), draught.description);
        const auto frame = chip->theme_stylebox("panel");
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->content_margin(engine::Side::Left), 14);
        EXPECT_EQ(frame->content_margin(engine::Side::Right), 14);
        EXPECT_EQ(frame->content_margin(engine::Side::Top), 6);
        EXPECT_EQ(frame->content_margin(engine::Side::Bottom), 6);
        const auto calls = stage.calls();
        // Spending the favour names its guest, not the favour's own id. The check after it shows
        // that tick_rest is left out when a favour is spent.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "consume_favour merrik_sporeveil 3"), calls.end());
        EXPECT_EQ(std::find(calls.begin(), calls.end(), "tick_rest"), calls.end());
    }
    {
        // With no matching favour the stage still starts, with the plain 10 lives; the carried id
        // is replaced and tick_rest is called, as on a start without a favour.
        Stage stage(1, [](StageScreen&, RecordingServices& s) { s.favour = "gone_favour"; });
        EXPECT_EQ(stage.level->battle().state().lives, 10);
        const auto calls = stage.calls();
        EXPECT_NE(std::find(calls.begin(), calls.end(), "carry_favour ''"), calls.end());
        EXPECT_NE(std::find(calls.begin(), calls.end(), "tick_rest"), calls.end());
    }
}
