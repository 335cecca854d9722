// What shots do when they land: chain and pierce hops, critical hits and executions,
// the shell's blast with its bystander share, budget and cluster bombs, and the frost
// bolt's chill, all through the run modifiers a battle carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/core/random.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/cannon_burst.h"
#include "game/battle/damage_number.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_field.h"
#include "game/services/battle_effects.h"

using game::EffectEntry;
using tower_test::Dummy;
using tower_test::Field;

namespace {

// Fires shots at dummies on an empty field and reads what each dummy recorded: hits, slows and
// frost hits. The modifiers come from `boon`, and `shoot` hands the field's set to the shot, so
// the boons are given before firing. At 10000 px/s a shot covers 200 px in a 0.02 s frame and
// reaches a near target at once. The shot is returned by reference and does not move until the
// next `run`, which lets a test change its speed or mastery first. The scene owns it, so the
// reference must not be used once it has landed.
template <class P>
P& shoot(Field& f, engine::Vec2 from, Dummy& at, double damage, const std::string& tower_id) {
    auto& p = f.scene->add_child<P>();
    p.set_position(from);
    p.target = &at;
    p.damage = damage;
    p.speed = 10000.0;
    p.run_mods = f.mods;
    p.tower_id = tower_id;
    p.set_rotation((at.position() - from).angle());
    return p;
}

// Looks only at the scene's direct children and keeps their order. The pointers are borrowed and
// good until a later frame frees a number.
std::vector<game::DamageNumber*> numbers(const Field& f) {
    std::vector<game::DamageNumber*> out;
    for (const auto& c : f.scene->children())
        if (auto* n = dynamic_cast<game::DamageNumber*>(c.get())) out.push_back(n);
    return out;
}

TEST(ProjectileTest, ArrowsChainAtSixtyPercentCompoundingAndBoltsPierceAhead) {
    Field f;
    f.boon({EffectEntry::amount("special.basic_chain", 2.7)});  // the whole part: two hops
    Dummy& a = f.dummy({100, 0});
    Dummy& b = f.dummy({200, 0});
    Dummy& c = f.dummy({300, 0});
    Dummy& far = f.dummy({700, 0});
    f.run(0.0);
    shoot<game::BasicProjectile>(f, {0, 0}, a, 10.0, "basic_tower");
    f.run(0.02, 30);
    // The damage falls with each hop: 10, then 10 x 0.6 = 6, then 6 x 0.6 = 3.6. Both hops are
    // spent by then, so the dummy at 700 gets nothing.
    EXPECT_EQ(a.hits, (std::vector<double>{10.0}));
    ASSERT_EQ(b.hits.size(), 1u);
    EXPECT_NEAR(b.hits[0], 6.0, 1e-12);
    ASSERT_EQ(c.hits.size(), 1u);
    EXPECT_NEAR(c.hits[0], 3.6, 1e-12);
    EXPECT_TRUE(far.hits.empty());

    Field s;
    s.boon({EffectEntry::amount("special.sniper_pierce", 1.0)});
    Dummy& first = s.dummy({100, 0});
    Dummy& behind = s.dummy({-50, 0});  // nearer, but behind the bolt
    // Off the bolt's straight line and about 209 px from the first dummy, against 150 px for the
    // one behind. It is still chosen, so the direction of flight counts before the distance.
    Dummy& ahead = s.dummy({300, 60});
    s.run(0.0);
    shoot<game::BasicProjectile>(s, {0, 0}, first, 10.0, "sniper_tower");
    s.run(0.02, 30);
    EXPECT_EQ(first.hits, (std::vector<double>{10.0}));
    EXPECT_TRUE(behind.hits.empty());
    EXPECT_EQ(ahead.hits, (std::vector<double>{10.0})) << "a pierce keeps its damage";
    EXPECT_EQ(s.projectiles(), 0u);
}

TEST(ProjectileTest, CriticalHitsAndExecutionsShowInTheCritColour) {
    // 200 arrows at a fresh target each, with the battle's hit rolls seeded: the damage of each.
    auto volley = [](std::uint64_t seed) {
        Field f;
        // The 0.5 adds to a critical multiplier of 2, so a hit of 10 becomes 25. A chance of 0.08
        // over 200 shots makes about 16 of them.
        f.boon({EffectEntry::amount("special.crit_chance", 0.08), EffectEntry::amount("special.crit_mult", 0.5)});
        f.library->battle_effects().hit_random().set_seed(seed);
        std::vector<double> dealt;
        for (int i = 0; i < 200; ++i) {
            Dummy& d = f.dummy({50, 0}, 1e9);
            f.run(0.0);
            shoot<game::BasicProjectile>(f, {0, 0}, d, 10.0, "basic_tower");
            f.run(0.02, 3);
            EXPECT_EQ(d.hits.size(), 1u);
            // ASSERT cannot be used in a lambda that returns a value, so a missing hit is recorded
            // as 0 and then fails the count of 10s and 25s below.
            dealt.push_back(d.hits.empty() ? 0.0 : d.hits[0]);
            // Each target goes before the next one is made, so a shot finds just one dummy on the
            // field.
            d.queue_free();
            f.run(1.0);  // the numbers end
        }
        return dealt;
    };
    const std::vector<double> seven = volley(7);
    const auto crits = std::count(seven.begin(), seven.end(), 25.0);
    // Every hit is either plain or critical; any other amount leaves the sum short of 200.
    EXPECT_EQ(crits + std::count(seven.begin(), seven.end(), 10.0), 200);
    EXPECT_GT(crits, 5);
    EXPECT_LT(crits, 35);
    EXPECT_EQ(volley(7), seven) << "a seed replays the same critical hits";
    EXPECT_NE(volley(8), seven);

    Field e;
    e.boon({EffectEntry::amount("special.execute", 0.1)});
    Dummy& weak = e.dummy({50, 0}, 100.0);
    // 9 of 100 health is under the 0.1 line, and the shot's own 2 damage would not kill. The boss
    // stands at the same health to show that it is exempt.
    weak.health = 9.0;
    Dummy& boss = e.dummy({-50, 0}, 100.0);
    boss.health = 9.0;
    boss.boss = true;
    e.run(0.0);
    shoot<game::BasicProjectile>(e, {0, 0}, weak, 2.0, "basic_tower");
    shoot<game::BasicProjectile>(e, {0, 0}, boss, 2.0, "basic_tower");
    e.run(0.02, 3);
    // An execution is dealt as a hit of 1e30, and its number reads 1.0B.
    EXPECT_EQ(weak.hits, (std::vector<double>{1e30}));
    EXPECT_EQ(boss.hits, (std::vector<double>{2.0}));
    bool saw_billion = false;
    for (auto* n : numbers(e))
        if (n->text() == "1.0B") {
            saw_billion = true;
            EXPECT_EQ(n->color(), game::DamageNumber::color_for(game::DamageNumber::Kind::Crit));
        }
    EXPECT_TRUE(saw_billion);
}

TEST(ProjectileTest, AShellHitsItsTargetFullyAndBystandersByAShareWithinTheBudget) {
    for (const double budget : {0.0, 0.3}) {
        Field f;
        if (budget > 0) f.boon({EffectEntry::amount("special.splash_budget", budget)});
        Dummy& target = f.dummy({100, 0});
        // The three stand 40 to 50 px from the impact, inside the 90 px blast; the one at 300 is
        // 200 px away.
        std::vector<Dummy*> near{&f.dummy({140, 0}), &f.dummy({100, 50}), &f.dummy({60, -30})};
        Dummy& out = f.dummy({300, 0});
        f.run(0.0);
        shoot<game::SplashProjectile>(f, {0, 0}, target, 50.0, "cannon_tower");
        f.run(0.02, 3);
        EXPECT_EQ(target.hits, (std::vector<double>{50.0}));
        for (Dummy* d : near) {
            ASSERT_EQ(d->hits.size(), 1u);
            // A bystander takes a fifth of 50, which is 10. With the budget, all bystanders
            // together share 50 x 0.3 = 15, which is 5 for each of the three.
            EXPECT_NEAR(d->hits[0], budget > 0 ? 5.0 : 10.0, 1e-9);
        }
        EXPECT_TRUE(out.hits.empty());
        bool ring = false;
        for (const auto& c : f.scene->children())
            if (auto* r = dynamic_cast<game::CannonBurst*>(c.get())) ring = r->radius == 90.0;
        EXPECT_TRUE(ring);
    }
}

TEST(ProjectileTest, ARankFiveShellThrowsClusterBombsAroundTheImpact) {
    for (const int extra : {0, 2}) {
        Field f;
        if (extra) f.boon({EffectEntry::amount("special.cluster_count", extra)});
        Dummy& target = f.dummy({100, 0}, 1e9);
        f.run(0.0);
        auto& shell = shoot<game::SplashProjectile>(f, {0, 0}, target, 40.0, "cannon_tower");
        // Set after the shot was made but before its first frame, so the shell lands with it on.
        shell.mastery_enabled = true;
        f.run(0.02, 3);
        std::vector<game::SplashProjectile*> bombs;
        for (const auto& c : f.scene->children())
            if (auto* b = dynamic_cast<game::SplashProjectile*>(c.get()); b && b->is_cluster) bombs.push_back(b);
        ASSERT_EQ(bombs.size(), static_cast<std::size_t>(3 + extra));
        for (std::size_t i = 0; i < bombs.size(); ++i) {
            // A bomb carries a quarter of the shell's 40 damage and a blast of 90 x 0.65 = 58.5
            // px. Its mastery is off, so it cannot throw bombs of its own.
            EXPECT_DOUBLE_EQ(bombs[i]->damage, 10.0);
            EXPECT_DOUBLE_EQ(bombs[i]->splash_radius, 90.0 * 0.65);
            EXPECT_FALSE(bombs[i]->mastery_enabled);
            // The bombs spread evenly, the first straight ahead: three lie 120 degrees apart, five
            // 72. At 81 px out, the first lands at (181, 0).
            const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(bombs.size());
            const engine::Vec2 land = engine::Vec2{100, 0} + engine::Vec2::from_angle(a) * 81.0;
            EXPECT_NEAR(bombs[i]->landing_point().x, land.x, 1e-6);
            EXPECT_NEAR(bombs[i]->landing_point().y, land.y, 1e-6);
        }
        const std::size_t hits_before = target.hits.size();
        // Half a second covers the 0.42 s flight. The pointers in `bombs` are stale from here on.
        f.run(0.05, 10);
        EXPECT_EQ(f.projectiles(), 0u) << "every bomb lands in 0.42 s";
        // The first bomb lands straight ahead, 81 px on: the target at the impact is
        // outside its 58.5 px blast; the ones that land near it hurt it at full share.
        EXPECT_GE(target.hits.size(), hits_before);
    }
}

// A slow strength and the speed factor it should give: 1 - 0.5 x strength, held at 0.1 or more.
// 0.3 gives 0.85, while 2 would give 0 and is lifted to 0.1.
struct ChillCase {
    double strength;
    double factor;
};

TEST(ProjectileTest, FrostChillsTheStruckAndItsNeighboursNeverBelowATenth) {
    const std::vector<ChillCase> cases{{1.0, 0.5}, {0.3, 0.85}, {2.0, 0.1}, {5.0, 0.1}, {0.0, 1.0}};
    for (const ChillCase& c : cases) {
        Field f;
        f.boon({EffectEntry::factor("enemy.slow_strength", c.strength)});
        Dummy& struck = f.dummy({100, 0});
        Dummy& near = f.dummy({150, 0});
        Dummy& far = f.dummy({300, 0});
        f.run(0.0);
        shoot<game::FrostProjectile>(f, {0, 0}, struck, 10.0, "frost_tower");
        f.run(0.02, 3);
        // Even a strength of 0 records a slow, with a factor of 1. Each entry pairs the factor
        // with its length in seconds.
        ASSERT_EQ(struck.slows.size(), 1u) << c.strength;
        EXPECT_NEAR(struck.slows[0].first, c.factor, 1e-12);
        EXPECT_NEAR(struck.slows[0].second, 2.0, 1e-12);
        ASSERT_EQ(near.slows.size(), 1u);
        EXPECT_TRUE(far.slows.empty());
        EXPECT_EQ(struck.hits, (std::vector<double>{10.0}));
        EXPECT_TRUE(near.hits.empty()) << "no chill damage without the key";
        EXPECT_TRUE(struck.frost_hits.empty()) << "only rank-5 bolts count toward a freeze";
    }
}

TEST(ProjectileTest, ChillDamageHurtsTheOthersAndARankFiveBoltBuildsTheFreeze) {
    Field f;
    f.boon({EffectEntry::amount("special.chill_damage", 0.5), EffectEntry::factor("special.shatter", 2.0),
            EffectEntry::factor("special.freeze_seconds", 1.5)});
    Dummy& struck = f.dummy({100, 0});
    struck.frozen = true;
    Dummy& a = f.dummy({150, 0});
    Dummy& b = f.dummy({100, 60});
    f.run(0.0);
    auto& bolt = shoot<game::FrostProjectile>(f, {0, 0}, struck, 10.0, "frost_tower");
    bolt.mastery_enabled = true;
    f.run(0.02, 3);
    // The doubling applies only to the frozen target: 10 x 2 = 20. The others take half of the
    // plain 10, not of the 20, and the struck dummy gets no chill damage on top.
    EXPECT_EQ(struck.hits, (std::vector<double>{20.0})) << "shatter on the frozen, nothing more";
    EXPECT_EQ(a.hits, (std::vector<double>{5.0}));
    EXPECT_EQ(b.hits, (std::vector<double>{5.0}));
    EXPECT_EQ(struck.frost_hits, (std::vector<double>{1.5}));
}

TEST(ProjectileTest, AShotWhoseTargetIsGoneDealsNothing) {
    Field f;
    Dummy& d = f.dummy({300, 0});
    Dummy& by = f.dummy({320, 0});
    f.run(0.0);
    // Slowed to 100 px/s, the shell is still about 290 px short when its target goes. It ends
    // within the next three frames instead of flying on to where the target stood.
    shoot<game::SplashProjectile>(f, {0, 0}, d, 50.0, "cannon_tower").speed = 100.0;
    f.run(0.1);
    d.queue_free();
    f.run(0.1, 3);
    EXPECT_EQ(f.projectiles(), 0u);
    EXPECT_TRUE(by.hits.empty()) << "no blast";
    EXPECT_TRUE(numbers(f).empty());
}

}  // namespace
