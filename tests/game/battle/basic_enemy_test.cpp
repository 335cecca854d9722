// The enemy's rules as a player would notice them: how fast it walks under slows and
// snares, how much a hit takes through mark, resistance and shield, when frost hits
// freeze it, where regeneration works, and the order and uniqueness of its end.
#include "game/battle/basic_enemy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/filled_rect.h"
#include "game/battle/ice_encasement.h"
#include "game/services/mob_variations.h"

using battle_test::Battle;
using game::BasicEnemy;

namespace {

// One row: the slow and snare factors, where 1.0 means unhindered, and the pace the enemy must
// then report.
struct PaceCase {
    double slow;
    double snare;
    bool immune;
    double pace;
};

TEST(BasicEnemyTest, PaceMergesSlowAndSnareDownToTheFloor) {
    const std::vector<PaceCase> cases{{1.0, 1.0, false, 1.0},  {0.5, 0.6, false, 0.3}, {0.3, 0.6, false, 0.25},
                                      {0.1, 1.0, false, 0.1},  {1.0, 0.6, false, 0.6}, {0.2, 0.2, false, 0.2},
                                      {0.4, 0.4, false, 0.25}, {0.1, 0.6, true, 1.0},  {0.05, 1.0, false, 0.05}};
    Battle b;
    BasicEnemy& e = b.spawn();
    for (const PaceCase& c : cases) {
        // The fields are written directly, past apply_slow, so the merging is tested apart from
        // the rules for applying and timing a slow.
        e.slow_factor = c.slow;
        e.snare_factor = c.snare;
        e.slow_immune = c.immune;
        EXPECT_NEAR(e.movement_pace(), c.pace, 1e-9) << c.slow << " x " << c.snare << (c.immune ? " immune" : "");
    }
}

// Two frames of 0.5 s at 100 px per second and half pace make 50 px. The walk animation slows by
// the same factor, so the feet keep step with the ground.
TEST(BasicEnemyTest, WalksBySpeedTimesPaceAndFacesItsWay) {
    Battle b;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) { en.speed = 100.0; });
    b.run(0.0);
    e.apply_slow(0.5, 10.0);
    b.run(0.5, 2);
    EXPECT_NEAR(e.path_follow->progress_px(), 50.0, 1e-6);
    EXPECT_NEAR(e.global_position().x, 50.0, 1e-6);
    EXPECT_NEAR(e.sprite()->speed_scale(), 0.5, 1e-9);
    EXPECT_FALSE(e.sprite()->flip_h());
}

// After one second at 100 px per second the enemy stands at x = 100. The query there must find it
// and the one at x = 300 must not, so its place in the collision world has to follow the walk.
TEST(BasicEnemyTest, IsFoundByAnAreaQueryWhereItWalks) {
    Battle b;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) { en.speed = 100.0; });
    b.run(0.5, 2);
    const auto near = b.world->intersect_circle({100.0, 0.0}, 10.0);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_EQ(near.front(), &e);
    EXPECT_TRUE(b.world->intersect_circle({300.0, 0.0}, 10.0).empty());
}

// One slow applied to the enemy, followed by a pause before the next.
struct SlowStep {
    double factor;
    double duration;
    double wait;  // seconds that pass after this slow
};

// A sequence of slows on a new enemy, with the factor and the remaining seconds expected at its
// end.
struct SlowCase {
    const char* what;
    std::vector<SlowStep> steps;
    double factor;
    double time_left;
};

