// The zone boss as the player meets it: its ability clock and how freezing pauses it,
// the half-health trigger, armour, rushes under frost, the Furnace Tyrant's burn, the
// status line and the warning ring, and the reinforcements it asks for.
#include "game/battle/zone_boss.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/io/content.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/battle_fixture.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/boss_scene_types.h"
#include "game/data/boss_catalog.h"

using battle_test::Battle;
using game::ZoneBoss;

namespace {

// Steps that add up exactly in binary, so clock thresholds are met on the frame they name.
constexpr double DT = 0.125;

// One call for reinforcements, copied from the signal's arguments so that tests can read the calls
// back in order.
struct Request {
    std::string skin;
    int count;
    double progress;
};

// Adds a zone boss, loaded from its own scene file, to the shared battle. Its requests for
// reinforcements are recorded here and nothing is spawned for them, so the boss stays the sole
// subject.
class BossBattle : public Battle {
public:
    std::vector<Request> requests;

    // Loads the boss at the given catalogue index and puts it on the road. Health, speed, follower
    // and signal handler are set before the node joins the scene, because the boss takes its
    // current health and base speed from these values on entry. The returned reference stays good
    // while the scene holds the node.
    ZoneBoss& spawn_boss(int index, double health = 1000.0, double speed = 10.0) {
        engine::SceneTypeRegistry types;
        game::register_enemy_types(types, [this](std::string_view path) { return library->frame_sets().load(path); });
        game::register_boss_types(types);
        const engine::SceneLoader loader(types);
        static const std::vector<std::string> json_only{".json"};
        const auto where = content.resolve(game::boss_catalog::scene_path(index), json_only);
        EXPECT_TRUE(where.has_value()) << index;
        engine::SceneLoadReport report;
        std::unique_ptr<engine::Node> node = loader.load_file(where->file.string(), &report);
        EXPECT_TRUE(report.ok()) << (report.problems.empty() ? "" : report.problems.front());
        auto* boss = dynamic_cast<ZoneBoss*>(node.get());
        EXPECT_NE(boss, nullptr);
        // The boss walks by moving this follower along the road, so tests read the distance
        // covered from its progress_px. Without looping, that distance does not wrap back to the
        // start.
        auto& follower = road->add_child<engine::PathFollower>();
        follower.set_loop(false);
        follower.set_rotates(false);
        boss->path_follow = &follower;
        boss->max_health = health;
        boss->speed = speed;
        boss->reinforcements_requested.connect([this](std::string skin, int count, double progress) {
            requests.push_back({skin, count, progress});
        });
        scene->add_child_node(std::move(node));
        return *boss;
    }

    // Runs until `seconds` of game time have passed.
    void run_for(double seconds) { run(DT, static_cast<int>(seconds / DT + 0.5)); }
};

TEST(ZoneBossTest, EntersWithItsCatalogueRowAndSpawnValues) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(3, 800.0, 30.0);
    EXPECT_EQ(boss.boss_index, 3);
    EXPECT_TRUE(boss.is_boss());
    EXPECT_DOUBLE_EQ(boss.max_health, 800.0);
    EXPECT_DOUBLE_EQ(boss.current_health, 800.0);
    EXPECT_DOUBLE_EQ(boss.base_speed, 30.0);
    EXPECT_DOUBLE_EQ(boss.speed, 30.0);
    EXPECT_EQ(boss.status_text, "Approaching");
    EXPECT_FALSE(boss.periodic());
    ASSERT_NE(boss.health_bar(), nullptr);
    EXPECT_EQ(boss.health_bar()->position(), ZoneBoss::BAR_POSITION);
}

// One cycle is 8 seconds: the warning begins 1.5 seconds before the end, at 6.5, and the ability
// then lasts 3 seconds. The first check at 6.375 is one step short of the warning.
TEST(ZoneBossTest, PeriodicCycleWarnsThenActsAndRestarts) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(0);
    b.run_for(6.375);
    EXPECT_FALSE(boss.warning());
    EXPECT_EQ(boss.status_text, "Approaching");
    b.run_for(0.125);  // 6.5
    EXPECT_TRUE(boss.warning());
    EXPECT_EQ(boss.status_text, "Thorn Rush in 1.5s");
    b.run_for(1.5);  // 8.0
    EXPECT_EQ(boss.phase, 1);
    EXPECT_TRUE(boss.active());
    // The clock restarts when the ability begins, not when it ends. The 3 active seconds therefore
    // count towards the next cycle, and the second activation comes at 16, not 19.
    EXPECT_DOUBLE_EQ(boss.ability_clock, 0.0);
    EXPECT_EQ(boss.status_text, "Thorn Rush \u00b7 active");
    b.run_for(3.0);  // 11.0
    EXPECT_FALSE(boss.active());
    EXPECT_EQ(boss.status_text, "Approaching");
    EXPECT_DOUBLE_EQ(boss.speed, boss.base_speed);
    b.run_for(5.0);  // 16.0
    EXPECT_EQ(boss.phase, 2);
}

