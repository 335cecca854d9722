// The battle model and the campaign's rules on a small field: stars, salvage, the gold
// ledger and its commands, which services each battle event calls, the supplies' refusals and
// the battle's events. The wave schedule's tests are in wave_schedule_test.cpp.
#include "game/battle/battle_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "engine/core/timer.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/small_field.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"

using battle_test::RecordingServices;
using battle_test::SmallField;
using game::Battle;
using game::BattleOutcome;
using game::BuildResult;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// All settings but the number keep their defaults; the number is what appears in the logged calls,
// as in "play_stage_music 1".
game::StageSettings stage(int number) {
    game::StageSettings s;
    s.level_number = number;
    return s;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace

// Three stars need no life lost, two need less than half of the starting lives lost, and the rest
// get one. With 15 lives the half is 7.5, so 7 lost gives two stars and 8 gives one; exactly half,
// 5 of 10, already gives one. Losing all 10 still counts as one star, never zero.
TEST(CampaignRulesTest, StarsFollowTheLivesLostAgainstTheStartingLives) {
    struct Case {
        int lost, starting, stars;
    } cases[] = {{0, 10, 3}, {4, 10, 2}, {5, 10, 1}, {1, 3, 2}, {2, 3, 1}, {7, 15, 2}, {8, 15, 1}, {10, 10, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(game::CampaignRules::stars_for(c.lost, c.starting), c.stars) << c.lost << " of " << c.starting;
}

TEST(BattleStartTest, BeginningReadsTheProgressAndOpensTheRun) {
    // The callback fills the stored salvage before the battle reads it, which is why the 60 shows
    // up in the starting gold below.
    SmallField field(stage(1), [](Battle&, RecordingServices& s) { s.salvage = 60; });
    const Battle& battle = *field.battle;
    // The whole log is compared here, with the questions, which are the lines that start with "?
    // ". The later tests use calls(), which leaves these out.
    EXPECT_EQ(field.log, (std::vector<std::string>{"begin_run campaign", "play_stage_music 1", "? get_stage_salvage 1",
                                                   "? is_level_completed 1", "? favour_carried", "tick_rest"}));
    EXPECT_EQ(battle.gold(), 150 + 60);
    EXPECT_EQ(battle.state().salvage_carried_in, 60);
    EXPECT_EQ(battle.state().lives, 10);
    EXPECT_EQ(battle.state().total_waves, 3);
    EXPECT_EQ(battle.plot_nodes().size(), static_cast<std::size_t>(SmallField::SPOTS));
    EXPECT_NE(battle.run_mods(), nullptr);
}

TEST(BattleStartTest, AStoredSalvageIsAddedToTheStartingGoldWithoutOverflowing) {
    constexpr int MAX = std::numeric_limits<int>::max();
    // The last column is 0.4 of the gold at defeat less the gold carried in. For 60 carried in
    // that is (210 + 25 - 60) x 0.4 = 70, the same as with none. For MAX - 100 the purse is
    // clamped at MAX, so just 100 counts and 40 is kept; for MAX nothing is left to count.
    struct Case {
        int salvage, gold, salvaged_at_defeat;
    } cases[] = {{0, 150, 70}, {60, 210, 70}, {MAX - 100, MAX, 40}, {MAX, MAX, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salvage);
        SmallField field(stage(1), [&](Battle&, RecordingServices& s) { s.salvage = c.salvage; });
        Battle& battle = *field.battle;
        EXPECT_EQ(battle.gold(), c.gold);
        battle.add_gold(25);
        // The sum is made in long long, since c.gold + 25 would overflow an int in the two rows
        // where the gold is already MAX.
        EXPECT_EQ(battle.gold(), std::min<long long>(MAX, c.gold + 25LL)) << "a kill on top stays clamped";
        // The gold brought in is not salvaged again, however large it was.
        const std::size_t from = field.log.size();
        battle.lose();
        EXPECT_TRUE(contains(field.calls(from), "set_stage_salvage 1 " + std::to_string(c.salvaged_at_defeat)));
    }
}

TEST(BattleEndTest, DefeatKeepsSalvageOfTheGoldStandingAndReportsTheNetGold) {
    SmallField field(stage(1), [](Battle&, RecordingServices& s) { s.salvage = 60; });
    Battle& battle = *field.battle;
    // Two towers stand (100 invested and spent) and 90 gold is left in the purse.
    ASSERT_EQ(field.build(0), BuildResult::Built);
    ASSERT_EQ(field.build(1), BuildResult::Built);
    // The purse holds 210 - 100 = 110 here, so this takes 20. That spending does not enter the
    // ledger: the net gold below is worked out from the 100 of the two towers and not from 120.
    ASSERT_TRUE(battle.spend_gold(battle.gold() - 90));
    std::vector<BattleOutcome> ended;
    battle.ended.connect([&](BattleOutcome o) { ended.push_back(o); });
    // The log already holds the calls of the start and of the two builds, so its length is kept
    // and just the calls made by the defeat are compared.
    const std::size_t from = field.log.size();
    battle.lose();
    // (100 + 90 - 60) x 0.4 = 52 salvaged; 100 - 52 = 48 net.
    EXPECT_EQ(field.calls(from), (std::vector<std::string>{"finish_run defeat 48", "set_stage_salvage 1 52"}));
    EXPECT_EQ(battle.result().salvage, 52);
    EXPECT_EQ(ended, std::vector<BattleOutcome>{BattleOutcome::Defeat});
    // The defeat clears the ledger, so the invested and spent gold can be read from the reported
    // figures but no longer from here.
    EXPECT_EQ(battle.ledger().invested(), 0);
    EXPECT_EQ(battle.ledger().spent(), 0);
    // Nothing of the battle moves any more.
    EXPECT_FALSE(battle.start_wave_now());
    // Plot 2 was never built on; it is refused because the battle is over, and the answer is the
    // same as for a plot that does not exist.
    EXPECT_EQ(field.build(2), BuildResult::NoPlot);
}

TEST(BattleLedgerTest, EachBuildRequestReturnsWhatItCameTo) {
    struct Case {
        const char* what;
        int plot, option, gold;
        // Each row differs from the first in what should stop it: a plot that is not there, an
        // option dearer than the 100 gold held, or an option without a scene although the purse is
        // full. Option 0 costs 50.
        BuildResult result;
    } cases[] = {
        {"built", 0, 0, 150, BuildResult::Built},
        {"no plot", 5, 0, 150, BuildResult::NoPlot},
        {"too poor", 0, 3, 100, BuildResult::TooPoor},
        {"no scene", 0, 7, 150, BuildResult::NoScene},
    };
    for (const Case& c : cases) {
        SmallField field(stage(1));
        Battle& battle = *field.battle;
        // Brings the purse down to the row's gold, and spends 0 in the rows that keep all 150,
        // which must succeed too. It comes before the listeners are connected, so this change is
        // not among the counted gold events.
        ASSERT_TRUE(battle.spend_gold(150 - c.gold));
        std::vector<int> gold_events;
        int built = 0;
        battle.gold_changed.connect([&](int g) { gold_events.push_back(g); });
        battle.tower_built.connect([&](game::BasicTower&, game::TowerPlot&) { ++built; });
        EXPECT_EQ(battle.build_tower(field.plot(c.plot), c.option), c.result) << c.what;
        const bool ok = c.result == BuildResult::Built;
        EXPECT_EQ(battle.tower_plots().size(), ok ? 1u : 0u) << c.what;
        EXPECT_EQ(built, ok ? 1 : 0) << c.what;
        // One booking of the gold: one change of the purse, with its new total.
        EXPECT_EQ(gold_events, ok ? std::vector<int>{c.gold - 50} : std::vector<int>{}) << c.what;
        // In the "too poor" row 50 gold was spent by hand above and the ledger still says 0: it
        // books towers, not every change of the purse.
        EXPECT_EQ(battle.ledger().spent(), ok ? 50 : 0) << c.what;
    }
}

TEST(BattleLedgerTest, UpgradesAddToTheTowersLineAndASaleUndoesItInOneBooking) {
    SmallField field(stage(1));
    Battle& battle = *field.battle;
    // Enough gold that the upgrade loop below should end at the rank cap and not for want of
    // money; a refused upgrade inside the loop fails the test.
    battle.add_gold(2000);
    ASSERT_EQ(field.build(0), BuildResult::Built);
    ASSERT_EQ(field.build(1), BuildResult::Built);
    game::BasicTower& tower = *battle.tower_plots().front().first;
    int upgraded = 0;
    battle.tower_upgraded.connect([&](game::BasicTower&) { ++upgraded; });
    int paid = 0, ranks = 0;
    while (tower.can_upgrade()) {
        // The cost is read before the upgrade, because afterwards upgrade_cost() would speak of
        // the next rank.
        paid += tower.upgrade_cost();
        ASSERT_TRUE(battle.upgrade(tower));
        ++ranks;
    }
    ASSERT_GT(ranks, 0);
    EXPECT_EQ(upgraded, ranks);
    EXPECT_FALSE(battle.upgrade(tower)) << "past the stage's rank cap";
    ASSERT_NE(battle.ledger().line(tower), nullptr);
    EXPECT_EQ(battle.ledger().line(tower)->invested, 50 + paid);
    EXPECT_EQ(battle.ledger().invested(), 100 + paid);
    EXPECT_EQ(battle.ledger().spent(), 100 + paid);

    // The refund is worked out before the sale from the same sum the ledger holds for this tower,
    // its 50 to build plus the upgrades. After the sale the tower has no ledger line to compare
    // with.
    const int refund = game::TowerReport(tower).sell_value(50 + paid);
    const int gold = battle.gold();
    std::vector<int> gold_events;
    battle.gold_changed.connect([&](int g) { gold_events.push_back(g); });
    int sold_for = -1;
    battle.tower_sold.connect([&](game::BasicTower&, int r) { sold_for = r; });
    ASSERT_TRUE(battle.sell(tower));
    EXPECT_EQ(sold_for, refund);
    EXPECT_EQ(gold_events, std::vector<int>{gold + refund});
    EXPECT_EQ(battle.ledger().line(tower), nullptr);
    // The two totals part ways on a sale. Invested loses the tower's whole line and leaves the 50
    // of the other one, while spent goes down just by the refund, so what the sale lost stays
    // counted as spent.
    EXPECT_EQ(battle.ledger().invested(), 50);
    EXPECT_EQ(battle.ledger().spent(), 100 + paid - refund);
    EXPECT_FALSE(battle.sell(tower)) << "a tower is sold once";
    EXPECT_FALSE(battle.overcharge(*battle.tower_plots().front().first)) << "a campaign battle has no overcharge";
    // The reference to the sold tower is not used after this frame. The list of towers and the
    // free plot are checked once the frame has passed.
    field.run(FRAME);
    EXPECT_EQ(battle.tower_plots().size(), 1u);
    EXPECT_EQ(field.build(0), BuildResult::Built) << "the plot takes a build again";
}

// Which services each battle event calls, in order (questions left out).
TEST(BattleServicesTest, EachBattleEventCallsItsServices) {
    // The expected calls are a function of the field and are asked for after the event has run, so
    // a row can take a number from the battle itself, as the kill does with the reward of the
    // current wave.
    struct Case {
        const char* event;
        std::function<void(SmallField&)> act;
        std::function<std::vector<std::string>(SmallField&)> calls;
    };
    const auto fixed = [](std::vector<std::string> lines) { return [lines](SmallField&) { return lines; }; };
    // Starts a wave and waits for its first enemy, then clears the log so that the calls of the
    // wave's start are not mixed with those of the kill. The damage is far above any health an
    // enemy could have here.
    const auto kill_one = [](SmallField& f) {
        f.battle->start_wave_now();
        f.run_until([&] { return f.battle->state().enemies_alive > 0; });
        f.log.clear();
        static_cast<game::BasicEnemy*>(f.battle->enemies().front())->take_damage(1e12);
    };
    // 61 steps of 0.5 s make 30.5 s, past the 30 s mark once, so one checkpoint. The number after
    // the outcome is gold spent less salvage: a defeat with 150 unspent gold salvages 60 and
    // reports 0 - 60 = -60, and leaving after one tower reports 50. One life lost of 10 costs the
    // flawless mark and a star.
    const std::vector<Case> cases = {
        {"30 s of game time", [](SmallField& f) { f.run(0.5, 61); }, fixed({"checkpoint"})},
        {"tower built", [](SmallField& f) { f.build(0); }, fixed({"add_stat towers_built 1"})},
        {"kill", kill_one,
         [](SmallField& f) {
             return std::vector<std::string>{
                 "record_kill", "add_stat enemies_killed 1",
                 "add_stat gold_earned " + std::to_string(f.battle->state().current_plan.reward)};
         }},
        {"life lost", [](SmallField& f) { f.battle->escape(); }, fixed({"add_stat lives_lost 1"})},
        {"victory", [](SmallField& f) { f.battle->win(); },
         fixed({"finish_run victory 0 flawless", "add_stat levels_completed 1", "add_stat flawless_levels 1",
                "complete_level 1 3"})},
        {"victory with a life lost",
         [](SmallField& f) {
             f.battle->escape();
             f.log.clear();
             f.battle->win();
         },
         fixed({"finish_run victory 0", "add_stat levels_completed 1", "complete_level 1 2"})},
        {"defeat", [](SmallField& f) { f.battle->lose(); }, fixed({"finish_run defeat -60", "set_stage_salvage 1 60"})},
        {"leave", [](SmallField& f) { f.battle->field_exiting(); }, fixed({"finish_run leave 0"})},
        {"leave after a tower",
         [](SmallField& f) {
             f.build(0);
             f.log.clear();
             f.battle->leave();
             f.battle->field_exiting();
         },
         fixed({"finish_run leave 50"})},
    };
    for (const Case& c : cases) {
        SmallField field(stage(1));
        // Drops the calls made by the start of the battle, which are the same for each row.
        field.log.clear();
        c.act(field);
        field.run(FRAME);
        EXPECT_EQ(field.calls(), c.calls(field)) << c.event;
    }
}

TEST(BattleEndTest, LeavingIsAnnouncedBeforeTheBattleEndsAndWritesNoProgress) {
    SmallField field(stage(1));
    Battle& battle = *field.battle;
    field.tree.set_time_scale(2.0);
    std::vector<std::string> heard;
    // The listener reads level_over at the moment of the signal, so a battle that ended first
    // would be heard as "leaving after" and fail the comparison.
    battle.leaving.connect([&] { heard.push_back(battle.state().level_over ? "leaving after" : "leaving"); });
    battle.ended.connect([&](BattleOutcome o) { heard.push_back(o == BattleOutcome::Left ? "ended left" : "ended"); });
    const std::size_t from = field.log.size();
    battle.leave();
    // The second call must change nothing: each signal is expected just once.
    battle.leave();
    EXPECT_EQ(heard, (std::vector<std::string>{"leaving", "ended left"}));
    // Leaving alone calls no service. The finish_run line comes when the field exits, as the
    // "leave after a tower" row above shows.
    EXPECT_TRUE(field.calls(from).empty());
    EXPECT_DOUBLE_EQ(field.tree.time_scale(), 1.0);
    EXPECT_FALSE(battle.start_wave_now());
}

TEST(BattleLivesTest, LastStandBlocksEscapesWhileItsShieldStands) {
    SmallField field(stage(1));
    Battle& battle = *field.battle;
    int blocked = 0;
    battle.abilities().absorbed.connect([&] { ++blocked; });
    std::vector<int> lives;
    battle.lives_changed.connect([&](int n, bool) { lives.push_back(n); });
    // Two blocks for three escapes: the first two are absorbed without a lives_changed signal, and
    // the third takes the lives from 10 to 9.
    battle.abilities().raise_shield(6.0, 2);
    for (int i = 0; i < 3; ++i) battle.escape();
    EXPECT_EQ(blocked, 2);
    EXPECT_EQ(lives, std::vector<int>{9});
    EXPECT_EQ(battle.state().lives_lost_this_run, 1);
    // A shield whose time ran out blocks nothing, whatever blocks it had left.
    battle.abilities().raise_shield(6.0, 5);
    // A tick of exactly the shield's 6 s ends it, so the time limit is not inclusive, and the
    // escape that follows gets through with all five blocks unused.
    battle.abilities().tick_shield(6.0);
    battle.escape();
    EXPECT_EQ(blocked, 2);
    EXPECT_FALSE(battle.abilities().ready("last_stand")) << "Last Stand is cast once a battle";
}

TEST(BattleSuppliesTest, ARefusedSupplyIsNeitherSpentNorApplied) {
    // Campaign rules in all but this answer, so the refusal can come from nothing else.
    struct NoSupplies : game::CampaignRules {
        bool offers_supplies() const override { return false; }
    };
    struct Case {
        const char* why;
        int stage;
        const char* id;
        std::function<void(SmallField&)> arrange;
    };
    // Each row breaks one condition and leaves the others met, so a row that passes points at its
    // own check. The unknown "rocket" is in stock for that reason: otherwise it would be refused
    // as not owned.
    const std::vector<Case> cases = {
        {"a battle without supplies", 1, "emergency_health",
         [](SmallField& f) { f.battle->set_rules(std::make_unique<NoSupplies>()); }},
        {"the battle is over", 1, "emergency_health", [](SmallField& f) { f.battle->lose(); }},
        {"none owned", 1, "dynamite", [](SmallField& f) { f.services.stock["dynamite"] = 0; }},
        {"the bomb on a boss stage", 5, "nuclear_bomb", [](SmallField&) {}},
        {"the bomb pending", 1, "emergency_health",
         [](SmallField& f) { f.battle->edit_state().nuclear_pending = true; }},
        {"a map freeze between waves", 1, "freeze", [](SmallField&) {}},
        {"a map freeze while one runs", 1, "freeze",
         [](SmallField& f) {
             f.battle->start_wave_now();
             ASSERT_TRUE(f.battle->use_item("freeze"));
         }},
        {"a supply nobody knows", 1, "rocket", [](SmallField& f) { f.services.stock["rocket"] = 1; }},
        {"the stock cannot be saved", 1, "emergency_health", [](SmallField& f) { f.services.consume_fails = true; }},
    };
    for (const Case& c : cases) {
        SmallField field(stage(c.stage), [](Battle&, RecordingServices& s) {
            for (const char* id : {"emergency_health", "freeze", "area_freeze", "dynamite", "nuclear_bomb"})
                s.stock[id] = 2;
        });
        c.arrange(field);
        // Copied after arrange, because some rows change the stock themselves: one empties the
        // dynamite and another has already used a freeze. Only what the refused call does is
        // compared.
        const auto stock = field.services.stock;
        const int lives = field.battle->state().lives;
        EXPECT_FALSE(field.battle->use_item(c.id)) << c.why;
        EXPECT_EQ(field.services.stock, stock) << c.why;
        EXPECT_EQ(field.battle->state().lives, lives) << c.why;
    }
}