// Factor and time are merged separately. A 5 s slow of 0.8 has 4 s left after a second; a 0.4 slow
// of 1 s then lowers the factor to 0.4 but leaves the 4 s. In the fourth case the 0.3 slow lasts 1
// s and the wait is 1.5 s, so the later 0.8 has nothing stronger to yield to.
TEST(BasicEnemyTest, SlowsKeepTheStrongestFactorAndTheLongestTime) {
    const std::vector<SlowCase> cases{
        {"a weak slow lengthens a strong one", {{0.4, 2.0, 1.0}, {0.8, 5.0, 0.0}}, 0.4, 5.0},
        {"a strong slow strengthens a long one", {{0.8, 5.0, 1.0}, {0.4, 1.0, 0.0}}, 0.4, 4.0},
        {"too strong a slow holds at 0.05", {{0.01, 1.0, 0.0}}, 0.05, 1.0},
        {"a spent slow no longer counts", {{0.3, 1.0, 1.5}, {0.8, 2.0, 0.0}}, 0.8, 2.0},
        {"slows never multiply", {{0.5, 2.0, 0.0}, {0.5, 2.0, 0.0}}, 0.5, 2.0},
    };
    for (const SlowCase& c : cases) {
        Battle b;
        BasicEnemy& e = b.spawn();
        b.run(0.0);
        for (const SlowStep& s : c.steps) {
            e.apply_slow(s.factor, s.duration);
            // The wait is split into ten frames, so the timers run down in small steps as in play;
            // a wait of 0 runs no frame.
            if (s.wait > 0.0) b.run(s.wait / 10.0, 10);
        }
        EXPECT_NEAR(e.slow_factor, c.factor, 1e-9) << c.what;
        EXPECT_NEAR(e.slow_time_left, c.time_left, 1e-6) << c.what;
    }
}

// The two effects are ignored at different points. apply_slow leaves slow_factor at 1.0, while the
// snare factor is really stored as 0.6 and it is movement_pace that disregards it. The tint must
// stay plain too, or the player would see a slow that has no effect.
TEST(BasicEnemyTest, SlowImmuneIgnoresSlowAndSnareButFreezes) {
    Battle b;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) { en.slow_immune = true; });
    b.run(0.0);
    e.apply_slow(0.2, 5.0);
    e.snare_factor = 0.6;
    b.run(0.1);
    EXPECT_DOUBLE_EQ(e.slow_factor, 1.0);
    EXPECT_DOUBLE_EQ(e.movement_pace(), 1.0);
    EXPECT_EQ(e.sprite()->modulate(), e.base_tint());
    e.apply_freeze(1.0);
    EXPECT_TRUE(e.is_frozen());
    const double at = e.path_follow->progress_px();
    // Three frames of 0.1 s stay inside the 1 s freeze, so the enemy may not move at all.
    b.run(0.1, 3);
    EXPECT_DOUBLE_EQ(e.path_follow->progress_px(), at);
}

// A slow alone mixes 0.65 of its tint into the base, a snare alone 0.55 of its own. With both, the
// two tints are first blended half and half and the result is mixed in at 0.65.
TEST(BasicEnemyTest, TintShowsChillAndSnare) {
    Battle b;
    BasicEnemy& e = b.spawn();
    b.run(0.0);
    const engine::Color base = e.base_tint();
    // The tint is checked with no frame in between, so apply_slow has to recolour the sprite
    // itself. The snare is a plain field, and its colour is checked after the next frame.
    e.apply_slow(0.5, 1.0);
    EXPECT_TRUE(e.sprite()->modulate().is_equal_approx(base.lerp_to(BasicEnemy::SLOW_TINT, 0.65)));
    e.snare_factor = 0.6;
    b.run(0.01);
    const engine::Color both = BasicEnemy::SLOW_TINT.lerp_to(BasicEnemy::SNARE_TINT, 0.5);
    EXPECT_TRUE(e.sprite()->modulate().is_equal_approx(base.lerp_to(both, 0.65)));
    b.run(0.1, 10);  // the slow runs out
    EXPECT_DOUBLE_EQ(e.slow_factor, 1.0);
    EXPECT_TRUE(e.sprite()->modulate().is_equal_approx(base.lerp_to(BasicEnemy::SNARE_TINT, 0.55)));
    e.snare_factor = 1.0;
    b.run(0.01);
    EXPECT_TRUE(e.sprite()->modulate().is_equal_approx(base));
}

// One hit: the enemy's resistance, mark and shield before it, the number shown to the player, and
// what is left of shield and health after it.
struct HitCase {
    const char* what;
    std::string kind;
    double own_resistance;
    double mark;
    double shield_ratio;
    double hit;
    double shown;
    double shield_left;
    double health_left;
};

