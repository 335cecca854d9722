// The Maelstrom's rules on a small two-armed field: the start of a descent, the plan under the
// run's factors, the arms, kill shards, lives drained by escapes and breaches, the bosses, the
// splits, the end of a wave as the services see it, and the defeat.
#include "game/maelstrom/rift_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/timer.h"
#include "engine/geom/path_follower.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/zone_boss.h"
#include "game/data/balance_rift.h"
#include "game/data/boss_catalog.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/rift_field.h"

using game::EffectEntry;
using game::RiftRules;
using rift_test::RiftField;

namespace {

// Compares whole log lines, arguments included, so "play_rift 1" would not be found in a log that
// only holds "play_rift 10".
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Lines of `lines` that start with one of the prefixes, in order.
std::vector<std::string> only(const std::vector<std::string>& lines, const std::vector<std::string>& prefixes) {
    std::vector<std::string> out;
    for (const std::string& line : lines)
        for (const std::string& prefix : prefixes)
            if (line.starts_with(prefix)) {
                out.push_back(line);
                // One matching prefix is enough; without the break a line that fits two prefixes
                // would be listed twice and upset the exact comparisons made on the result.
                break;
            }
    return out;
}

}  // namespace

TEST(RiftRulesTest, ADescentStartsEndlessWithSixLivesAndThreeHundredShardsOnItsOwnSeed) {
    RiftField field;
    const game::Battle& battle = *field.battle;
    EXPECT_EQ(field.log.front(), "begin_run endless");
    EXPECT_TRUE(contains(field.log, "play_rift 1"));
    EXPECT_FALSE(contains(field.log, "? get_stage_salvage 50")) << "no salvage is carried in";
    EXPECT_FALSE(contains(field.log, "? favour_carried")) << "no campfire favour";
    EXPECT_EQ(battle.gold(), 300);
    EXPECT_EQ(battle.state().lives, 6);
    // An endless run has no last wave, and the total stays 0 to show it.
    EXPECT_EQ(battle.state().total_waves, 0);
    EXPECT_FALSE(battle.state().is_replay);
    EXPECT_EQ(battle.rules().currency(), game::BattleCurrency::RiftShards);
    EXPECT_EQ(field.rules->rift_rng.seed(), RiftField::SEED);
    // The order is part of the check: arm A must come first, since the later tests expect the
    // first creature and the first boss on A.
    ASSERT_EQ(field.rules->battle_paths.size(), 2u);
    EXPECT_EQ(field.rules->battle_paths[0].get(), field.arm_a);
    EXPECT_EQ(field.rules->battle_paths[1].get(), field.arm_b);
    EXPECT_DOUBLE_EQ(field.auto_timer->wait_time_sec(), 15.0);
}

TEST(RiftRulesTest, TheCountFactorReshapesTheWaveButKeepsItsPay) {
    struct Case {
        int count;
        double interval, factor;
        int reward;
        int want_count;
        double want_interval;
        int want_reward;
    } cases[] = {
        {60, 0.5, 1.6, 10, 96, 0.3, 6},   // 30 / 96 = 0.3125 snaps to 0.3
        {60, 0.5, 0.5, 10, 30, 1.0, 20},  // half as many, twice the pay each
        {60, 0.5, 1.0, 10, 60, 0.5, 10},  // a factor of 1 leaves the plan alone
        {80, 0.4, 1.6, 9, 96, 0.3, 8},    // clamped to 96
        {1, 1.2, 0.3, 4, 1, 30.0, 4},     // at least one creature
        {40, 0.75, 3.0, 1, 96, 0.3, 1},   // the pay never falls below 1
        {96, 0.3, 0.25, 3, 24, 1.25, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " x " << c.factor);
        game::balance::WavePlan plan;
        plan.count = c.count;
        plan.spawn_interval = c.interval;
        plan.reward = c.reward;
        plan.hp = 100.0;
        plan.speed = 120.0;
        const game::balance::WavePlan out = RiftRules::scale_plan(plan, c.factor, 1.0, 1.0);
        EXPECT_EQ(out.count, c.want_count);
        EXPECT_NEAR(out.spawn_interval, c.want_interval, 1e-9);
        EXPECT_EQ(out.reward, c.want_reward);
    }
    // Health and speed are scaled apart from the count: 0.4 x 0.5 = 0.2 is lifted to the floor of
    // 1, and 121 x 1.5 = 181.5 becomes 182.
    game::balance::WavePlan plan;
    plan.count = 10;
    plan.hp = 0.4;
    plan.speed = 121.0;
    const game::balance::WavePlan out = RiftRules::scale_plan(plan, 1.0, 0.5, 1.5);
    EXPECT_DOUBLE_EQ(out.hp, 1.0) << "health stays at least 1";
    EXPECT_DOUBLE_EQ(out.speed, 182.0) << "181.5 rounds away from zero";
}