// Seven of the eight seconds have passed when the freeze lands. If the clock ran on while frozen,
// the ability would start one second into the freeze; instead it needs the remaining second after
// the thaw.
TEST(ZoneBossTest, FreezingPausesTheAbilityClock) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(2);
    b.run_for(7.0);
    ASSERT_DOUBLE_EQ(boss.ability_clock, 7.0);
    boss.apply_freeze(4.0);
    b.run_for(4.0);
    EXPECT_DOUBLE_EQ(boss.ability_clock, 7.0);
    EXPECT_EQ(boss.phase, 0);
    b.run_for(0.875);
    EXPECT_EQ(boss.phase, 0);
    b.run_for(0.125);  // one second after the thaw
    EXPECT_EQ(boss.phase, 1);
    EXPECT_TRUE(boss.dome_shown());
}

TEST(ZoneBossTest, FuneralTollSummonsThreeTimesThenFallsSilent) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(1);
    std::vector<double> times;
    double t = 0.0;
    // 400 steps make 50 seconds, long enough for tolls at 32, 40 and 48 to show up if the limit of
    // three did not hold.
    for (int i = 0; i < 400; ++i) {
        const std::size_t before = b.requests.size();
        b.run(DT);
        t += DT;
        if (b.requests.size() > before) times.push_back(t);
        // The silent text takes over on the very step of the third cast, ahead of the "active"
        // text that the first two casts show.
        if (boss.summon_casts >= 3) {
            EXPECT_EQ(boss.status_text, "The bell falls silent") << t;
        }
    }
    EXPECT_EQ(times, (std::vector<double>{8.0, 16.0, 24.0}));
    ASSERT_EQ(b.requests.size(), 3u);
    EXPECT_EQ(b.requests[0].skin, "grave_zombie");
    EXPECT_EQ(b.requests[0].count, 2);
    // Asked before the boss takes its step of that frame: 63 steps of 1.25 px.
    EXPECT_NEAR(b.requests[0].progress, 78.75, 1e-6);
    EXPECT_FALSE(boss.warning());
}

TEST(ZoneBossTest, RoyalGuardCallsFourGuardsOnceOnTheNextUnfrozenFrame) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(5);
    b.run(DT);
    EXPECT_EQ(boss.status_text, "Royal Guard at 50% health");
    boss.apply_freeze(1.0);
    // The hit takes the boss far below half health, but the trigger is looked at on an unfrozen
    // frame, so the request waits out the freeze and comes one step later.
    boss.take_damage(900.0);
    b.run_for(1.0);
    EXPECT_TRUE(b.requests.empty());
    b.run(DT);
    ASSERT_EQ(b.requests.size(), 1u);
    EXPECT_EQ(b.requests[0].skin, "skeleton_soldier");
    EXPECT_EQ(b.requests[0].count, 4);
    EXPECT_EQ(boss.status_text, "Royal Guard \u00b7 summoned");
    // A second hit below half must not call the guards again, since the trigger is spent.
    boss.take_damage(50.0);
    b.run_for(1.0);
    EXPECT_EQ(b.requests.size(), 1u);
}

TEST(ZoneBossTest, WreckShellArmourHoldsAboveHalfHealth) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(6);
    EXPECT_EQ(boss.status_text, "Wreck Shell \u00b7 30% armor");
    EXPECT_TRUE(boss.dome_shown());
    // The shell takes 30% off a hit while health is above 500: 100 becomes 70, and 600 drops to
    // 530.
    boss.current_health = 600.0;
    boss.take_damage(100.0);
    EXPECT_NEAR(boss.current_health, 530.0, 1e-9);
    // Health is set directly, so nothing has reacted to it yet. The next step notices the
    // crossing, sets half_triggered and raises the speed from 10 to 13.5.
    boss.current_health = 400.0;
    b.run(DT);
    EXPECT_TRUE(boss.half_triggered);
    EXPECT_EQ(boss.status_text, "Shell shattered \u00b7 faster");
    EXPECT_FALSE(boss.dome_shown());
    EXPECT_NEAR(boss.speed, boss.base_speed * 1.35, 1e-9);
    boss.take_damage(100.0);
    EXPECT_NEAR(boss.current_health, 300.0, 1e-9);
    // Healed back above half, the shell shields again.
    boss.current_health = 700.0;
    boss.take_damage(100.0);
    EXPECT_NEAR(boss.current_health, 630.0, 1e-9);
}