TEST(BasicEnemyTest, DamageGoesThroughMarkResistanceAndShield) {
    // Health 100 (bandit raider factors 1.0; stone golem resists 0.25 of its own).
    const std::vector<HitCase> cases{
        {"plain hit", "bandit_raider", 0.0, 0.0, 0.0, 10.0, 10.0, 0.0, 90.0},
        {"mark 0.2 and resistance 0.25", "bandit_raider", 0.25, 0.2, 0.0, 10.0, 9.0, 0.0, 91.0},
        {"kind 0.25 and run 0.2 resist 0.4", "stone_golem", 0.2, 0.0, 0.0, 10.0, 6.0, 0.0, 94.0},
        {"a shield of 5 takes 5 of 8, health 3", "bandit_raider", 0.0, 0.0, 0.05, 8.0, 8.0, 0.0, 97.0},
        {"the shown number ignores the shield", "bandit_raider", 0.25, 0.2, 0.5, 10.0, 9.0, 41.0, 100.0},
        {"resistance caps at 0.9", "stone_golem", 0.95, 0.0, 0.0, 10.0, 1.0, 0.0, 99.0},
        {"no damage from a hit of 0", "bandit_raider", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 100.0},
        {"no damage from a negative hit", "bandit_raider", 0.0, 0.0, 0.0, -5.0, 0.0, 0.0, 100.0},
    };
    for (const HitCase& c : cases) {
        Battle b;
        BasicEnemy& e = b.spawn(c.kind, [&](BasicEnemy& en) {
            en.max_health = 100.0;
            en.damage_resistance = std::min(c.own_resistance, 0.9);
            en.shield_ratio = c.shield_ratio;
        });
        // Health is set again after entry, so the golem's expected figures count from exactly 100.
        if (c.kind == "stone_golem") e.max_health = 100.0, e.current_health = 100.0;
        e.shield_health = 100.0 * c.shield_ratio;
        if (c.mark > 0.0) e.apply_mark(c.mark, 5.0);
        // The number is read before the hit lands, and it leaves the shield out: with a shield of
        // 50 it is still 9, although health stays at 100.
        EXPECT_NEAR(e.damage_after_resistance(c.hit), c.shown, 1e-9) << c.what;
        e.take_damage(c.hit);
        EXPECT_NEAR(e.shield_health, c.shield_left, 1e-9) << c.what;
        EXPECT_NEAR(e.current_health, c.health_left, 1e-9) << c.what;
    }
}

// The spawn callback sets the scene's values first, and entry then applies the kind to them. For
// the golem speed becomes 100 x 0.8 = 80, resistance 1 - 0.75 x 0.8 = 0.4, and the shield half of
// the maximum health, 50.
TEST(BasicEnemyTest, EntryAppliesTheKindAndTheScenesResistanceRange) {
    Battle b;
    BasicEnemy& golem = b.spawn("stone_golem", [](BasicEnemy& en) {
        en.max_health = 100.0;
        en.speed = 100.0;
        en.damage_resistance = 0.2;
        en.shield_ratio = 0.5;
    });
    EXPECT_EQ(golem.mob_id, "stone_golem");
    EXPECT_DOUBLE_EQ(golem.max_health, 100.0);
    EXPECT_DOUBLE_EQ(golem.current_health, 100.0);
    EXPECT_DOUBLE_EQ(golem.speed, 80.0);
    EXPECT_NEAR(golem.damage_resistance, 0.4, 1e-12);
    EXPECT_DOUBLE_EQ(golem.shield_health, 50.0);

    // A scene value already at the ceiling of 0.9 stays there when the kind is applied.
    BasicEnemy& capped = b.spawn("scarab_guard", [](BasicEnemy& en) { en.damage_resistance = 0.9; });
    EXPECT_DOUBLE_EQ(capped.damage_resistance, 0.9);

    // Without a mark the kind comes from the frame set's file name.
    engine::log::Capture log;
    // The skin has to be put on inside the callback, before entry reads the kind from it. The
    // speed of 125 shows that the kind's factor of 1.25 was applied as well as its name.
    BasicEnemy& unmarked = b.spawn("", [&b](BasicEnemy& en) {
        en.apply_appearance(b.creature_frames("dire_wolf", false));
        en.speed = 100.0;
    });
    EXPECT_EQ(unmarked.mob_id, "dire_wolf");
    EXPECT_DOUBLE_EQ(unmarked.speed, 125.0);

    // With neither a mark nor a telling skin the id stays empty and the scene's health is kept
    // unchanged.
    BasicEnemy& bare = b.spawn("", [](BasicEnemy& en) { en.max_health = 30.0; });
    EXPECT_EQ(bare.mob_id, "");
    EXPECT_DOUBLE_EQ(bare.max_health, 30.0);
}

