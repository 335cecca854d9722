#include "engine/render/particles.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"

namespace {

using namespace engine;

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
    tree.step(1.0 / 60);
    EXPECT_EQ(p.alive_count(), 20u);
    EXPECT_FALSE(p.emitting());
    for (int i = 0; i < 40; ++i) tree.step(1.0 / 60);
    EXPECT_EQ(p.alive_count(), 0u);
    EXPECT_EQ(finished, 1);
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
    ASSERT_EQ(pa.particles().size(), pb.particles().size());
    for (std::size_t i = 0; i < pa.particles().size(); ++i)
        EXPECT_EQ(pa.particles()[i].position, pb.particles()[i].position);
    EXPECT_NE(pa.particles()[0].position, pc.particles()[0].position);
}

TEST(ParticlesTest, ContinuousEmissionSpreadsOverTheLifetime) {
    SceneTree tree;
    auto& p = tree.root().add_child<Particles>();
    p.amount = 10;
    p.lifetime_sec = 1.0;
    p.explosiveness = 0.0;
    tree.step(0.05);
    EXPECT_EQ(p.alive_count(), 1u) << "only the first is due at once";
    for (int i = 0; i < 9; ++i) tree.step(0.05);  // 0.5 s
    EXPECT_EQ(p.alive_count(), 5u);
    for (int i = 0; i < 30; ++i) tree.step(0.05);  // steady: old ones die as new ones come
    EXPECT_GE(p.alive_count(), 9u);
    EXPECT_LE(p.alive_count(), 10u);
    p.set_emitting(false);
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
    p.spread_deg = 0;
    p.initial_velocity = {100, 100};
    p.gravity = {0, 100};
    p.color_ramp.stops = {{0.0, Color(1, 0, 0)}, {1.0, Color(0, 0, 1)}};
    p.set_position({500, 500});
    tree.step(0.0);  // spawn, no time passed
    for (const auto& q : p.particles()) {
        const double r = q.position.distance_to({500, 500});
        EXPECT_GE(r, 30 - 1e-9);
        EXPECT_LE(r, 40 + 1e-9);
        EXPECT_NEAR(q.velocity.x, 0.0, 1e-9);
        EXPECT_NEAR(q.velocity.y, -100.0, 1e-9);
    }
    for (int i = 0; i < 10; ++i) tree.step(0.1);  // 1 s: gravity has stopped the rise
    for (const auto& q : p.particles()) EXPECT_NEAR(q.velocity.y, 0.0, 1e-6);

    // Drawn in world coordinates: moving the emitter leaves born particles in place.
    const Vec2 before = p.particles()[0].position;
    p.set_position({0, 0});
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    ASSERT_EQ(canvas.records().size(), 50u);
    EXPECT_TRUE(canvas.records()[0].command.bounds.has_point(before));
    // One tenth of the way through life: the colour ramp has moved a tenth to blue.
    EXPECT_NEAR(canvas.records()[0].command.vertices[0].r, 0.9, 1e-3);
    EXPECT_NEAR(canvas.records()[0].command.vertices[0].b, 0.1, 1e-3);
}

TEST(ParticlesTest, PreprocessStartsAsIfItHadBeenRunning) {
    SceneTree tree;
    auto p = std::make_unique<Particles>();
    p->amount = 10;
    p->lifetime_sec = 1.0;
    p->preprocess_sec = 2.0;
    Particles& ref = static_cast<Particles&>(tree.root().add_child_node(std::move(p)));
    EXPECT_GE(ref.alive_count(), 9u);
}

}  // namespace
