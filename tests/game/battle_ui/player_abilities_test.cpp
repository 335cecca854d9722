/*
 * Casts abilities in a small running battle and checks when a cast is allowed, what it hits and
 * how long its effect lasts. A test puts a PlayerAbilities node into the scene with start(), then
 * either calls cast() with a world point or goes through select_ability() and pointer presses on
 * the overlay. Results are read back from the ledger, from the lists of running effects, and from
 * the bonuses left on towers and enemies. Battle time passes in run(seconds, frames), and run(0.0)
 * gives the nodes a frame without using up any time.
 */
#include "game/battle_ui/player_abilities.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle_ui/ability_rules.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/last_stand_fx.h"
#include "game/battle_ui/support/drawer_fixture.h"
#include "game/data/run_modifiers.h"

namespace {

using game::AbilityLoadout;
using game::battle_ui::PlayerAbilities;

// Gives every listed id the same rank. The ranks are filled before the ids are moved out, because
// the loop reads the same vector. An empty list gives an empty loadout.
AbilityLoadout loadout(std::vector<std::string> ids, int rank = 1) {
    AbilityLoadout l;
    for (const auto& id : ids) l.ranks[id] = rank;
    l.ids = std::move(ids);
    return l;
}

struct PlayerAbilitiesTest : ability_test::DrawerFixture {
    // The model and the hooks are taken at the moment of the call, so a test that wants another
    // battle calls begin() first. The scene owns the node; `abilities` just points at the latest
    // one and is not to be used once that node has been freed.
    PlayerAbilities& start(const AbilityLoadout& l) {
        auto& a = battle.scene->add_child<PlayerAbilities>(settings);
        a.setup(*model, hooks(), l);
        abilities = &a;
        return a;
    }
    // A button's text is the ability's name, a line break, then its state, and this returns what
    // follows the first break. The id must be in the loadout, since cast_button() gives null for
    // others.
    std::string state_of(std::string_view id) const {
        const std::string text = abilities->cast_button(id)->text();
        return text.substr(text.find('\n') + 1);
    }
    PlayerAbilities* abilities = nullptr;
};

TEST_F(PlayerAbilitiesTest, AvailableOnlyDuringAWaveForAnOwnedReadyAbility) {
    struct Case {
        const char* what;
        // Takes the fixture as an argument because the table is built before the battle and the
        // abilities of its cases exist.
        std::function<void(PlayerAbilitiesTest&)> arrange;
        bool expected;
    };
    const std::vector<Case> cases{
        {"ready during a wave", [](PlayerAbilitiesTest&) {}, true},
        {"not equipped", [](PlayerAbilitiesTest& t) { t.abilities->loadout = {"vine_snare"}; }, false},
        {"rank 0", [](PlayerAbilitiesTest& t) { t.abilities->ranks["rallying_cry"] = 0; }, false},
        {"battle over", [](PlayerAbilitiesTest& t) { t.model->leave(); }, false},
        {"nuclear bomb pending", [](PlayerAbilitiesTest& t) { t.launch_nuclear(); }, false},
        {"between waves", [](PlayerAbilitiesTest& t) { t.end_wave(); }, false},
        {"cooling", [](PlayerAbilitiesTest& t) { t.abilities->ledger().cooldowns["rallying_cry"] = 0.01; }, false},
    };
    for (const Case& c : cases) {
        // A fresh battle for each case, as leaving the battle or launching the bomb would
        // otherwise carry over into the next one.
        begin();
        start_wave();
        auto& a = start(loadout({"rallying_cry", "last_stand"}));
        // No frame runs between the change and the question, so available() has to answer from the
        // present state and not from one remembered at the last update.
        c.arrange(*this);
        EXPECT_EQ(a.available("rallying_cry"), c.expected) << c.what;
        a.queue_free();
        run(0.0);
    }
    begin();
    start_wave();
    auto& a = start(loadout({"last_stand"}));
    EXPECT_TRUE(a.available("last_stand"));
    // Set by hand in place of a real cast, so no cooldown is involved: the used flag alone must
    // refuse.
    a.ledger().shield_used = true;
    EXPECT_FALSE(a.available("last_stand")) << "Last Stand is once per battle";
}

TEST_F(PlayerAbilitiesTest, ButtonsWaitForTheWaveAndKeepAFrozenCooldownInTheBreak) {
    model->run_mods()->apply_boon({"quick", {game::EffectEntry::factor("ability.cooldown", 0.85)}});
    // Rallying Cry is refused without a tower in its circle, so the cast below needs this one.
    tower_at({300, 0});
    auto& a = start(loadout({"rallying_cry", "vine_snare"}));
    end_wave();
    run(0.1);
    EXPECT_EQ(state_of("rallying_cry"), "WAIT FOR WAVE");
    EXPECT_TRUE(a.cast_button("rallying_cry")->disabled());

    start_wave();
    run(0.0);
    EXPECT_EQ(state_of("rallying_cry"), "READY");
    EXPECT_FALSE(a.cast_button("rallying_cry")->disabled());
    ASSERT_TRUE(a.cast("rallying_cry", {300, 0}));
    EXPECT_DOUBLE_EQ(a.ledger().cooldowns["rallying_cry"], 45.0 * 0.85);
    // No run() since the cast, so the button must already show the new cooldown.
    EXPECT_EQ(state_of("rallying_cry"), "39s") << "38.25 s rounds up";

    run(1.0);
    EXPECT_NEAR(a.ledger().cooldowns["rallying_cry"], 37.25, 1e-9);
    end_wave();
    // Taken after the wave has ended and compared exactly: three frames of 5 s would change it if
    // even one of them counted.
    const double at_the_break = a.ledger().cooldowns["rallying_cry"];
    run(5.0, 3);
    EXPECT_DOUBLE_EQ(a.ledger().cooldowns["rallying_cry"], at_the_break) << "cooldowns stand still between waves";
    EXPECT_EQ(state_of("rallying_cry"), "38s");
    // Vine Snare was never cast and has no cooldown; the break alone disables it.
    EXPECT_TRUE(a.cast_button("vine_snare")->disabled());
}

TEST_F(PlayerAbilitiesTest, CooldownsRunOnTheGameClock) {
    auto& a = start(loadout({"vine_snare"}));
    ASSERT_TRUE(a.cast("vine_snare", {500, 0}));
    battle.tree.set_time_scale(2.0);
    // Five frames of 1 s at double speed are 10 s of game time, so 40 s falls to 30 s.
    run(1.0, 5);
    EXPECT_NEAR(a.ledger().cooldowns["vine_snare"], 40.0 - 10.0, 1e-6) << "2x speed halves the real wait";
}

TEST_F(PlayerAbilitiesTest, EmptyLoadoutStillOpensTheDrawerWithItsLine) {
    auto& a = start(loadout({}));
    EXPECT_NE(a.ability_menu()->find<engine::Label>("EmptyLoadout"), nullptr);
    EXPECT_EQ(a.ability_menu()->find<engine::Label>("EmptyLoadout")->text(), "Unlock abilities in Skills at camp");
    EXPECT_EQ(a.cast_button("rallying_cry"), nullptr);
    a.toggle_menu();
    EXPECT_TRUE(a.ability_menu()->visible());
    EXPECT_EQ(a.menu_toggle()->text(), "ABILITIES  \u2212");
    a.toggle_menu();
    EXPECT_FALSE(a.ability_menu()->visible());
    EXPECT_EQ(a.menu_toggle()->text(), "ABILITIES  +");
}

TEST_F(PlayerAbilitiesTest, TargetRulesForRoadsAndEnemies) {
    // The road runs along y = 0 in the world.
    struct Case {
        const char* what;
        const char* id;
        engine::Vec2 tap;
        bool casts;
    };
    const std::vector<Case> cases{
        {"snare 100 px off the road snaps onto it", "vine_snare", {400, 100}, true},
        {"snare 120 px off the road is refused", "vine_snare", {400, 120}, false},
        {"barrage exactly 110 px off snaps", "banana_barrage", {400, 110}, true},
        {"barrage 111 px off is refused", "banana_barrage", {400, 111}, false},
        {"prey 60 px from an enemy is marked", "marked_prey", {600, 60}, true},
        {"prey 70 px from an enemy is not", "marked_prey", {600, 70}, false},
    };
    // The enemy stands at (600, 0), so the prey taps are exactly 60 and 70 px from it, and the
    // reach ends somewhere between.
    enemy_at(600);
    for (const Case& c : cases) {
        // A new node with an empty ledger for each case; a cooldown left by the accepted snare
        // would make the next one fail for the wrong reason.
        auto& a = start(loadout({c.id}));
        EXPECT_EQ(a.cast(c.id, c.tap), c.casts) << c.what;
        EXPECT_EQ(a.ledger().cooldowns[c.id] > 0.0, c.casts) << c.what << ": a refusal starts no cooldown";
        // Compared as a string_view, since == on two char pointers would compare addresses and not
        // text.
        if (c.casts && std::string_view(c.id) == "vine_snare") {
            ASSERT_EQ(a.patches.size(), 1u);
            EXPECT_EQ(a.patches[0].at, engine::Vec2(400, 0)) << "the patch lies on the road";
        }
        a.queue_free();
        run(0.0);
    }
}

TEST_F(PlayerAbilitiesTest, OnEqualDistanceTheLaterEnemyIsPicked) {
    game::BasicEnemy& first = enemy_at(500);
    game::BasicEnemy& second = enemy_at(540);
    auto& a = start(loadout({"marked_prey"}, 2));
    // The tap is 20 px from both enemies. A search that replaced its pick just for a strictly
    // smaller distance would keep the first one.
    ASSERT_TRUE(a.cast("marked_prey", {520, 0}));
    EXPECT_DOUBLE_EQ(second.mark_bonus, 0.3);
    EXPECT_DOUBLE_EQ(first.mark_bonus, 0.0);
}

TEST_F(PlayerAbilitiesTest, WithoutRoadCurvesAnyPointCountsAsOnTheRoad) {
    // The second argument leaves the road curves out. With a road at y = 0 this tap, 900 px away,
    // would be refused; here the patch lies where the tap fell, without snapping.
    begin({}, false);
    start_wave();
    auto& a = start(loadout({"vine_snare"}));
    EXPECT_TRUE(a.cast("vine_snare", {400, 900}));
    EXPECT_EQ(a.patches.at(0).at, engine::Vec2(400, 900));
}

TEST_F(PlayerAbilitiesTest, BarrageLandsThreeVolleysAtTheirTimes) {
    begin({.level_number = 11});
    start_wave();
    game::BasicEnemy& inside = enemy_at(500, 1000.0);
    game::BasicEnemy& outside = enemy_at(700, 1000.0);
    auto& a = start(loadout({"banana_barrage"}, 3));
    ASSERT_TRUE(a.cast("banana_barrage", {500, 0}));
    ASSERT_EQ(a.volleys.size(), 3u);
    // Damage grows by 5% for each level after the first: at level 11 that is 12 × 1.05^10, about
    // 19.55.
    const double per_volley = 12.0 * std::pow(1.05, 10);
    EXPECT_NEAR(a.volleys[0].damage, 19.55, 0.01);
    // Turns lost health into a count of volleys; rounding absorbs the floating-point remainder.
    // With 1000 health the enemy outlives all three, which take about 59.
    const auto hits = [&] { return std::round((1000.0 - inside.current_health) / per_volley); };
    // Pairs of time since the cast and volleys landed by then, set just before and just after each
    // landing. The times are absolute, so the loop runs the difference from the previous entry.
    const std::vector<std::pair<double, double>> timeline{{0.30, 0}, {0.40, 1}, {0.75, 1},
                                                          {0.85, 2}, {1.20, 2}, {1.30, 3}};
    double now = 0.0;
    for (const auto& [at, expected] : timeline) {
        run(at - now);
        now = at;
        EXPECT_EQ(hits(), expected) << "at " << at << " s";
    }
    EXPECT_DOUBLE_EQ(outside.current_health, 1000.0) << "200 px away is outside the 180 px blast";
    EXPECT_TRUE(a.volleys.empty());
    EXPECT_EQ(a.barrage_impacts.size(), 2u) << "the first impact has faded 0.55 s after it landed";
    run(0.6);
    EXPECT_TRUE(a.barrage_impacts.empty()) << "impacts are drawn for 0.55 s";
}

TEST_F(PlayerAbilitiesTest, LastStandBlocksItsChargesThenIsUsedForTheStage) {
    model->run_mods()->apply_boon({"wall", {game::EffectEntry::amount("ability.shield_charges", 1.7)}});
    auto& a = start(loadout({"last_stand"}, 2));
    // Last Stand needs no target, so choosing it casts at once and no aiming follows.
    a.select_ability("last_stand");
    EXPECT_TRUE(a.ledger().shield_used);
    ASSERT_NE(a.shield_fx(), nullptr);
    run(0.0);
    EXPECT_EQ(state_of("last_stand"), "3 blocks \u00b7 6.0s");
    // Each call uses up one block and tells whether there was one. Running out does not end the
    // shield: its time goes on, as the 5.5 s below shows.
    EXPECT_TRUE(a.ledger().absorb());
    EXPECT_TRUE(a.ledger().absorb());
    EXPECT_TRUE(a.ledger().absorb());
    EXPECT_FALSE(a.ledger().absorb()) << "no blocks left: the escape costs a life";
    run(0.5);
    EXPECT_EQ(state_of("last_stand"), "0 blocks \u00b7 5.5s");
    run(6.0);
    EXPECT_EQ(state_of("last_stand"), "USED THIS STAGE");
    EXPECT_TRUE(a.cast_button("last_stand")->disabled());
    EXPECT_FALSE(a.cast("last_stand", {}));
}

TEST_F(PlayerAbilitiesTest, RallyEndsWithoutTouchingATowerSoldDuringIt) {
    game::BasicTower& kept = tower_at({300, 0});
    game::BasicTower& sold = tower_at({350, 40});
    game::BasicTower& far = tower_at({900, 0});
    auto& a = start(loadout({"rallying_cry"}, 2));
    EXPECT_FALSE(a.cast("rallying_cry", {300, 700})) << "no tower inside the circle";
    // The towers are 20, 50 and 580 px from this point, so the first two are inside the circle.
    ASSERT_TRUE(a.cast("rallying_cry", {320, 0}));
    EXPECT_DOUBLE_EQ(kept.rally_bonus, 0.3);
    EXPECT_DOUBLE_EQ(sold.rally_bonus, 0.3);
    EXPECT_DOUBLE_EQ(far.rally_bonus, 0.0);
    run(2.0);
    ASSERT_TRUE(model->sell(sold));
    // Lets the sold tower leave the scene while the rally still runs, so that the rally ends with
    // one of its towers gone.
    run(0.0);
    run(4.1);
    EXPECT_TRUE(a.rallies.empty());
    EXPECT_DOUBLE_EQ(kept.rally_bonus, 0.0);
}

TEST_F(PlayerAbilitiesTest, AnEndingRallyLeavesTheBonusOfOneStillRunning) {
    game::BasicTower& shared = tower_at({300, 0});
    game::BasicTower& only_first = tower_at({100, 0});
    auto& a = start(loadout({"rallying_cry"}, 1));
    ASSERT_TRUE(a.cast("rallying_cry", {150, 0}));
    run(3.0);
    // The cooldown is cleared by hand because 3 s is far short of it, and the rank is raised so
    // that the two rallies give different bonuses, 0.2 and 0.4.
    a.ledger().cooldowns["rallying_cry"] = 0.0;
    a.ranks["rallying_cry"] = 3;
    ASSERT_TRUE(a.cast("rallying_cry", {400, 0}));
    // The shared tower is in both circles and gets the stronger bonus, not the sum of 0.6.
    EXPECT_DOUBLE_EQ(shared.rally_bonus, 0.4);
    EXPECT_DOUBLE_EQ(only_first.rally_bonus, 0.2);
    // The first rally is now 6.1 s old and over, the second 3.1 s old and running. Simply zeroing
    // the bonus of every tower in the ending rally would strip the shared one too early.
    run(3.1);
    ASSERT_EQ(a.rallies.size(), 1u);
    EXPECT_DOUBLE_EQ(only_first.rally_bonus, 0.0);
    EXPECT_DOUBLE_EQ(shared.rally_bonus, 0.4) << "the second rally still runs over it";
    run(3.0);
    EXPECT_DOUBLE_EQ(shared.rally_bonus, 0.0);
}

TEST_F(PlayerAbilitiesTest, SnarePatchSlowsEnemiesWithinItsCircleUntilItWithers) {
    game::BasicEnemy& near = enemy_at(450);
    game::BasicEnemy& away = enemy_at(700);
    auto& a = start(loadout({"vine_snare"}, 1));
    ASSERT_TRUE(a.cast("vine_snare", {500, 0}));
    run(0.1);
    // The factor multiplies speed, so 1.0 means free. This enemy is 50 px from the patch, the
    // other 200 px.
    EXPECT_DOUBLE_EQ(near.snare_factor, 0.6);
    EXPECT_DOUBLE_EQ(away.snare_factor, 1.0);
    run(4.0);
    EXPECT_TRUE(a.patches.empty()) << "rank 1 lasts 4 s";
    EXPECT_DOUBLE_EQ(near.snare_factor, 1.0);
    // Quiet frames between patches: one laid later snares again, and its withering frees again.
    run(2.0);
    a.ledger().cooldowns["vine_snare"] = 0.0;
    ASSERT_TRUE(a.cast("vine_snare", {700, 0}));
    run(0.1);
    EXPECT_DOUBLE_EQ(near.snare_factor, 1.0);
    EXPECT_DOUBLE_EQ(away.snare_factor, 0.6);
    run(4.0);
    EXPECT_DOUBLE_EQ(away.snare_factor, 1.0);
}

TEST_F(PlayerAbilitiesTest, AimingEndsByItselfWhenTheWaveEnds) {
    auto& a = start(loadout({"vine_snare"}));
    a.select_ability("vine_snare");
    ASSERT_TRUE(a.overlay()->visible());
    EXPECT_EQ(panels_closed, 1);
    run(0.1);
    EXPECT_TRUE(a.overlay()->visible());
    end_wave();
    // The end of the wave is noticed in a frame update, so aiming is still on until one has run.
    run(0.016);
    EXPECT_FALSE(a.overlay()->visible());
    EXPECT_TRUE(a.target_id.empty());
}

TEST_F(PlayerAbilitiesTest, MarkedPreyOnEmptyGroundKeepsAimingWithItsHint) {
    auto& a = start(loadout({"marked_prey"}));
    a.select_ability("marked_prey");
    EXPECT_EQ(a.hint()->text(), "Marked Prey \u2014 Tap an enemy to cast. Esc / right-click cancels.");
    // The overlay must have stood on screen for a moment before it takes a press.
    settle();
    press(screen_point({400, 0}));
    EXPECT_TRUE(a.overlay()->visible());
    EXPECT_EQ(a.hint()->text(), "Target unavailable. Choose another target or cancel.");
    EXPECT_EQ(a.ledger().cooldowns["marked_prey"], 0.0);
}

TEST_F(PlayerAbilitiesTest, EscCancelsAimingFirstThenClosesTheDrawer) {
    auto& a = start(loadout({"vine_snare"}));
    a.toggle_menu();
    a.select_ability("vine_snare");
    EXPECT_FALSE(a.ability_menu()->visible()) << "choosing an ability closes the drawer";
    a.toggle_menu();
    ASSERT_TRUE(a.overlay()->visible());
    // The result tells the caller whether Esc was used here: true when something was closed, false
    // when nothing was open.
    EXPECT_TRUE(a.handle_escape());
    EXPECT_FALSE(a.overlay()->visible());
    EXPECT_TRUE(a.ability_menu()->visible());
    EXPECT_TRUE(a.handle_escape());
    EXPECT_FALSE(a.ability_menu()->visible());
    EXPECT_FALSE(a.handle_escape()) << "nothing left for Esc to close";
}

// A tap lands where the player sees it, whatever the HUD scale.
class AbilityTargetMapping : public PlayerAbilitiesTest, public ::testing::WithParamInterface<double> {};

TEST_P(AbilityTargetMapping, ATapOnAnEnemyMarksIt) {
    set_hud_scale(GetParam());
    game::BasicEnemy& prey = enemy_at(650);
    auto& a = start(loadout({"marked_prey"}));
    a.select_ability("marked_prey");
    settle();
    const engine::Vec2 seen = screen_point({650, 0});
    EXPECT_TRUE(move_to(seen + engine::Vec2{5, 5})) << "the overlay takes the motion";
    EXPECT_TRUE(a.has_target);
    // The pointer is 5 px off in both directions, yet the target is the enemy's own position:
    // aiming snaps to the prey.
    EXPECT_NEAR(a.world_to_overlay(a.target_at).x, hud_point({650, 0}).x, 1e-6);
    // The ring is drawn in HUD coordinates, so 48 world px are scaled by the view's zoom and
    // divided by the HUD scale. With a zoom of 0.8 that is 64 at scale 0.6 and 38.4 at 1.0.
    EXPECT_NEAR(a.ring_radius(), 48.0 * ability_test::VIEW_ZOOM / GetParam(), 1e-9);
    EXPECT_TRUE(press(seen));
    EXPECT_GT(prey.mark_bonus, 0.0);
    EXPECT_FALSE(a.overlay()->visible()) << "a successful cast ends aiming";
}

TEST_P(AbilityTargetMapping, ARightPressCancelsAndAMissKeepsAiming) {
    set_hud_scale(GetParam());
    auto& a = start(loadout({"banana_barrage"}));
    a.select_ability("banana_barrage");
    settle();
    // This point is 400 world px from the road. The overlay takes the press even though the cast
    // is refused, so it does not reach what lies below.
    EXPECT_TRUE(press(screen_point({400, 400})));
    EXPECT_TRUE(a.overlay()->visible());
    EXPECT_EQ(a.hint()->text(), "No valid target. Choose a point on the path or cancel.");
    EXPECT_TRUE(press(screen_point({400, 400}), engine::GuiMouseButton::Right));
    EXPECT_FALSE(a.overlay()->visible());
    EXPECT_EQ(a.ledger().cooldowns["banana_barrage"], 0.0);
}

// A HUD shrunk, unscaled and enlarged: at 1.0 alone, a mix-up of screen and HUD coordinates would
// go unnoticed.
INSTANTIATE_TEST_SUITE_P(HudScales, AbilityTargetMapping, ::testing::Values(0.6, 1.0, 1.4));

}  // namespace