TEST(RiftRulesTest, TheBattleTakesItsPlanFromTheEndlessPlannerUnderTheRunFactors) {
    RiftField field;
    // The expected plan is built from the mean of the two road lengths, 1100, rather than from
    // either arm alone.
    const double mean_road = (1200.0 + 1000.0) / 2.0;
    const game::balance::WavePlan plain = game::balance::rift_wave_plan(3, RiftField::SPOTS, 6.0, mean_road);
    // The factors are applied only to the field; the plain plan above stays unscaled and serves as
    // the base for both expectations.
    field.apply({EffectEntry::factor("enemy.count", 1.6), EffectEntry::factor("enemy.hp", 2.0)});
    const game::balance::WavePlan planned = field.battle->rules().plan_for_wave(*field.battle, 3);
    EXPECT_EQ(planned.count, RiftRules::scale_plan(plain, 1.6, 2.0, 1.0).count);
    // Worked out by hand instead of through scale_plan, so the doubled health is checked on its
    // own: rounded to a whole number and never below 1.
    EXPECT_DOUBLE_EQ(planned.hp, std::max(1.0, std::round(plain.hp * 2.0)));
}

// The product is rounded, 3 x 0.6 = 1.8 to 2 and 5 x 1.5 = 7.5 to 8. A creature that pays
// something still pays at least 1 (1 x 0.3), while one that pays nothing stays at 0 whatever the
// factor.
TEST(RiftRulesTest, KillsPayShardsUnderTheKillFactorAndCountTheEarnedShards) {
    struct Case {
        int reward;
        double factor;
        int shards;
    } cases[] = {{3, 0.6, 2}, {1, 0.3, 1}, {0, 0.3, 0}, {0, 2.0, 0}, {5, 1.0, 5}, {5, 1.5, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.reward << " x " << c.factor);
        EXPECT_EQ(RiftRules::kill_shards(c.reward, c.factor), c.shards);
        RiftField field;
        field.apply({EffectEntry::factor("economy.kill_shards", c.factor)});
        // Marks the end of the log before the kill, so the calls made while the descent was set up
        // do not count.
        const std::size_t from = field.log.size();
        field.battle->rules().kill_paid(*field.battle, c.reward);
        EXPECT_EQ(field.battle->gold(), 300 + c.shards);
        EXPECT_EQ(field.rules->run_shards_earned, c.shards);
        // The whole list is compared, so any further service call made on a kill would fail here,
        // not just a gold one.
        EXPECT_EQ(field.calls(from), (std::vector<std::string>{"add_stat enemies_killed 1"})) << "no gold_earned";
    }
}

