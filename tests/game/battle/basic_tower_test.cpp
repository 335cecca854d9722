// A tower's rules as the stage driver, the tower card and the Maelstrom see them: ranks
// under the stage's cap and the card's preview of the next, prices, overcharge, target choice,
// timing under rally, site factors and surges, and the press test against a plot below.
#include "game/battle/basic_tower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input_events.h"
#include "game/battle/collision_shape.h"
#include "game/battle/tower_field.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"
#include "game/battle/tower_targeting.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/skill_manager.h"
#include "support/temp_dir.h"

using game::BasicTower;
using game::EffectEntry;
using game::TargetMode;
using game::TowerReport;
using tower_test::Dummy;
using tower_test::Field;

namespace {

// One row per stage: the rank cap expected there, and the report's note once a tower has been
// raised to that cap.
struct CapCase {
    int stage;
    int cap;
    std::string note_at_cap;
};

TEST(BasicTowerTest, RankCapFollowsTheStageAndNamesWhereTheNextRankOpens) {
    const std::vector<CapCase> cases{{1, 2, "Rank 3 unlocks at stage 6"},
                                     {3, 2, "Rank 3 unlocks at stage 6"},
                                     {6, 3, "Rank 4 unlocks at stage 16"},
                                     {20, 4, "Rank 5 unlocks at stage 36"},
                                     {36, 5, ""}};
    for (const CapCase& c : cases) {
        // A new field for each row, so ranks bought at one stage can't carry over to the next.
        Field f(c.stage);
        BasicTower& t = f.tower("basic_tower");
        // A frame of zero seconds lets the tower settle in without using up attack time; the tests
        // below rely on this when they count tenths of a second.
        f.run(0.0);
        EXPECT_EQ(t.rank_cap, c.cap) << "stage " << c.stage;
        while (t.can_upgrade()) ASSERT_TRUE(t.apply_upgrade());
        EXPECT_EQ(t.upgrade_level, c.cap);
        // A cost of 0 at the cap means there is no next rank, not that the next one is free, so
        // callers must ask can_upgrade() first.
        EXPECT_EQ(t.upgrade_cost(), 0);
        EXPECT_FALSE(TowerReport(t).preview().has_value());
        EXPECT_FALSE(t.apply_upgrade());
        EXPECT_EQ(t.upgrade_level, c.cap) << "a refused rank-up changes nothing";
        EXPECT_EQ(TowerReport(t).rank_cap_note(), c.note_at_cap) << "stage " << c.stage;
    }
}

// With no stage given, the field stands at a stage where all five ranks are open, which gives four
// purchases.
TEST(BasicTowerTest, RanksCostTheLadderAndFollowTheEconomyMultiplier) {
    Field plain;
    BasicTower& t = plain.tower("basic_tower");
    plain.run(0.0);
    std::vector<int> costs;
    while (t.can_upgrade()) {
        // The price is read before the rank-up because upgrade_cost() always speaks of the next
        // rank, not the one just bought.
        costs.push_back(t.upgrade_cost());
        t.apply_upgrade();
    }
    EXPECT_EQ(costs, (std::vector<int>{150, 250, 400, 600}));

    Field cheap;
    // A factor of 0.001 turns 150 into 0.15 and 600 into 0.6, yet each rank must still cost 1: a
    // discount can't make a rank free.
    cheap.boon({EffectEntry::factor("economy.upgrade_cost", 0.001)});
    BasicTower& c = cheap.tower("basic_tower");
    cheap.run(0.0);
    int ranks = 0;
    while (c.can_upgrade()) {
        EXPECT_EQ(c.upgrade_cost(), 1);
        c.apply_upgrade();
        ++ranks;
    }
    EXPECT_EQ(ranks, 4);
}

TEST(BasicTowerTest, EachRankMultipliesDamageRangeAndRateAndTheSniperMasters) {
    Field f;
    // The lambda runs before the tower enters the field, so it sets base values that stage growth
    // and ranks then build on.
    BasicTower& t = f.tower("sniper_tower", {}, 100.0, [](BasicTower& s) {
        s.damage = 10.0;
        s.attack_interval = 1.0;
    });
    f.run(0.0);
    const double start_damage = t.damage;  // stage 50 growth applied
    // Growth is 5% a stage after the first, so stage 50 has 49 steps: 10 becomes about 109.2.
    EXPECT_NEAR(start_damage, 10.0 * std::pow(1.05, 49), 1e-9);
    // Taken before the rank-up, as the preview describes the next rank; the checks below then hold
    // it to what the tower really becomes.
    const auto preview = TowerReport(t).preview();
    ASSERT_TRUE(preview.has_value());
    t.apply_upgrade();
    EXPECT_NEAR(t.damage, preview->damage, 1e-9);
    EXPECT_NEAR(t.get_range_radius(), preview->range, 1e-9);
    // The preview gives shots per second, so the tower's interval is inverted to compare them.
    EXPECT_NEAR(1.0 / t.effective_interval(), preview->rate, 1e-9);
    EXPECT_NEAR(t.dps(), preview->dps, 1e-9);
    t.apply_upgrade();
    t.apply_upgrade();
    // Rank 4 is the last at which a preview exists, so this must come before the final rank-up.
    const auto last = TowerReport(t).preview();
    t.apply_upgrade();
    // Four ranks give 1.35^4, about 3.32, and the sniper's mastery a further 1.25: about 4.15
    // times the starting damage.
    EXPECT_NEAR(t.damage, start_damage * std::pow(1.35, 4) * 1.25, 1e-6);
    // Range works the same way with its own factors: 100 * 1.574 * 1.2 is about 188.8.
    EXPECT_NEAR(t.get_range_radius(), 100.0 * std::pow(1.12, 4) * 1.2, 1e-9);
    // The interval takes the four rank factors alone, about 0.6 s in the end; mastery leaves the
    // rate as it is.
    EXPECT_NEAR(t.attack_interval, std::pow(0.88, 4), 1e-12);
    // The last preview must already include the mastery, or the card would promise less than the
    // rank gives.
    EXPECT_NEAR(last->damage, t.damage, 1e-6);
    EXPECT_NEAR(last->range, t.get_range_radius(), 1e-9);
}

struct ChoiceCase {
    TargetMode mode;
    int winner;  // index into the dummies, -1 for none
};

// The data holds two ties: dummies 1 and 2 share progress 0.8, and 1 and 3 share health 20. Dummy
// 1 entered first, so it wins FurthestAlong and LowestHealth.
TEST(BasicTowerTest, ChoosesByModeAndGivesTiesToTheFirstToEnter) {
    // Entered in order 0..3: progress .5, .8, .8, .2; health 50, 20, 90, 20.
    const std::vector<ChoiceCase> cases{{TargetMode::FirstInRange, 0},
                                        {TargetMode::FurthestAlong, 1},
                                        {TargetMode::Last, 3},
                                        {TargetMode::HighestHealth, 2},
                                        {TargetMode::LowestHealth, 1}};
    for (const ChoiceCase& c : cases) {
        Field f;
        BasicTower& t = f.tower("basic_tower", {}, 300.0);
        const double progress[] = {0.5, 0.8, 0.8, 0.2};
        const double health[] = {50, 20, 90, 20};
        std::vector<Dummy*> d;
        for (int i = 0; i < 4; ++i) {
            d.push_back(&f.dummy({20.0 * i, 0.0}, health[i]));
            d.back()->progress = progress[i];
            f.run(0.0);  // one at a time, so the order of entry is fixed
        }
        // All four must be in range before the choice means anything, hence an assert that stops
        // the test.
        ASSERT_EQ(t.enemies_in_range.size(), 4u);
        t.target_mode = static_cast<int>(c.mode);
        EXPECT_EQ(t.choose_target(), d[static_cast<std::size_t>(c.winner)]) << static_cast<int>(c.mode);
    }
}

// The frame's walk of the range list takes off those no longer present (being removed) and makes
// the same choice as pick_target, in every mode and with the frozen skipped or not; those left
// keep the order they entered in, on which ties depend.
TEST(BasicTowerTest, TheFramesWalkDropsTheGoneAndChoosesAsPickTargetDoes) {
    for (const bool skip_frozen : {false, true})
        for (const TargetMode mode : game::TARGET_MODE_ORDER) {
            Field f;
            // The two that go are the tempting ones: dummy 4 has the most progress and the least
            // health, dummy 1 the most health. A walk that still weighed them would choose wrongly
            // in those modes.
            const double progress[] = {0.5, 0.9, 0.8, 0.8, 0.95, 0.2};
            const double health[] = {50, 99, 20, 90, 5, 20};
            const bool gone[] = {false, true, false, false, true, false};
            std::vector<engine::NodeRef<engine::Area2D>> list;
            std::vector<engine::Area2D*> present;
            for (int i = 0; i < 6; ++i) {
                Dummy& d = f.dummy({20.0 * i, 0.0}, health[i]);
                d.progress = progress[i];
                // Dummy 2 ties with 3 on progress and with 5 on health, so skipping the frozen
                // moves the choice from 2 to 3 in FurthestAlong and from 2 to 5 in LowestHealth.
                d.frozen = i == 2;
                if (gone[i])
                    d.queue_free();
                else
                    present.push_back(&d);
                list.emplace_back(&d);
            }
            const int m = static_cast<int>(mode);
            // Asked first, while the list still holds the gone, because drop_gone_and_pick
            // shortens the list it is given.
            engine::Area2D* expected = game::pick_target(list, m, skip_frozen);
            EXPECT_EQ(game::drop_gone_and_pick(list, m, skip_frozen), expected) << m << " " << skip_frozen;
            std::vector<engine::Area2D*> kept;
            for (const auto& ref : list) kept.push_back(ref.get());
            EXPECT_EQ(kept, present) << m;
            EXPECT_EQ(game::pick_target(list, m, skip_frozen), expected) << "the same choice from the list left";
            ASSERT_NE(expected, nullptr);
            EXPECT_FALSE(expected->is_queued_for_deletion());
        }
}

TEST(BasicTowerTest, SkipsTheDeadAndOnlyARankFiveFrostTowerSkipsTheFrozen) {
    // Stage 50 opens rank 5, which the last part of this test needs.
    Field f(50);
    BasicTower& frost = f.tower("frost_tower", {}, 300.0);
    // Zero health counts as dead although the dummy is still in the scene and within range.
    Dummy& dead = f.dummy({10, 0}, 0.0);
    Dummy& ice = f.dummy({20, 0}, 30.0);
    ice.frozen = true;
    f.run(0.0);
    EXPECT_EQ(frost.choose_target(), &ice) << "the dead one is never chosen";
    (void)dead;
    // Towers start at rank 1, so three rank-ups reach 4, one short of the rank that changes the
    // choice.
    for (int i = 0; i < 3; ++i) frost.apply_upgrade();
    EXPECT_EQ(frost.upgrade_level, 4);
    EXPECT_EQ(frost.choose_target(), &ice) << "rank 4 still shoots the frozen";
    frost.apply_upgrade();
    // With the frozen one passed over and the other dead, nobody is left, and null is the normal
    // answer.
    EXPECT_EQ(frost.choose_target(), nullptr) << "rank 5 leaves it";
    const std::size_t before = f.projectiles();
    f.run(0.25, 8);
    EXPECT_EQ(f.projectiles(), before) << "no shot without a target";
}

TEST(BasicTowerTest, FirstShotComesOneIntervalAfterEntryAndDropsGoneTargets) {
    Field f;
    f.tower("basic_tower", {}, 300.0, [](BasicTower& t) { t.attack_interval = 1.0; });
    Dummy& d = f.dummy({100, 0});
    // Nine frames of 0.1 s make 0.9 s, just short of the 1.0 s interval; the tenth frame brings
    // the shot.
    f.run(0.1, 9);
    EXPECT_EQ(f.projectiles(), 0u);
    f.run(0.1, 1);
    f.run(0.0);
    EXPECT_EQ(f.projectiles(), 1u);
    d.queue_free();
    f.run(0.1);
    EXPECT_EQ(f.projectiles(), 0u) << "the arrow goes with its target";
}

TEST(BasicTowerTest, RallyAndRetimingKeepTheCycleInProportion) {
    Field f;
    BasicTower& t = f.tower("basic_tower", {}, 300.0, [](BasicTower& b) { b.attack_interval = 1.0; });
    f.run(0.0);
    t.set_rally_bonus(0.3);
    // The bonus adds to the rate, so it divides the interval: 30% faster means 1.0 / 1.3, about
    // 0.77 s, not 0.7 s.
    EXPECT_NEAR(t.effective_interval(), 1.0 / 1.3, 1e-12);
    // A negative bonus is held at 0, so a rally can't slow a tower down.
    t.set_rally_bonus(-1.0);
    EXPECT_EQ(t.rally_bonus, 0.0);
    EXPECT_NEAR(t.effective_interval(), 1.0, 1e-12);

    // 0.6 s into a 1.0 s cycle (0.4 s left), the interval halves: 0.2 s left, then 0.5 s.
    f.run(0.1, 6);
    EXPECT_NEAR(t.attack_timer()->time_left_sec(), 0.4, 1e-9);
    t.set_site_interval_mult(0.5);
    // The running cycle is scaled by new over old interval, 0.4 * 0.5 / 1.0. A restart here would
    // let repeated changes keep pushing the shot back.
    EXPECT_NEAR(t.attack_timer()->time_left_sec(), 0.2, 1e-9);
    EXPECT_NEAR(t.attack_timer()->wait_time_sec(), 0.5, 1e-12);
    int shots = 0;
    t.attack_timer()->timeout.connect([&shots] { ++shots; });
    f.run(0.1, 2);
    EXPECT_EQ(shots, 1);
    f.run(0.1, 5);
    EXPECT_EQ(shots, 2);
    t.set_site_interval_mult(0.5000000001);  // about equal: nothing changes
    // The zero tolerance shows that the old factor was kept and the tiny change not stored.
    EXPECT_NEAR(t.site_interval_mult, 0.5, 0.0);
}

TEST(BasicTowerTest, NoCombinationFiresFasterThanTheFloor) {
    Field f;
    // Each factor alone would break the floor: 0.06 s * 0.01 is 0.0006 s before ranks, rally, site
    // or surge are counted.
    f.boon({EffectEntry::factor("tower.attack_interval", 0.01), EffectEntry::factor("overcharge.rate", 50.0)});
    BasicTower& t = f.tower("basic_tower", {}, 300.0, [](BasicTower& b) { b.attack_interval = 0.06; });
    f.run(0.0);
    while (t.can_upgrade()) t.apply_upgrade();
    t.set_rally_bonus(10.0);
    t.set_site_interval_mult(0.0);
    t.start_overcharge();
    // The site factor has its own lower bound, so a 0 passed in can't bring the interval to
    // nothing.
    EXPECT_EQ(t.site_interval_mult, 0.05);
    EXPECT_GE(t.attack_interval, 0.05);
    // Bounding the parts isn't enough: 0.05 s with a site factor of 0.05 and a rally divisor of 11
    // is about 0.0002 s, so the combined result must be bounded too.
    EXPECT_DOUBLE_EQ(t.effective_interval(), 0.05);
    EXPECT_DOUBLE_EQ(t.attack_timer()->wait_time_sec(), 0.05);
}

TEST(BasicTowerTest, SurgeThenCoolingOrStraightBackToReady) {
    for (const bool no_downtime : {false, true}) {
        Field f;
        if (no_downtime) f.boon({EffectEntry::switch_on("overcharge.no_downtime")});
        BasicTower& t = f.tower("basic_tower", {}, 300.0, [](BasicTower& b) { b.attack_interval = 1.0; });
        // Health enough to outlast every shot, so the tower has a target throughout.
        f.dummy({50, 0}, 1e9);
        f.run(0.0);
        ASSERT_TRUE(t.can_overcharge());
        t.start_overcharge();
        EXPECT_FALSE(t.can_overcharge());
        EXPECT_DOUBLE_EQ(t.overcharge_rate, 2.0);
        EXPECT_DOUBLE_EQ(t.effective_interval(), 0.5);
        // Twelve frames of 0.5 s make 6 s, by which the surge must be over and the interval back
        // to normal.
        f.run(0.5, 12);
        EXPECT_EQ(t.overcharge_left, 0.0);
        EXPECT_DOUBLE_EQ(t.effective_interval(), 1.0);
        // Without downtime there is no cooling phase to check, so this round ends here.
        if (no_downtime) {
            EXPECT_TRUE(t.can_overcharge());
            continue;
        }
        EXPECT_DOUBLE_EQ(t.overcharge_down_left, 8.0);
        int launched = 0;
        // Counts the timer's timeouts, not arrows; comparing the two shows that cooling holds back
        // the shot while the cycle runs on.
        t.attack_timer()->timeout.connect([&] { ++launched; });
        const std::size_t before = f.projectiles();
        // 7.5 s of the 8 s cooling; the single frame after it completes the wait.
        f.run(0.5, 15);
        EXPECT_GT(launched, 0);
        EXPECT_EQ(f.projectiles(), before) << "cooling: the timer ticks, no shot leaves";
        f.run(0.5, 1);
        EXPECT_TRUE(t.can_overcharge());
    }
}

TEST(BasicTowerTest, OverchargeNeedsAStack) {
    Field f;
    // Clearing run_mods before entry leaves the tower with no stack to draw on.
    BasicTower& t = f.tower("basic_tower", {}, 200.0, [](BasicTower& b) { b.run_mods = nullptr; });
    f.run(0.0);
    EXPECT_FALSE(t.can_overcharge());
    // start_overcharge() checks for itself, so a call made without asking can_overcharge() does
    // nothing.
    t.start_overcharge();
    EXPECT_EQ(t.overcharge_left, 0.0);
}

TEST(BasicTowerTest, APressOutsideTheClickRadiusReachesThePlotBelow) {
    Field f;
    auto made = std::make_unique<game::TowerPlot>();
    made->add_child<game::CollisionShape>(engine::AreaShape::circle(30.0));
    made->set_position({50, 0});
    made->set_scale({2.0, 2.0});
    auto& plot = static_cast<game::TowerPlot&>(f.scene->add_child_node(std::move(made)));
    BasicTower& t = f.tower("basic_tower", {}, 200.0);
    f.run(0.0);
    // Neither the circle's own 30 nor the 60 it would have at double scale: the pick radius
    // doesn't follow the plot's scale.
    EXPECT_NEAR(plot.hit_radius(), 45.0, 1e-9);
    int towers = 0, plots = 0;
    t.tower_clicked.connect([&](BasicTower&) { ++towers; });
    plot.plot_clicked.connect([&](game::TowerPlot&) { ++plots; });
    // This point is the plot's centre and 50 px from the tower: well inside its range of 200, but
    // range must not decide who gets the press.
    engine::MouseButtonEvent far(engine::MouseButton::Left, true, {50, 0});
    f.world->pick(far, {50, 0});
    EXPECT_EQ(towers, 0);
    EXPECT_EQ(plots, 1);
    EXPECT_FALSE(far.handled());
    // 30 px from the tower and 20 px from the plot's centre, so both could take it; the tower
    // comes first and marks the event handled, which keeps it from the plot.
    engine::MouseButtonEvent near(engine::MouseButton::Left, true, {30, 0});
    f.world->pick(near, {30, 0});
    EXPECT_EQ(towers, 1);
    EXPECT_TRUE(near.handled());
    EXPECT_EQ(plots, 1) << "the tower took the press first";
}

TEST(BasicTowerTest, APlotOnATouchDeviceTakesTheWiderRadius) {
    Field f;
    auto made = std::make_unique<game::TowerPlot>();
    made->add_child<game::CollisionShape>(engine::AreaShape::circle(20.0));
    made->set_scale({0.5, 0.5});
    // Set before the plot joins the scene, since the pick area is sized on entry.
    made->touch_device = true;
    auto& plot = static_cast<game::TowerPlot&>(f.scene->add_child_node(std::move(made)));
    EXPECT_NEAR(plot.hit_radius(), 56.0, 1e-9);
    // An explicit radius replaces the touch one and is also in world pixels: despite the 0.5
    // scale, presses at 29 px hit and at 31 px miss.
    plot.set_hit_radius(30.0);
    EXPECT_NEAR(plot.hit_radius(), 30.0, 1e-9);
    plot.mark_built();
    EXPECT_FALSE(plot.visible());
    EXPECT_FALSE(plot.pickable());
    // A built plot refuses even a press at its very centre, so it can't compete with the tower
    // standing on it.
    EXPECT_FALSE(plot.handle_press(plot.global_position()));
    plot.mark_empty();
    EXPECT_TRUE(plot.visible() && plot.pickable() && plot.monitorable());
    int clicks = 0;
    plot.plot_clicked.connect([&](game::TowerPlot&) { ++clicks; });
    EXPECT_TRUE(plot.handle_press(plot.global_position() + engine::Vec2{29, 0}));
    EXPECT_FALSE(plot.handle_press(plot.global_position() + engine::Vec2{31, 0}));
    EXPECT_EQ(clicks, 1);

    // The capture starts before the plot is added because the warning is logged on entry.
    engine::log::Capture log;
    auto squared = std::make_unique<game::TowerPlot>("Square");
    squared->add_child<game::CollisionShape>(engine::AreaShape::rect({40, 40}));
    f.scene->add_child_node(std::move(squared));
    EXPECT_EQ(log.count("TowerPlot Square: no circle to scale; the pick area stays as authored"), 1u);
}

TEST(BasicTowerTest, TargetModesWrapBothWays) {
    Field f;
    BasicTower& t = f.tower("basic_tower");
    t.target_mode = static_cast<int>(TargetMode::FirstInRange);
    t.cycle_target_mode(1);
    EXPECT_EQ(t.target_mode, static_cast<int>(TargetMode::FurthestAlong));
    t.cycle_target_mode(-1);
    EXPECT_EQ(t.target_mode, static_cast<int>(TargetMode::FirstInRange));
    std::vector<std::string> names;
    // Five steps pass through all five modes and end on the starting one, so the names come out in
    // cycling order.
    for (int i = 0; i < 5; ++i) {
        t.cycle_target_mode(1);
        names.push_back(TowerReport(t).stats(0).targeting);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"First", "Last", "Lowest HP", "Highest HP", "First in Range"}));
    // No mode has this number; the report shows a dash for it.
    t.target_mode = 9;
    EXPECT_EQ(TowerReport(t).stats(0).targeting, "\u2014");
}

}  // namespace

