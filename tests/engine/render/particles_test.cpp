/*
 * Runs particle emitters in small scene trees with fixed time steps and checks how many particles
 * live, where they are and how they are drawn. Settings are made first, then a step releases
 * particles, sometimes a step of zero seconds so that their birth state can be read before
 * anything moves. Randomness comes from a seed, which makes the checks on spread and averages
 * repeatable. Where drawing matters, a scene renderer draws the tree into a recording canvas and
 * the recorded bounds and colours are compared with the particles.
 */
#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"

namespace {

using namespace engine;

// A one-shot burst of 20 that fly off in every direction for half a second. The seed is set before
// the first step, because the release in that step already draws random numbers.
Particles& add_burst(SceneTree& tree, std::uint64_t seed) {
    auto& p = tree.root().add_child<Particles>();
    p.amount = 20;
    p.one_shot = true;
    p.explosiveness = 1.0;
    p.lifetime_sec = 0.5;
    p.spread_deg = 180;
    p.initial_velocity = {50, 100};
    p.gravity = {0, 0};
    p.set_seed(seed);
    return p;
}

TEST(ParticlesTest, OneShotBurstSpawnsAtOnceThenFinishesOnce) {
    SceneTree tree;
    auto& p = add_burst(tree, 1);
    int finished = 0;
    p.finished.connect([&] { ++finished; });
    // With explosiveness 1 the first step releases all 20. A one-shot emitter has then nothing
    // more to emit, so emitting() is already false while its particles still live.
    tree.step(1.0 / 60);
    EXPECT_EQ(p.alive_count(), 20u);
    EXPECT_FALSE(p.emitting());
    // 40 frames are about 0.67 s, past the 0.5 s lifetime.
    for (int i = 0; i < 40; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(p.alive_count(), 0u);
    EXPECT_EQ(finished, 1);
    // More frames after the end show that the signal is not sent again while the emitter idles.
    for (int i = 0; i < 10; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(finished, 1);
    p.restart();
    tree.step(1.0 / 60);
    EXPECT_EQ(p.alive_count(), 20u) << "restart fires again";
}

TEST(ParticlesTest, SameSeedSameBurstOtherSeedOtherBurst) {
    SceneTree a, b, c;
    auto& pa = add_burst(a, 5);
    auto& pb = add_burst(b, 5);
    auto& pc = add_burst(c, 6);
    for (int i = 0; i < 10; ++i) {
        a.step(1.0 / 60);
        b.step(1.0 / 60);
        c.step(1.0 / 60);
    }
    // The sizes have to agree before the loop uses one index for both lists.
    ASSERT_EQ(pa.particles().size(), pb.particles().size());
    for (std::size_t i = 0; i < pa.particles().size(); ++i)
        EXPECT_EQ(pa.particles()[i].position, pb.particles()[i].position);
    EXPECT_NE(pa.particles()[0].position, pc.particles()[0].position);
}

// Ten particles over a lifetime of 1 s means one release every 0.1 s.
TEST(ParticlesTest, ContinuousEmissionSpreadsOverTheLifetime) {
    SceneTree tree;
    auto& p = tree.root().add_child<Particles>();
    p.amount = 10;
    p.lifetime_sec = 1.0;
    p.explosiveness = 0.0;
    tree.step(0.05);
    EXPECT_EQ(p.alive_count(), 1u) << "only the first is due at once";
    // Releases due at 0, 0.1, 0.2, 0.3 and 0.4 s make five. The one due at 0.5 s is not counted
    // yet.
    for (int i = 0; i < 9; ++i) tree.step(0.05);  // 0.5 s
    EXPECT_EQ(p.alive_count(), 5u);
    for (int i = 0; i < 30; ++i) tree.step(0.05);  // steady: old ones die as new ones come
    // Nine is allowed as well as ten, as a particle may have died in a frame before its successor
    // is out.
    EXPECT_GE(p.alive_count(), 9u);
    EXPECT_LE(p.alive_count(), 10u);
    p.set_emitting(false);
    // 25 steps are 1.25 s, longer than the 1 s lifetime, so even a particle released just before
    // the stop has died.
    for (int i = 0; i < 25; ++i) tree.step(0.05);
    EXPECT_EQ(p.alive_count(), 0u);
}

TEST(ParticlesTest, MotionShapesAndRamps) {
    SceneTree tree;
    auto& p = tree.root().add_child<Particles>();
    p.amount = 50;
    p.one_shot = true;
    p.explosiveness = 1.0;
    p.lifetime_sec = 10.0;
    p.shape = Particles::Shape::Ring;
    p.ring_radius = 40;
    p.ring_inner_radius = 30;
    p.direction = {0, -1};
    // No spread and a speed range with equal ends leave nothing to chance in the velocity: each
    // particle starts at (0, -100), straight up as y grows downward.
    p.spread_deg = 0;
    p.initial_velocity = {100, 100};
    p.gravity = {0, 100};
    p.color_ramp.stops = {{0.0, Color(1, 0, 0)}, {1.0, Color(0, 0, 1)}};
    p.set_position({500, 500});
    tree.step(0.0);  // spawn, no time passed
    for (const auto& q : p.particles()) {
        // Positions are in the layer's coordinates here, so the ring is measured from the
        // emitter's place and not from (0, 0).
        const double r = q.position.distance_to({500, 500});
        EXPECT_GE(r, 30 - 1e-9);
        EXPECT_LE(r, 40 + 1e-9);
        EXPECT_NEAR(q.velocity.x, 0.0, 1e-9);
        EXPECT_NEAR(q.velocity.y, -100.0, 1e-9);
    }
    // Ten steps of 0.1 s under a gravity of 100 add 100 to a starting speed of -100, which leaves
    // 0.
    for (int i = 0; i < 10; ++i) tree.step(0.1);  // 1 s: gravity has stopped the rise
    for (const auto& q : p.particles()) EXPECT_NEAR(q.velocity.y, 0.0, 1e-6);

    // Drawn in world coordinates: moving the emitter leaves born particles in place.
    const Vec2 before = p.particles()[0].position;
    p.set_position({0, 0});
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    // All 50 are still alive at 1 s of 10, and each living particle makes one record.
    ASSERT_EQ(canvas.records().size(), 50u);
    EXPECT_TRUE(canvas.records()[0].command.bounds.has_point(before));
    // One tenth of the way through life: the colour ramp has moved a tenth to blue.
    EXPECT_NEAR(canvas.records()[0].command.vertices[0].r, 0.9, 1e-3);
    EXPECT_NEAR(canvas.records()[0].command.vertices[0].b, 0.1, 1e-3);
}

TEST(ParticlesTest, PreprocessStartsAsIfItHadBeenRunning) {
    SceneTree tree;
    // The node is set up before it joins the tree, because the warm-up happens on joining: the
    // count below is read without a single step. Values set afterwards would come too late for it.
    // Two seconds of warm-up are two full lifetimes, enough for a steady stream.
    auto p = std::make_unique<Particles>();
    p->amount = 10;
    p->lifetime_sec = 1.0;
    p->preprocess_sec = 2.0;
    Particles& ref = static_cast<Particles&>(tree.root().add_child_node(std::move(p)));
    EXPECT_GE(ref.alive_count(), 9u);
}

// A burst of n particles released at once and held in place (no motion unless a case sets it).
Particles& add_still_burst(SceneTree& tree, int n, std::uint64_t seed = 7) {
    // The release waits for the first step, so a test can still change any setting on the returned
    // node before it steps the tree.
    auto& p = tree.root().add_child<Particles>();
    p.amount = n;
    p.one_shot = true;
    p.explosiveness = 1.0;
    p.lifetime_sec = 10.0;
    p.spread_deg = 0;
    p.gravity = {0, 0};
    p.set_seed(seed);
    return p;
}

// Gives the bounds of each recorded command in drawing order. A new renderer and canvas on each
// call mean that no kept drawing can hide a change made since the last call.
std::vector<Rect2> drawn_bounds(SceneTree& tree) {
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    std::vector<Rect2> out;
    for (const auto& r : canvas.records()) out.push_back(r.command.bounds);
    return out;
}

TEST(ParticlesTest, PerParticleValuesAreDrawnOverTheirWholeRange) {
    using P = Particles::Particle;
    // One row is one random setting: set applies its range, get reads the value a particle was
    // given, and lo and hi bound it. For the lifetime, r from 0 to 1 turns 10 s into 10 * (1 -
    // 0.4) = 6 s up to 10 s.
    struct Case {
        const char* name;
        std::function<void(Particles&)> set;
        std::function<double(const P&)> get;
        double lo, hi;
    } cases[] = {
        {"lifetime x (1 - 0.4 r)", [](Particles& p) { p.lifetime_randomness = 0.4; },
         [](const P& q) { return q.lifetime_sec; }, 6.0, 10.0},
        {"tangential acceleration",
         [](Particles& p) {
             p.tangential_accel = {-26, 26};
         },
         [](const P& q) { return q.tangential_accel; }, -26.0, 26.0},
        {"orbit",
         [](Particles& p) {
             p.orbit_turns_per_sec = {-0.06, 0.06};
         },
         [](const P& q) { return q.orbit_turns_per_sec; }, -0.06, 0.06},
        {"damping",
         [](Particles& p) {
             p.damping = {2, 9};
         },
         [](const P& q) { return q.damping; }, 2.0, 9.0},
        {"scale",
         [](Particles& p) {
             p.scale = {0.06, 0.16};
         },
         [](const P& q) { return q.base_scale; }, 0.06, 0.16},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        Particles& p = add_still_burst(tree, 2000);
        c.set(p);
        tree.step(0.0);
        ASSERT_EQ(p.alive_count(), 2000u) << c.name;
        // Start values far outside the ranges, so that the first particle replaces both.
        double lo = 1e18, hi = -1e18, sum = 0;
        for (const P& q : p.particles()) {
            const double v = c.get(q);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
        }
        // Tolerances are shares of the range, so that a span of 0.12 and one of 52 are judged
        // alike. For lifetimes of 6 to 10 s the ends must be met within 0.04 s and the mean must
        // be 8 s within 0.12 s.
        const double span = c.hi - c.lo;
        EXPECT_GE(lo, c.lo) << c.name;
        EXPECT_LE(hi, c.hi) << c.name;
        EXPECT_LT(lo - c.lo, 0.01 * span) << c.name << ": the low end is reached";
        EXPECT_LT(c.hi - hi, 0.01 * span) << c.name << ": the high end is reached";
        EXPECT_NEAR(sum / 2000, (c.lo + c.hi) / 2, 0.03 * span) << c.name << ": uniform";
    }
}

TEST(ParticlesTest, EachParticleDiesAndFadesByItsOwnLifetime) {
    SceneTree tree;
    Particles& p = add_still_burst(tree, 200);
    // Lifetimes now lie evenly between 6 and 10 s, so the share that outlives 7 s is (10 - 7) / 4
    // = 0.75.
    p.lifetime_randomness = 0.4;
    p.color_ramp.stops = {{0.0, Color(1, 0, 0)}, {1.0, Color(0, 0, 1)}};
    tree.step(0.0);
    for (int i = 0; i < 70; ++i) tree.step(0.1);  // 7 s
    std::size_t longer = 0;
    // The small margin keeps a particle whose life ends right at 7 s from being counted as living.
    for (const auto& q : p.particles()) longer += q.lifetime_sec > 7.0 + 1e-6 ? 1 : 0;
    EXPECT_EQ(p.alive_count(), longer);
    EXPECT_NEAR(longer / 200.0, 0.75, 0.08) << "a life of 7 s or more is three chances in four";
    // The colour ramp runs over each particle's own life.
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    std::size_t k = 0;
    for (const auto& q : p.particles()) {
        // Dead particles keep their place in the list but make no record, so k counts the records
        // on its own and moves on only for the living.
        if (!q.alive) continue;
        const double t = q.age_sec / q.lifetime_sec;
        ASSERT_LT(k, canvas.records().size());
        // Blue runs from 0 to 1 along the ramp, so the blue channel is itself the fraction of life
        // passed.
        EXPECT_NEAR(canvas.records()[k++].command.vertices[0].b, t, 1e-3);
    }
}

TEST(ParticlesTest, ReleaseRandomnessDelaysEachReleaseWithinItsShare) {
    for (const double ratio : {0.0, 0.7}) {
        SceneTree tree;
        auto& p = tree.root().add_child<Particles>();
        p.amount = 10;
        p.lifetime_sec = 1.0;
        p.release_randomness = ratio;
        p.set_seed(11);
        // Steps of 1 ms let the release times be read to within a millisecond, and 1000 of them
        // cover one lifetime.
        const double dt = 0.001;
        std::vector<double> released;
        for (int i = 1; i <= 1000; ++i) {
            // A rise in the alive count marks a release. That holds because the last particle is
            // out by (9 + 0.7) / 10 = 0.97 s, before the first has lived its 1 s.
            tree.step(dt);
            while (released.size() < p.alive_count()) released.push_back(i * dt);
        }
        ASSERT_EQ(released.size(), 10u) << ratio;
        double latest_delay = 0;
        for (int k = 0; k < 10; ++k) {
            // Particle k leaves at (k + ratio r) / n of the lifetime, seen at the end of that frame.
            EXPECT_GE(released[k], k / 10.0 - 1e-9) << ratio << " k=" << k;
            // For k = 3 and a ratio of 0.7 the release lies between 0.3 and 0.37 s, plus the one
            // frame it takes to be seen.
            EXPECT_LE(released[k], (k + ratio) / 10.0 + dt + 1e-9) << ratio << " k=" << k;
            // With a ratio of 0.7 a delay can reach 0.07 s, and at least one of the ten must pass
            // 0.03 s. With 0 no delay may exceed a frame.
            latest_delay = std::max(latest_delay, released[k] - k / 10.0);
        }
        if (ratio > 0)
            EXPECT_GT(latest_delay, 0.03) << "some releases are late";
        else
            EXPECT_LE(latest_delay, dt + 1e-9);
    }
}

TEST(ParticlesTest, TangentialAccelerationPushesAtRightAnglesToTheOrigin) {
    struct Case {
        const char* name;
        bool local;
        double accel;
    } cases[] = {{"local, clockwise", true, 30}, {"local, counter-clockwise", true, -30}, {"layer space", false, 30}};
    for (const Case& c : cases) {
        SceneTree tree;
        Particles& p = add_still_burst(tree, 40);
        p.local_coords = c.local;
        p.set_position({300, 200});
        p.shape = Particles::Shape::Ring;
        // A ring of no thickness puts each particle 50 px from the origin. None can be born on the
        // origin itself, where there is no outward direction to be at right angles to.
        p.ring_radius = p.ring_inner_radius = 50;
        p.tangential_accel = {c.accel, c.accel};
        tree.step(0.0);
        std::vector<Vec2> born;
        for (const auto& q : p.particles()) born.push_back(q.position);
        const double dt = 0.1;
        tree.step(dt);
        // Local particles are stored relative to the emitter, so their origin is (0, 0). The
        // others are stored in the layer's space, around the emitter's position.
        const Vec2 origin = c.local ? Vec2{} : Vec2{300, 200};
        for (std::size_t i = 0; i < born.size(); ++i) {
            const Vec2 d = (born[i] - origin).normalized();
            // A quarter turn of the outward direction: d = (1, 0) gives (0, 1), which is down on
            // screen and so clockwise.
            const Vec2 tangent{-d.y, d.x};
            const auto& q = p.particles()[i];
            EXPECT_NEAR(q.velocity.x, tangent.x * c.accel * dt, 1e-9) << c.name;
            EXPECT_NEAR(q.velocity.y, tangent.y * c.accel * dt, 1e-9) << c.name;
            // The velocity is updated first and the new one moves the particle. From rest, 30
            // px/s² over 0.1 s gives 3 px/s and then 0.3 px, not the 0.15 px of the exact formula.
            EXPECT_NEAR(q.position.distance_to(born[i] + tangent * c.accel * dt * dt), 0.0, 1e-9) << c.name;
            // y grows downward: a positive cross product turns clockwise on screen.
            EXPECT_EQ(d.cross(q.velocity) > 0, c.accel > 0) << c.name;
        }
    }
}

TEST(ParticlesTest, OrbitTurnsAboutTheEmitterAtItsRate) {
    for (const bool local : {true, false}) {
        SceneTree tree;
        Particles& p = add_still_burst(tree, 30);
        p.local_coords = local;
        p.set_position({300, 200});
        p.shape = Particles::Shape::Ring;
        p.ring_radius = p.ring_inner_radius = 80;
        p.orbit_turns_per_sec = {-0.12, 0.12};
        tree.step(0.0);
        std::vector<Vec2> born;
        for (const auto& q : p.particles()) born.push_back(q.position);
        // The turn is made in 25 small steps and must still match one rotation by the whole angle,
        // with the distance from the emitter unchanged.
        for (int i = 0; i < 25; ++i) tree.step(0.1);  // 2.5 s
        const Vec2 origin = local ? Vec2{} : Vec2{300, 200};
        for (std::size_t i = 0; i < born.size(); ++i) {
            const auto& q = p.particles()[i];
            // Each particle has its own rate from the range, read back here. At 0.12 turns a
            // second, 2.5 s make 0.3 of a turn, or 108 degrees.
            const Vec2 expected = origin + (born[i] - origin).rotated(TAU * q.orbit_turns_per_sec * 2.5);
            EXPECT_NEAR(q.position.distance_to(expected), 0.0, 1e-6) << local << " #" << i;
        }
    }
}

TEST(ParticlesTest, LifeCurvesAndSeparateWidthAndHeightScale) {
    // The smooth curve blends its ends by 3t² - 2t³. At t = 0.25 that is 0.15625, so from 1.0 to
    // 0.05 the value is 1 - 0.95 * 0.15625 = 0.852. A time past 1 holds the end value, and a curve
    // left at its default gives 1.
    struct Case {
        LifeCurve curve;
        double t, value;
    } cases[] = {
        {LifeCurve::smooth_between(1.0, 0.05), 0.0, 1.0},
        {LifeCurve::smooth_between(1.0, 0.05), 0.25, 1.0 - 0.95 * (3 * 0.0625 - 2 * 0.015625)},
        {LifeCurve::smooth_between(1.0, 0.05), 0.5, 0.525},
        {LifeCurve::smooth_between(0.25, 1.0), 0.75, 0.25 + 0.75 * (3 * 0.5625 - 2 * 0.421875)},
        {LifeCurve::smooth_between(0.25, 1.0), 1.5, 1.0},
        {LifeCurve::linear(0.0, 2.0), 0.25, 0.5},
        {LifeCurve::constant(0.28), 0.6, 0.28},
        {LifeCurve{}, 0.3, 1.0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.sample(c.t), c.value, 1e-12) << c.t;

    SceneTree tree;
    Particles& p = add_still_burst(tree, 1);
    p.scale = {2.0, 2.0};
    p.quad_size_px = 100;
    // With this on, width and height each follow their own curve. The starting size is 100 px * 2
    // = 200 px both ways.
    p.split_scale = true;
    p.scale_curve_x = LifeCurve::constant(1.0);
    p.scale_curve_y = LifeCurve::smooth_between(1.0, 0.28);
    tree.step(0.0);
    for (int i = 0; i < 25; ++i) tree.step(0.1);  // a quarter of its life
    const auto drawn = drawn_bounds(tree);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].size.x, 200.0, 1e-6);
    // At a quarter of its life the height factor is 1 - 0.72 * 0.15625 = 0.8875, which makes 177.5
    // px, while the width stays at 200.
    EXPECT_NEAR(drawn[0].size.y, 200.0 * LifeCurve::smooth_between(1.0, 0.28).sample(0.25), 1e-6);
}

TEST(ParticlesTest, LocalParticlesMoveWithTheEmitterAndItsParents) {
    SceneTree tree;
    auto& holder = tree.root().add_child<Node2D>("Sky");
    auto p = std::make_unique<Particles>();
    p->amount = 1;
    p->one_shot = true;
    p->explosiveness = 1.0;
    p->lifetime_sec = 10.0;
    p->gravity = {0, 0};
    p->local_coords = true;
    p->set_position({100, 50});
    auto& emitter = static_cast<Particles&>(holder.add_child_node(std::move(p)));
    tree.step(0.0);
    EXPECT_EQ(emitter.particles()[0].position, Vec2(0, 0)) << "kept in the emitter's frame";
    EXPECT_TRUE(drawn_bounds(tree)[0].has_point({100, 50}));
    // No step follows these moves. The drawing alone has to carry the particle along, to x = 40 +
    // 100 and y = 0 + 80.
    holder.set_position({40, 0});
    emitter.set_position({100, 80});
    EXPECT_TRUE(drawn_bounds(tree)[0].has_point({140, 80})) << "parent and emitter moves carry it";
}

TEST(ParticlesTest, EmissionShapesSpreadOverTheirArea) {
    SceneTree tree;
    Particles& box = add_still_burst(tree, 2000, 3);
    box.shape = Particles::Shape::Box;
    // Extents are measured from the middle, so this box is 600 px wide and 80 px high.
    box.box_extents = {300, 40};
    Particles& disc = add_still_burst(tree, 2000, 4);
    disc.shape = Particles::Shape::Sphere;
    disc.sphere_radius = 10;
    tree.step(0.0);
    Vec2 lo{1e9, 1e9}, hi{-1e9, -1e9};
    for (const auto& q : box.particles()) {
        lo = {std::min(lo.x, q.position.x), std::min(lo.y, q.position.y)};
        hi = {std::max(hi.x, q.position.x), std::max(hi.y, q.position.y)};
    }
    EXPECT_GE(lo.x, -300);
    EXPECT_LE(hi.x, 300);
    EXPECT_GE(lo.y, -40);
    EXPECT_LE(hi.y, 40);
    // Being inside the box is not enough: the particles must also come within 1% of its edges,
    // which is -297 of -300 and 39.6 of 40.
    EXPECT_LT(lo.x, -297);
    EXPECT_GT(hi.y, 39.6);
    int inner = 0;
    for (const auto& q : disc.particles()) {
        EXPECT_LE(q.position.length(), 10 + 1e-9);
        inner += q.position.length() < 5 ? 1 : 0;
    }
    // Even cover of a disc puts (5 / 10)² = 0.25 of the points within half the radius. Picking the
    // radius evenly would crowd the middle and give 0.5.
    EXPECT_NEAR(inner / 2000.0, 0.25, 0.03) << "a quarter of the area lies within half the radius";
}

TEST(ParticlesTest, WarmUpIsSeededAndRestartWarmsAgain) {
    // The node is complete, seed included, before it is added, since joining the tree runs the
    // warm-up. The tree owns it and the returned reference lives as long as the tree does.
    auto warmed = [](SceneTree& tree) -> Particles& {
        auto p = std::make_unique<Particles>();
        p->amount = 40;
        p->lifetime_sec = 2.8;
        p->lifetime_randomness = 0.4;
        p->release_randomness = 0.7;
        p->preprocess_sec = 2.8;
        p->initial_velocity = {30, 90};
        p->spread_deg = 24;
        p->set_seed(21);
        return static_cast<Particles&>(tree.root().add_child_node(std::move(p)));
    };
    SceneTree a, b;
    Particles& pa = warmed(a);
    Particles& pb = warmed(b);
    // 40 releases in 2.8 s with lives of 2.24 s on average keep about 32 particles alive, so 25
    // leaves room for chance.
    EXPECT_GT(pa.alive_count(), 25u) << "a steady stream already";
    double oldest = 0;
    for (const auto& q : pa.particles())
        if (q.alive) oldest = std::max(oldest, q.age_sec);
    // An old particle shows that the warm-up let time pass and did not merely release a crowd of
    // new ones.
    EXPECT_GT(oldest, 1.5);
    ASSERT_EQ(pa.particles().size(), pb.particles().size());
    for (std::size_t i = 0; i < pa.particles().size(); ++i)
        EXPECT_EQ(pa.particles()[i].position, pb.particles()[i].position);
    // The count is read straight after the restart, so the warm-up has to happen within that call.
    pa.restart();
    EXPECT_GT(pa.alive_count(), 25u) << "restart warms up again";
}

}  // namespace