// A plain escape costs 1 life and a breach costs 5, each plus its effect. A breach with -10 would
// come to -5 but still takes 1, so 6 goes to 5.
TEST(RiftRulesTest, EscapesAndBreachesDrainLivesAndStopAtTheEnd) {
    struct Case {
        const char* what;
        std::vector<EffectEntry> effects;
        int lives_before;
        bool breach;
        int lives_after;
        bool lost;
    } cases[] = {
        {"a plain escape", {}, 6, false, 5, false},
        {"one extra life per escape", {EffectEntry::amount("lives.escape_extra", 1.0)}, 6, false, 4, false},
        {"the first life ends it", {EffectEntry::amount("lives.escape_extra", 1.0)}, 1, false, 0, true},
        {"a breach", {}, 6, true, 1, false},
        {"a breach with -10", {EffectEntry::amount("lives.boss_breach", -10.0)}, 6, true, 5, false},
        {"a breach past the last life", {}, 3, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RiftField field;
        field.apply(c.effects);
        field.battle->edit_state().lives = c.lives_before;
        if (c.breach)
            field.battle->rules().breach(*field.battle);
        else
            field.battle->escape();
        EXPECT_EQ(field.battle->state().lives, c.lives_after);
        // Only lives really taken are counted: a breach at 3 lives adds 3, not the full cost of 5,
        // because the count of lives stops at 0.
        EXPECT_EQ(field.battle->state().lives_lost_this_run, c.lives_before - c.lives_after);
        EXPECT_EQ(field.battle->outcome() == game::BattleOutcome::Defeat, c.lost);
        if (c.breach) {
            EXPECT_TRUE(field.battle->state().boss_defeated) << "a breached boss counts as defeated";
        }
    }
}

// Unshielded, this escape would cost 1 + 2 = 3 lives and leave 3. The extra loss must hang on the
// escape taking a life, not on the escape itself.
TEST(RiftRulesTest, AnEscapeTheLastStandAbsorbsCostsNoExtraLives) {
    RiftField field;
    field.apply({EffectEntry::amount("lives.escape_extra", 2.0)});
    field.battle->abilities().raise_shield(10.0, 1);
    field.battle->escape();
    EXPECT_EQ(field.battle->state().lives, 6);
    EXPECT_EQ(field.battle->state().lives_lost_this_run, 0);
}

// The row is the boss's place in a cycle of ten, so wave 100 has row 9 and wave 110 is back at row
// 0. The reward does not wrap: it is 100 plus 10 per wave, giving 1100 and then 1200. Even rows
// come on A and odd rows on B.
TEST(RiftRulesTest, BossesComeEveryTenthWaveFromTheCatalogueOnAlternateArms) {
    struct Case {
        int wave, row;
        const char* arm;
        int reward;
    } cases[] = {{10, 0, "A", 200}, {20, 1, "B", 300}, {30, 2, "A", 400}, {100, 9, "B", 1100}, {110, 0, "A", 1200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        EXPECT_EQ(RiftRules::boss_row(c.wave), c.row);
        EXPECT_EQ(RiftRules::boss_reward(c.wave), c.reward);
        RiftField field;
        // The index is set straight to the boss wave, as it stands while that wave is being
        // fought; no earlier waves are played.
        field.battle->edit_state().wave_index = c.wave;
        EXPECT_TRUE(field.battle->rules().is_boss_wave(*field.battle));
        field.battle->spawn_boss();
        const game::ZoneBoss* boss = field.battle->active_boss();
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(rift_test::arm_of(field, *boss), c.arm);
        EXPECT_EQ(boss->reward_currency, c.reward);
        EXPECT_NEAR(boss->speed, 80.5, 1e-9);
        EXPECT_DOUBLE_EQ(boss->max_health, game::balance::rift_boss_health(c.wave, RiftField::SPOTS, 6.0, 80.5));
    }
    RiftField field;
    // The comma expression sets the wave first and then yields the answer for it, so one field
    // serves all five waves.
    for (int wave : {1, 9, 11, 15, 19})
        EXPECT_FALSE((field.battle->edit_state().wave_index = wave, field.battle->rules().is_boss_wave(*field.battle)))
            << wave;
}

TEST(RiftRulesTest, ABreachedBossWaveEndsOnceItsCreaturesAreGoneAndTheDescentGoesOn) {
    RiftField field;
    // Starting a wave moves the index on by one, so 9 here makes the wave that follows the tenth,
    // a boss wave.
    field.battle->edit_state().wave_index = 9;
    field.battle->start_wave_now();
    // Creatures die as they come; the boss walks on.
    const auto kill_creatures = [&] {
        // The list of enemies holds the boss too, and he has to live to breach, so the cast leaves
        // him out.
        for (game::BasicEnemy* enemy : field.enemies())
            if (!dynamic_cast<game::ZoneBoss*>(enemy)) enemy->take_damage(1e12);
    };
    ASSERT_TRUE(field.run_until([&] {
        kill_creatures();
        return field.battle->active_boss() != nullptr;
    }));
    game::ZoneBoss* boss = field.battle->active_boss();
    // The breach is set off by sending the signal by hand, which spares the test the boss's long
    // walk. The pointer is not used again after queue_free.
    boss->reached_end.emit();
    boss->queue_free();
    ASSERT_TRUE(field.run_until(
        [&] {
            kill_creatures();
            return !field.battle->state().wave_in_progress;
        },
        60.0));
    // 6 - 5 = 1, which also shows that no ordinary creature got through while the boss was on the
    // field.
    EXPECT_EQ(field.battle->state().lives, 1);
    EXPECT_EQ(field.battle->outcome(), game::BattleOutcome::Running);
    EXPECT_EQ(field.rules->waves_survived, 10);
    EXPECT_FALSE(field.battle->state().boss_cued) << "the boss flags are cleared for the next boss";
    EXPECT_EQ(field.battle->kills(), field.battle->state().enemies_spawned_this_wave) << "a breach is no kill";
}

// The arm follows a serial number that runs on through the descent. It is not reset between waves,
// so after an odd number of creatures the next wave opens on B.
TEST(RiftRulesTest, WaveCreaturesAlternateArmsAcrossWaves) {
    RiftField field;
    std::vector<std::string> arms;
    for (int wave = 0; wave < 2; ++wave) {
        field.battle->start_wave_now();
        field.run_until([&] {
            for (game::BasicEnemy* enemy : field.enemies()) {
                // Each creature is noted and killed at the same step, so it enters the list once;
                // the comparison with spawn_serial at the end would expose a double entry or a
                // missed one.
                arms.push_back(rift_test::arm_of(field, *enemy));
                enemy->take_damage(1e12);
            }
            return !field.battle->state().wave_in_progress;
        });
    }
    // Guards the loop below, which would pass without checking anything if no creature had come.
    ASSERT_GT(arms.size(), 3u);
    for (std::size_t i = 0; i < arms.size(); ++i) EXPECT_EQ(arms[i], i % 2 == 0 ? "A" : "B") << i;
    EXPECT_EQ(field.rules->spawn_serial, static_cast<int>(arms.size()));
}

TEST(RiftRulesTest, ASplittingCreatureLeavesTwoSmallerChildrenOnItsArmThatTheWaveWaitsFor) {
    RiftField field;
    field.apply({EffectEntry::switch_on("enemy.split_on_death"), EffectEntry::amount("enemy.shield_every", 2.0)});
    field.battle->start_wave_now();
    ASSERT_TRUE(field.run_until([&] { return field.enemies().size() >= 2; }, 10.0));
    game::BasicEnemy* first = field.enemies()[0];
    game::BasicEnemy* second = field.enemies()[1];
    EXPECT_EQ(first->split_children, 2);
    EXPECT_DOUBLE_EQ(first->shield_ratio, 0.0);
    EXPECT_DOUBLE_EQ(second->shield_ratio, 0.5) << "every second creature carries a shield";
    // The next creature of the wave would be due on A. Children found on B therefore took the arm
    // from their parent and not from the alternation.
    ASSERT_EQ(rift_test::arm_of(field, *second), "B");
    const int alive = field.battle->state().enemies_alive;
    const int spawned = field.battle->state().enemies_spawned_this_wave;
    const double full = second->max_health;
    // The split is asked for by hand at 300 px, with half health and two children. The parent is
    // not killed, so the living count rises by the full 2 with nothing taken off.
    second->split_requested.emit(300.0, 0.5, 2, nullptr);
    EXPECT_EQ(field.battle->state().enemies_alive, alive + 2);
    EXPECT_EQ(field.battle->state().enemies_spawned_this_wave, spawned) << "children are not spawns of the wave";
    std::vector<game::BasicEnemy*> children;
    // Children carry no reward, which tells them from a wave creature that may have come in the
    // meantime.
    for (game::BasicEnemy* enemy : field.enemies())
        if (enemy != first && enemy != second && enemy->reward_currency == 0) children.push_back(enemy);
    ASSERT_EQ(children.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(rift_test::arm_of(field, *children[k]), "B");
        // The children are set 20 px apart along the road, the first at 300 and the second behind
        // it at 280, so they do not overlap exactly.
        EXPECT_DOUBLE_EQ(children[k]->path_follow->progress_px(), 300.0 - 20.0 * static_cast<double>(k));
        EXPECT_DOUBLE_EQ(children[k]->max_health, full * 0.5);
        // A child that could split again would keep the wave from ever ending; the shield rule
        // passes children over as well.
        EXPECT_EQ(children[k]->split_children, 0);
        EXPECT_DOUBLE_EQ(children[k]->shield_ratio, 0.0);
        EXPECT_NEAR(children[k]->scale().x, 0.8, 1e-9);
    }
}

TEST(RiftRulesTest, TheEndOfAWaveRecordsTheDepthThenPaysAndArmsTheNextCountdown) {
    RiftField field;
    field.apply({EffectEntry::amount("economy.wave_bonus", 25.0), EffectEntry::amount("lives.regen_every", 1.0)});
    // Four is below the opening six, which leaves room for the regained life to show.
    field.battle->edit_state().lives = 4;
    const std::size_t from = field.log.size();
    field.clear_wave();
    // The filter keeps the order of the log, so this fixes the sequence too: the checkpoint comes
    // before the stats, and the record comes last.
    EXPECT_EQ(only(field.calls(from), {"checkpoint ", "add_stat waves_completed", "raise_stat", "record_rift_wave"}),
              (std::vector<std::string>{"checkpoint 1", "add_stat waves_completed 1", "raise_stat rift_deepest_wave 1",
                                        "record_rift_wave 1"}));
    EXPECT_TRUE(field.rules->new_best);
    EXPECT_EQ(field.rules->waves_survived, 1);
    EXPECT_EQ(field.battle->state().lives, 5) << "one life regained";
    // The bonus of 25 is added on top of run_shards_earned, so that count covers the kills but not
    // the wave bonus.
    EXPECT_EQ(field.battle->gold(), 300 + field.rules->run_shards_earned + 25);
    EXPECT_DOUBLE_EQ(field.battle->state().wave_break_countdown, RiftRules::RIFT_WAVE_BREAK_SECONDS);
    // A stored best of 5 is more than the 2 waves reached next, so comparing afresh would give
    // false; the flag has to keep its earlier value.
    field.services.rift_best = 5;
    field.clear_wave();
    EXPECT_EQ(field.rules->waves_survived, 2);
    EXPECT_TRUE(field.rules->new_best) << "a best once set stays set for the descent";
}

// A descent has no victory: a call to win must leave the battle running, and only defeat ends it.
TEST(RiftRulesTest, WinningEndsNothingAndTheNuclearBombIsNeverAllowed) {
    RiftField field;
    field.battle->win();
    EXPECT_FALSE(field.battle->state().level_over);
    EXPECT_EQ(field.battle->outcome(), game::BattleOutcome::Running);
    EXPECT_TRUE(field.battle->rules().nuclear_blocked(*field.battle));
    EXPECT_FALSE(field.battle->use_item("nuclear_bomb"));
}

TEST(RiftRulesTest, DefeatFinishesTheRunWithNothingAndEmptiesThePurse) {
    RiftField field;
    // A cleared wave puts earned shards in the purse first, so the zeros below show an emptying
    // and not an untouched start.
    field.clear_wave();
    std::vector<int> purses;
    field.battle->gold_changed.connect([&](int purse) { purses.push_back(purse); });
    const std::size_t from = field.log.size();
    field.battle->edit_state().lives = 1;
    field.battle->escape();
    EXPECT_EQ(field.battle->outcome(), game::BattleOutcome::Defeat);
    EXPECT_TRUE(contains(field.calls(from), "finish_run defeat 0"));
    EXPECT_FALSE(contains(field.calls(from), "set_stage_salvage 50 0")) << "no salvage";
    EXPECT_EQ(field.battle->gold(), 0);
    EXPECT_EQ(field.battle->ledger().spent(), 0);
    EXPECT_EQ(field.battle->ledger().invested(), 0);
    // Listeners must hear of the emptied purse as well; a balance cleared without the signal would
    // leave them with the old sum.
    EXPECT_EQ(purses.back(), 0);
    // A timer still running here would outlast the finished descent.
    EXPECT_TRUE(field.auto_timer->is_stopped());
}