// Frames without a walk and a null skin are both refused, with one warning apiece. A refusal must
// change nothing: the old frames, the sprite's scale and the bar's position stay as the orc's skin
// left them.
TEST(BasicEnemyTest, SkinNeedsAWalkAnimation) {
    Battle b;
    engine::log::Capture log;
    BasicEnemy& e = b.spawn("orc_brute");
    const auto before = e.sprite()->frames();
    e.apply_appearance(b.creature_frames("wraith", true, false));
    e.apply_appearance(nullptr);
    EXPECT_EQ(log.count("BasicEnemy: the skin needs a walk animation."), 2u);
    EXPECT_EQ(e.sprite()->frames(), before);
    EXPECT_DOUBLE_EQ(e.sprite()->scale().x, 0.2);
    EXPECT_EQ(e.health_bar()->position(), (engine::Vec2{0.0, -48.0}));
}

// The second hit freezes for 2 s times its scale if it comes within the window, which lies between
// 3.9 and 4.1 s here; a scale of 1.5 gives 3 s.
TEST(BasicEnemyTest, FrostHitsFreezeInPairsWithinTheirWindow) {
    struct Case {
        const char* what;
        double gap;
        double scale;
        bool frozen;
        double freeze;
    };
    const std::vector<Case> cases{
        {"3.9 s apart", 3.9, 1.0, true, 2.0},
        {"4.1 s apart", 4.1, 1.0, false, 0.0},
        {"scaled by 1.5", 1.0, 1.5, true, 3.0},
        {"a scale of 0 freezes nothing", 1.0, 0.0, false, 0.0},
    };
    for (const Case& c : cases) {
        Battle b;
        BasicEnemy& e = b.spawn();
        b.run(0.0);
        e.apply_frost_hit(c.scale);
        // The gap is spread over 39 frames, 0.1 s apiece for 3.9 s, so the window closes by frame
        // time as it does in play.
        b.run(c.gap / 39.0, 39);
        e.apply_frost_hit(c.scale);
        EXPECT_EQ(e.is_frozen(), c.frozen) << c.what;
        EXPECT_NEAR(e.freeze_time_left, c.freeze, 1e-9) << c.what;
        // A freeze uses up the pair and leaves 0, and a scale of 0 is not counted. After 4.1 s the
        // first hit has lapsed, so the second one starts a new pair and leaves 1.
        EXPECT_EQ(e.frost_hits(), c.frozen || c.scale <= 0.0 ? 0 : 1) << c.what;
    }
}

TEST(BasicEnemyTest, AHitOnAFrozenEnemyDoesNotCountAndLongerFreezesWin) {
    Battle b;
    BasicEnemy& e = b.spawn();
    b.run(0.0);
    e.apply_freeze(3.0);
    e.apply_frost_hit();
    EXPECT_EQ(e.frost_hits(), 0);
    e.apply_freeze(1.0);
    EXPECT_DOUBLE_EQ(e.freeze_time_left, 3.0);
    // The ice is raised once, below the health bar.
    int ice_count = 0;
    // Counting the children shows that the second apply_freeze did not add another block of ice
    // over the first.
    for (const auto& c : e.children()) ice_count += dynamic_cast<game::IceEncasement*>(c.get()) != nullptr;
    EXPECT_EQ(ice_count, 1);
    ASSERT_NE(e.ice(), nullptr);
    EXPECT_EQ(e.ice()->name(), "IceEncasement");
    // The ice comes directly before the bar among the children, so the bar is drawn over it and
    // stays readable.
    EXPECT_EQ(e.ice()->index_in_parent() + 1, e.health_bar()->index_in_parent());
    // A frozen enemy stands still, and walks again the frame after it thaws.
    const double at = e.path_follow->progress_px();
    // Six frames of 0.5 s use up exactly the 3 s that are left. The last of them removes the ice
    // but does not move the enemy yet.
    b.run(0.5, 6);
    EXPECT_DOUBLE_EQ(e.path_follow->progress_px(), at);
    EXPECT_FALSE(e.is_frozen());
    EXPECT_EQ(e.ice(), nullptr);
    b.run(0.1);
    EXPECT_GT(e.path_follow->progress_px(), at);
}