// The bosses at 2 and 9 take 35% off at 8 seconds, and the one at 8 takes half. The 11 second case
// shows the cover ending with the ability, the 16 second case shows a later stage without armour,
// and boss 0 shows an active ability that gives none.
TEST(ZoneBossTest, ArmourOfTheMomentScalesHits) {
    struct Case {
        int index;
        double at;     // seconds of unfrozen time
        double dealt;  // of a 100 hit
    };
    const std::vector<Case> cases{{2, 1.0, 100.0}, {2, 8.0, 65.0},   {8, 8.0, 50.0}, {8, 11.0, 100.0},
                                  {9, 8.0, 65.0},  {9, 16.0, 100.0}, {0, 8.0, 100.0}};
    for (const Case& c : cases) {
        BossBattle b;
        ZoneBoss& boss = b.spawn_boss(c.index, 10000.0, 1.0);
        b.run_for(c.at);
        EXPECT_NEAR(boss.damage_after_resistance(100.0), c.dealt, 1e-9) << c.index << " at " << c.at;
    }
}

// The rush and the slow multiply: 20 * 1.8 * 0.5 = 18 px in a second, which is 0.9 of the base
// speed. The measured second lies inside the 3 active ones, and the animation must slow by the
// same share as the walk.
TEST(ZoneBossTest, ThornRushUnderFrostSlowWalksAtNineTenths) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(0, 1000.0, 20.0);
    b.run_for(8.0);
    ASSERT_TRUE(boss.active());
    boss.apply_slow(0.5, 10.0);
    const double before = boss.path_follow->progress_px();
    b.run_for(1.0);
    EXPECT_NEAR(boss.path_follow->progress_px() - before, 0.9 * 20.0, 1e-6);
    EXPECT_NEAR(boss.sprite()->speed_scale(), 0.9, 1e-9);
}

// Below half health the factor is 1.45, so 20 gives 29. Applying it to the previous speed instead
// of the base would give about 42 on the next step.
TEST(ZoneBossTest, SpeedIsWorkedOutFromBaseSpeedEveryFrame) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(3, 1000.0, 20.0);
    boss.take_damage(600.0);
    b.run(DT);
    EXPECT_NEAR(boss.speed, 29.0, 1e-9);
    EXPECT_EQ(boss.status_text, "Last March \u00b7 enraged");
    boss.base_speed = 10.0;  // a change of the base carries through on the next frame
    b.run(DT);
    EXPECT_NEAR(boss.speed, 14.5, 1e-9);
}

TEST(ZoneBossTest, FurnaceSurgeCannotBurnItselfToDeath) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(7, 1000.0, 5.0);
    b.run_for(8.0);
    ASSERT_TRUE(boss.active());
    const double surging = boss.current_health;
    b.run_for(2.0);
    // The burn takes 5 health a second, 0.625 a step, so two seconds cost 10. The surge also lifts
    // the speed from 5 to 8.5.
    EXPECT_NEAR(surging - boss.current_health, 10.0, 1e-6);
    EXPECT_NEAR(boss.speed, 8.5, 1e-9);
    b.run_for(6.0);  // into the next activation
    ASSERT_TRUE(boss.active());
    boss.current_health = 1.0;
    // Three seconds of burning would cost 15, but the burn stops at 1 health, and the boss must
    // not count as resolved.
    b.run_for(3.0);
    EXPECT_DOUBLE_EQ(boss.current_health, 1.0);
    EXPECT_FALSE(boss.resolved);
    // This reaches 16 + 3 + 5 = 24 seconds, the start of another surge, so the burn is running
    // when health is put under its floor.
    b.run_for(5.0);
    boss.current_health = 0.5;  // already below the floor: the burn does not lift it
    b.run(DT);
    EXPECT_DOUBLE_EQ(boss.current_health, 0.5);
}