namespace {

// Talents are folded in once, on entry: damage, rate and range of the kind's tree.
TEST(BasicTowerTest, TalentsFoldInOnEntryAndARangelessTowerSaysItsRangeSkillsWereIgnored) {
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    // At stage 1 there is no growth yet, so the figures below come from the talents alone.
    Field f(1);
    // The managers must be in the tree before the tower, which reads its talents once as it
    // enters; ranks set later wouldn't reach it.
    auto& profiles = f.tree.root().add_child<game::ProfileManager>(dir);
    auto& levels = f.tree.root().add_child<game::LevelManager>(profiles, dir);
    auto& skills = f.tree.root().add_child<game::SkillManager>(profiles, dir, levels);
    skills.ranks["sharpened_fangs"] = 3;  // damage +9%
    skills.ranks["quick_paws"] = 3;       // interval -3%
    skills.ranks["keen_eyes"] = 3;        // range +7.5%
    skills.ranks["deep_chill"] = 3;       // another tree's talent: no effect on a Basic Tower
    BasicTower& t = f.tower("basic_tower", {}, 200.0, [](BasicTower& b) {
        b.damage = 10.0;
        b.attack_interval = 1.0;
    });
    EXPECT_NEAR(t.damage, 10.9, 1e-9);
    EXPECT_NEAR(t.attack_interval, 0.97, 1e-9);
    EXPECT_NEAR(t.get_range_radius(), 215.0, 1e-9);
    // The timer already runs on the shortened interval, so the first shot gains from the talent
    // too.
    EXPECT_NEAR(t.attack_timer()->wait_time_sec(), 0.97, 1e-9);

    engine::log::Capture log;
    auto bare = std::make_unique<BasicTower>("Bare");
    bare->tower_id = "basic_tower";
    // Added directly rather than through f.tower(), so the tower has no range shape.
    auto& b = static_cast<BasicTower&>(f.scene->add_child_node(std::move(bare)));
    EXPECT_EQ(log.count("Tower Basic Tower: no range shape; its range skills were ignored."), 1u);
    EXPECT_EQ(b.get_range_radius(), 0.0);
    // Selecting the tower and running a frame must both work without a range shape; getting
    // through them is the check.
    b.set_selected(true);
    f.run(0.0);
}

}  // namespace