// A rate of 0.1 heals a tenth of the maximum per second, so one second past the mark brings 50 to
// 60. The walk of 10 px per second keeps the enemy close to the positions set by hand.
TEST(BasicEnemyTest, RegeneratesOnlyPastThreeQuartersAndNotWhileFrozen) {
    Battle b;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) {
        en.max_health = 100.0;
        en.speed = 10.0;
        en.regen_near_end = 0.1;
    });
    e.path_follow->set_progress_px(700.0);
    b.run(0.0);
    e.take_damage(50.0);
    e.apply_freeze(2.0);
    b.run(0.1, 20);
    EXPECT_DOUBLE_EQ(e.current_health, 50.0) << "frozen";
    b.run(0.1, 10);  // walks from 700 to 710 px
    EXPECT_DOUBLE_EQ(e.current_health, 50.0) << "before 75%";
    e.path_follow->set_progress_px(760.0);
    b.run(0.1, 10);
    EXPECT_NEAR(e.current_health, 60.0, 1e-9);
    // Ten more seconds would heal 100 points; health must stop at 100, and the bar hides again at
    // full health.
    b.run(0.5, 20);
    EXPECT_DOUBLE_EQ(e.current_health, 100.0) << "never above the maximum";
    EXPECT_FALSE(e.health_bar_shown());
}

// The bands are closed at the top: 61 is high but 60 is mid, 31 is mid but 30 is low. The fill is
// 40 px times the share of health left, so 61 gives 24.4, and health below zero gives 0 rather
// than a negative width.
TEST(BasicEnemyTest, HealthBarShowsWhenHurtInItsBand) {
    struct Case {
        double health;
        bool shown;
        engine::Color color;
        double width;
    };
    const std::vector<Case> cases{
        {100.0, false, BasicEnemy::HEALTH_BAR_HIGH, 40.0}, {61.0, true, BasicEnemy::HEALTH_BAR_HIGH, 24.4},
        {60.0, true, BasicEnemy::HEALTH_BAR_MID, 24.0},    {31.0, true, BasicEnemy::HEALTH_BAR_MID, 12.4},
        {30.0, true, BasicEnemy::HEALTH_BAR_LOW, 12.0},    {-5.0, true, BasicEnemy::HEALTH_BAR_LOW, 0.0}};
    Battle b;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) { en.max_health = 100.0; });
    auto* fill = dynamic_cast<game::FilledRect*>(e.get_node("HealthBar/Fill"));
    ASSERT_NE(fill, nullptr);
    for (const Case& c : cases) {
        e.current_health = c.health;
        e.refresh_health_bar();
        EXPECT_EQ(e.health_bar_shown(), c.shown) << c.health;
        EXPECT_EQ(fill->color(), c.color) << c.health;
        EXPECT_NEAR(fill->size().x, c.width, 1e-9) << c.health;
    }
    e.current_health = 100.0;
    e.always_show_health_bar = true;
    e.refresh_health_bar();
    EXPECT_TRUE(e.health_bar_shown());
}