TEST(ZoneBossTest, SporeBloomHealsOnlyWhileActiveAndThawed) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(4, 1000.0, 5.0);
    // Taking damage first leaves room for the healing to show; at full health there would be
    // nothing to measure.
    boss.take_damage(500.0);
    b.run_for(8.0);
    ASSERT_TRUE(boss.active());
    const double blooming = boss.current_health;
    b.run_for(1.0);
    // Healing runs at 1.25 a step, so the 8 steps of one second give 10.
    EXPECT_NEAR(boss.current_health - blooming, 10.0, 1e-6);
    boss.apply_freeze(2.0);
    b.run_for(2.0);
    EXPECT_NEAR(boss.current_health - blooming, 10.0, 1e-6);
    // The freeze holds the active time as well as the healing: of 3 seconds, one was used before
    // it and two are still left after it.
    EXPECT_DOUBLE_EQ(boss.active_left, 2.0);
    // The two seconds left resume: the clock counts down before the heal, so 15 frames heal.
    b.run_for(2.0);
    EXPECT_NEAR(boss.current_health - blooming, 10.0 + 15 * 1.25, 1e-6);
    EXPECT_FALSE(boss.active());
}

TEST(ZoneBossTest, StatusTextAndRingByBossAndTime) {
    struct Case {
        int index;
        double at;
        std::string status;
        bool warning;
    };
    // Several rows sit on the edge of a change: 10.875 is the last active step before 11.0, and
    // 14.5 and 30.5 are the first warned steps before 16 and 32. Boss 9 goes through a different
    // stage at 8, 16 and 24. Boss 1 has used up its three tolls by 30.5, so no warning appears
    // where one would otherwise be due.
    const std::vector<Case> cases{
        {0, 1.0, "Approaching", false},
        {0, 7.0, "Thorn Rush in 1.0s", true},
        {1, 6.5, "Funeral Toll in 1.5s", true},
        {1, 9.0, "Funeral Toll \u00b7 active", false},
        {2, 10.875, "Glacial Bulwark \u00b7 active", false},
        {2, 11.0, "Approaching", false},
        {3, 7.0, "Approaching", false},
        {4, 7.5, "Spore Bloom in 0.5s", true},
        {5, 7.0, "Royal Guard at 50% health", false},
        {6, 7.0, "Wreck Shell \u00b7 30% armor", false},
        {7, 8.0, "Furnace Surge \u00b7 active", false},
        {8, 14.5, "Void Veil in 1.5s", true},
        {9, 8.0, "Ice armor", false},
        {9, 16.0, "Fire rush", false},
        {9, 24.0, "Root healing", false},
        {9, 30.5, "Worldbreak in 1.5s", true},
        {1, 30.5, "The bell falls silent", false},
    };
    for (const Case& c : cases) {
        BossBattle b;
        ZoneBoss& boss = b.spawn_boss(c.index, 100000.0, 1.0);
        b.run_for(c.at);
        EXPECT_EQ(boss.status_text, c.status) << c.index << " at " << c.at;
        EXPECT_EQ(boss.warning(), c.warning) << c.index << " at " << c.at;
        EXPECT_DOUBLE_EQ(boss.ring_opacity(), c.warning ? 0.8 : 0.3) << c.index << " at " << c.at;
        // While warning, the radius swings with the motion clock, so a fixed value holds only for
        // the calm ring. The next test works out the pulse.
        if (!c.warning) {
            EXPECT_DOUBLE_EQ(boss.ring_radius(), 44.0);
        }
    }
}

// A slow of 0.5 halves the motion clock, 7 seconds giving 3.5, but not the ability clock, so the
// warning still starts at 6.5. The radius swings between 40 and 48, and here it is 44 + 4 *
// sin(21), about 47.3.
TEST(ZoneBossTest, WarningRingPulseSlowsWithTheBoss) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(0);
    boss.apply_slow(0.5, 100.0);
    b.run_for(7.0);
    EXPECT_NEAR(boss.motion_clock, 3.5, 1e-9);
    EXPECT_NEAR(boss.ring_radius(), 44.0 + 4.0 * std::sin(6.0 * 3.5), 1e-9);
}

// The veil starts at 8 seconds with a quarter more speed and a body at 0.55 opacity. Three seconds
// later it ends, and the opacity must return to full.
TEST(ZoneBossTest, VoidVeilFadesTheBodyWhileActive) {
    BossBattle b;
    ZoneBoss& boss = b.spawn_boss(8);
    b.run_for(8.0);
    ASSERT_NE(boss.sprite(), nullptr);
    EXPECT_DOUBLE_EQ(boss.sprite()->modulate().a, 0.55);
    EXPECT_NEAR(boss.speed, boss.base_speed * 1.25, 1e-9);
    b.run_for(3.0);
    EXPECT_DOUBLE_EQ(boss.sprite()->modulate().a, 1.0);
}

}  // namespace