TEST(BasicEnemyTest, MissingHealthBarIsWarnedAndTheRestWorks) {
    Battle b;
    engine::log::Capture log;
    BasicEnemy& e = b.spawn("bandit_raider", [](BasicEnemy& en) {
        // Renaming the bar before entry makes the lookup fail as it would in a scene built without
        // one. Damage and death must still work with no bar to update.
        en.get_node("HealthBar")->set_name("Bar");
        en.max_health = 10.0;
    });
    EXPECT_TRUE(log.contains("BasicEnemy: missing HealthBar/Fill; no health bar will be drawn."));
    int died = 0;
    e.died.connect([&](int) { ++died; });
    e.take_damage(20.0);
    EXPECT_EQ(died, 1);
}

// Records the signals of one enemy in order.
struct Journal {
    std::vector<std::string> events;
    // The handlers keep a pointer to this journal, so it must stay in place for as long as the
    // watched enemy can signal.
    void watch(BasicEnemy& e) {
        e.split_requested.connect([this](double, double ratio, int n, const game::FramesPtr& f) {
            // The ratio's text is cut to three characters, so 0.500000 is noted as 0.5.
            events.push_back("split " + std::to_string(n) + " " + std::to_string(ratio).substr(0, 3) +
                             (f ? " frames" : " none"));
        });
        e.killed.connect([this](BasicEnemy&) { events.push_back("killed"); });
        e.died.connect([this](int reward) { events.push_back("died " + std::to_string(reward)); });
        e.reached_end.connect([this] { events.push_back("reached_end"); });
    }
};

// A split is announced before the death, with the frames its children will wear, and not at all
// when there are no children.
TEST(BasicEnemyTest, DeathSignalsInOrderOnceOnly) {
    for (int children : {2, 0}) {
        Battle b;
        BasicEnemy& e = b.spawn("swamp_slime", [&](BasicEnemy& en) {
            en.split_children = children;
            en.reward_currency = 7;
        });
        Journal j;
        j.watch(e);
        // These references turn empty when their node is freed, so they can be asked after the
        // enemy is gone; the plain reference e cannot.
        engine::NodeRef<engine::PathFollower> follower = e.path_follow;
        engine::NodeRef<BasicEnemy> ref(&e);
        e.take_damage(1000.0);
        // The enemy still exists until the frame ends, so a second deadly hit can reach it. The
        // resolved flag keeps it from paying the reward twice.
        e.take_damage(1000.0);
        const std::vector<std::string> expected =
            children ? std::vector<std::string>{"split 2 0.5 frames", "killed", "died 7"}
                     : std::vector<std::string>{"killed", "died 7"};
        EXPECT_EQ(j.events, expected);
        EXPECT_TRUE(e.resolved);
        EXPECT_DOUBLE_EQ(e.damage_after_resistance(10.0), 0.0);
        b.run(0.016);
        EXPECT_FALSE(ref) << "leaves the battle at the end of the frame";
        EXPECT_FALSE(follower) << "its follower goes with it";
    }
}

TEST(BasicEnemyTest, DeathAndEscapeInOneFrameSignalOnlyTheFirst) {
    Battle b;
    BasicEnemy& e = b.spawn("goblin_scout", [](BasicEnemy& en) { en.speed = 100.0; });
    Journal j;
    j.watch(e);
    e.path_follow->set_progress_px(Battle::ROAD_LENGTH - 1.0);
    e.died.connect([&](int) {});
    // A hit from a handler of `killed` in the same frame, then the walk to the end.
    e.take_damage(1e9);
    // At 100 px per second this frame would carry the enemy 10 px, well over the 1 px left, yet a
    // dead enemy may not escape as well.
    b.run(0.1);
    EXPECT_EQ(j.events, (std::vector<std::string>{"killed", "died 25"}));

    BasicEnemy& runner = b.spawn("goblin_scout", [](BasicEnemy& en) { en.speed = 100.0; });
    Journal k;
    k.watch(runner);
    runner.path_follow->set_progress_px(Battle::ROAD_LENGTH - 1.0);
    // The hit comes from inside the reached_end signal, so the enemy must already count as
    // resolved when it signals; otherwise it would cost a life and pay a reward.
    runner.reached_end.connect([&] { runner.take_damage(1e9); });
    b.run(0.1);
    EXPECT_EQ(k.events, (std::vector<std::string>{"reached_end"}));
}

// While the death is pending the enemy is held: a deadly hit, two frost hits that would normally
// freeze it and half a second of mark time all leave it unchanged. finish_nuclear_death then sends
// the usual signals itself, without waiting for a frame.
TEST(BasicEnemyTest, NuclearDeathHoldsThenKillsWithALongerEffect) {
    Battle b;
    BasicEnemy& e = b.spawn("orc_brute", [](BasicEnemy& en) { en.speed = 100.0; });
    Journal j;
    j.watch(e);
    b.run(0.1);
    const double at = e.path_follow->progress_px();
    e.apply_mark(0.5, 1.0);
    e.prepare_nuclear_death();
    e.take_damage(1e9);
    e.apply_frost_hit();
    e.apply_frost_hit();
    b.run(0.1, 5);
    EXPECT_TRUE(j.events.empty());
    EXPECT_DOUBLE_EQ(e.path_follow->progress_px(), at) << "stands still";
    EXPECT_DOUBLE_EQ(e.mark_left, 1.0) << "no timers run";
    EXPECT_FALSE(e.is_frozen());
    e.finish_nuclear_death();
    EXPECT_FALSE(e.nuclear_death_pending);
    EXPECT_DOUBLE_EQ(e.death_extra_seconds, 0.25);
    EXPECT_EQ(j.events, (std::vector<std::string>{"killed", "died 25"}));
}

TEST(BasicEnemyTest, EscapesOnceAtTheEndOfTheRoad) {
    Battle b;
    BasicEnemy& e = b.spawn("bat_fiend", [](BasicEnemy& en) { en.speed = 400.0; });
    Journal j;
    j.watch(e);
    engine::NodeRef<BasicEnemy> ref(&e);
    // Four seconds at 400 px per second are 1600 px, so frames go on after the arrival and would
    // show a second signal.
    b.run(0.1, 40);
    EXPECT_EQ(j.events, (std::vector<std::string>{"reached_end"}));
    EXPECT_FALSE(ref);
}

// The weaker and shorter second mark changes neither value. Four frames of 0.25 s then use up the
// second exactly, and the bonus has to go with it, or later hits would still be raised.
TEST(BasicEnemyTest, MarkRunsDownAndEnds) {
    Battle b;
    BasicEnemy& e = b.spawn();
    b.run(0.0);
    e.apply_mark(0.2, 1.0);
    e.apply_mark(0.1, 0.5);
    EXPECT_DOUBLE_EQ(e.mark_bonus, 0.2);
    EXPECT_DOUBLE_EQ(e.mark_left, 1.0);
    b.run(0.25, 4);
    EXPECT_DOUBLE_EQ(e.mark_left, 0.0);
    EXPECT_DOUBLE_EQ(e.mark_bonus, 0.0);
}

// Six spawns must deal the six looks once apiece before one comes back. The seed makes the run
// repeatable, and the looks are sorted because their order is random.
TEST(BasicEnemyTest, EntryWearsTheNextLookOfTheKindsBag) {
    Battle b;
    b.library->looks().random().set_seed(42);
    std::vector<int> looks;
    for (int i = 0; i < 6; ++i) {
        BasicEnemy& e = b.spawn("cave_spider");
        looks.push_back(e.appearance_variant);
        // Look 0 is the plain creature and wears no material; the others are recoloured through a
        // palette_color.
        if (e.appearance_variant == 0) {
            EXPECT_EQ(e.sprite()->material(), nullptr);
        } else {
            ASSERT_NE(e.sprite()->material(), nullptr);
            EXPECT_TRUE(std::holds_alternative<engine::Color>(*e.sprite()->material()->get("palette_color")));
        }
    }
    std::sort(looks.begin(), looks.end());
    EXPECT_EQ(looks, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // A look chosen before entry is kept instead of being replaced from the bag, and its material
    // is the very object the library hands out for that kind and look.
    BasicEnemy& chosen = b.spawn("cave_spider", [](BasicEnemy& en) { en.appearance_variant = 3; });
    EXPECT_EQ(chosen.appearance_variant, 3);
    EXPECT_EQ(chosen.sprite()->material(), b.library->looks().material_for("cave_spider", 3));
}

}  // namespace
