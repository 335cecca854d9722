// The ambient effect builders: their shared resources and the settings each emitter,
// light, bird and bolt is handed back with.
#include "game/kit/ambience_fx.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_2d.h"
#include "engine/render/particles.h"
#include "engine/render/polygon_2d.h"
#include "engine/render/sprite.h"

using engine::Color;
using engine::Vec2;
using game::AmbienceFX;

namespace {

// The alpha is 0.8 rather than 1 so that a builder which drops the colour's own alpha shows up:
// the fade ramp below has to peak at exactly this value.
constexpr Color AMBER{1.0, 0.6, 0.2, 0.8};
// Width and height differ, so a builder that mixes up the axes gives numbers the placement checks
// reject.
constexpr Vec2 ZONE{1200, 800};

// Channel 3 of a pixel is its alpha. Dividing the byte by 255.0 rather than 255 keeps the fraction
// and gives a value from 0 to 1.
double alpha_at(const engine::TexturePtr& t, int x, int y) { return t->image().pixel(x, y)[3] / 255.0; }

TEST(AmbienceFX, SharedResourcesAreMadeOnceAndHaveTheirShapes) {
    // Compares the pointers, not the pixels: a second call that built an equal texture again would
    // still fail.
    EXPECT_EQ(AmbienceFX::soft_dot().get(), AmbienceFX::soft_dot().get());
    EXPECT_EQ(AmbienceFX::soft_dot()->size(), (Vec2{96, 96}));
    EXPECT_EQ(AmbienceFX::haze_blob()->size(), (Vec2{160, 160}));
    EXPECT_EQ(AmbienceFX::noise_texture()->size(), (Vec2{256, 256}));
    // An even-sized texture has no pixel exactly at its middle (48 of 96 lies half a pixel off),
    // hence the wide tolerance on both centre checks.
    EXPECT_NEAR(alpha_at(AmbienceFX::soft_dot(), 48, 48), 1.0, 0.05);
    EXPECT_NEAR(alpha_at(AmbienceFX::haze_blob(), 80, 80), 0.55, 0.05);
    EXPECT_EQ(alpha_at(AmbienceFX::tight_dot(), 0, 0), 0.0) << "corners keep the last stop";

    // Smooth two-point curves: a + (b - a)(3t^2 - 2t^3).
    EXPECT_DOUBLE_EQ(AmbienceFX::shrink_curve().sample(0), 1.0);
    EXPECT_NEAR(AmbienceFX::shrink_curve().sample(1), 0.05, 1e-12);
    // At t = 0.5 the curve's weight is 3 * 0.25 - 2 * 0.125 = 0.5, so this sample is the plain
    // mean of the curve's two ends.
    EXPECT_NEAR(AmbienceFX::grow_curve().sample(0.5), 0.625, 1e-9);
    EXPECT_DOUBLE_EQ(AmbienceFX::squash_curve().sample(0.3), 0.28);

    // The second argument is where the ramp peaks: alpha climbs from 0 to the colour's 0.8 at
    // 0.25, then falls back to 0 at the end.
    const engine::Gradient ramp = AmbienceFX::fade_ramp(AMBER, 0.25);
    ASSERT_EQ(ramp.stops.size(), 3u);
    EXPECT_DOUBLE_EQ(ramp.sample(0.0).a, 0.0);
    EXPECT_NEAR(ramp.sample(0.25).a, 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(ramp.sample(1.0).a, 0.0);
}

TEST(AmbienceFX, EmittersStartFromOneBaseAndShareTheirTexturesAndMaterial) {
    auto a = AmbienceFX::embers(AMBER, 12);
    auto b = AmbienceFX::embers(AMBER, 0);
    EXPECT_EQ(b->amount, 1) << "an amount of 0 or less makes one particle";
    EXPECT_EQ(a->texture.get(), b->texture.get());
    // Emitters that glow hold the one additive material by pointer, so a change to it reaches all
    // of them. Smoke has none, and spray takes it only when its last argument is true.
    EXPECT_EQ(a->material.get(), AmbienceFX::additive_material().get());
    EXPECT_EQ(AmbienceFX::wisps(ZONE, AMBER, 5, {0.1, 0.3})->material.get(), a->material.get());
    EXPECT_EQ(AmbienceFX::smoke(AMBER, 5)->material, nullptr);
    EXPECT_EQ(AmbienceFX::spray(AMBER, 5, 40, 1.0)->material, nullptr);
    EXPECT_EQ(AmbienceFX::spray(AMBER, 5, 40, 1.0, true)->material.get(), a->material.get());
    // The emitter asked for 0 particles is checked too: raising its amount to 1 must leave the
    // base settings as they are.
    for (const auto* e : {a.get(), b.get()}) {
        EXPECT_DOUBLE_EQ(e->lifetime_randomness, 0.4);
        EXPECT_DOUBLE_EQ(e->release_randomness, 0.7);
        EXPECT_TRUE(e->local_coords);
        EXPECT_TRUE(e->emitting());
    }

    // Each row owns its emitter through a unique_ptr, so rows cannot be copied and the loop below
    // has to take them by reference.
    struct Case {
        const char* name;
        std::unique_ptr<engine::Particles> e;
        double lifetime;
        double warm_up;
    } cases[] = {
        {"Embers", AmbienceFX::embers(AMBER, 4), 2.8, 2.8},
        {"Smoke", AmbienceFX::smoke(AMBER, 4), 5.5, 5.0},
        {"Spray", AmbienceFX::spray(AMBER, 4, 30, 1.0), 3.2, 3.2},
        {"Fall", AmbienceFX::fall(ZONE, AMBER, 4, 40, 1.0), 7.0, 5.0},
        {"Wisps", AmbienceFX::wisps(ZONE, AMBER, 4, {0.2, 0.4}), 7.0, 5.0},
        {"Updraft", AmbienceFX::updraft(ZONE, AMBER, 4, {0.2, 0.4}), 6.5, 5.0},
        {"Clouds", AmbienceFX::clouds(ZONE, AMBER, 4, {0.0, 0.2}, 12), 26.0, 5.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.e->name(), c.name);
        EXPECT_DOUBLE_EQ(c.e->lifetime_sec, c.lifetime) << c.name;
        // Embers live 2.8 s and warm up for 2.8 s, while clouds live 26 s and stop at 5 s.
        EXPECT_DOUBLE_EQ(c.e->preprocess_sec, c.warm_up) << c.name << ": warm-up is the lifetime, at most 5 s";
    }
}

TEST(AmbienceFX, AreaEmittersPlaceThemselvesInTheirBand) {
    auto fall = AmbienceFX::fall(ZONE, AMBER, 10, 50, 1.0, 20);
    EXPECT_EQ(fall->position(), (Vec2{600, 400}));
    // The extents are half sizes: 660 by 480 around the centre (600, 400). The box therefore
    // reaches 60 px past the zone's sides and 80 px past its top and bottom.
    EXPECT_EQ(fall->box_extents, (Vec2{0.55 * 1200, 0.6 * 800}));
    EXPECT_EQ(fall->gravity, (Vec2{-6, 7.5}));

    auto thin_wisps = AmbienceFX::wisps(ZONE, AMBER, 10, {0.5, 0.51});
    // The band 0.5 to 0.51 of 800 px runs from 400 to 408, so its centre is 404 and its half
    // height 4.
    EXPECT_NEAR(thin_wisps->position().y, 404, 1e-9);
    EXPECT_NEAR(thin_wisps->box_extents.y, 4, 1e-9) << "wisps take their band however thin";

    // A cloud band thinner than 40 px grows downward from its top to 40 px.
    auto thin_clouds = AmbienceFX::clouds(ZONE, AMBER, 3, {0.1, 0.11}, 10);
    // The band 0.1 to 0.11 runs from 80 to 88, only 8 px. With the top held at 80 it becomes 80 to
    // 120, which puts the centre at 100 and the half height at 20.
    EXPECT_NEAR(thin_clouds->position().y, 80 + 20, 1e-9);
    EXPECT_NEAR(thin_clouds->box_extents.y, 20, 1e-9);
    EXPECT_TRUE(thin_clouds->split_scale);
    // The ratio is what keeps a cloud flat: its height follows its width at 0.28, the value the
    // squash curve gave above. It takes effect only with the axes scaled apart, hence the check on
    // split_scale before it.
    EXPECT_DOUBLE_EQ(thin_clouds->scale_curve_y.sample(0.5) / thin_clouds->scale_curve_x.sample(0.5), 0.28);
}

TEST(AmbienceFX, LightsBeamsBirdsAndBolts) {
    auto glow = AmbienceFX::glow(Color{0.2, 0.4, 1.0, 0.9}, 80, 0.0);
    EXPECT_EQ(glow->name(), "Glow");
    EXPECT_DOUBLE_EQ(glow->modulate().a, 0.0) << "the colour's own alpha never shows";
    // The radius of 80 gives 2 * 80 / 160 = 1.0.
    EXPECT_NEAR(glow->scale().x, 1.0, 1e-9) << "a 160 px blob spans twice the radius";
    auto core = AmbienceFX::flame_core(AMBER, 48, 0.7);
    EXPECT_NEAR(core->scale().x, 0.8, 1e-9);
    EXPECT_NEAR(core->scale().y, 1.25, 1e-9);

    auto beam = AmbienceFX::beam(AMBER, 500, 120);
    // The shape starts at the origin and runs along +x, with the width of 120 split into 60 on
    // either side, so the node's position is the middle of the beam's near end.
    EXPECT_EQ(beam->polygon(), (std::vector<Vec2>{{0, -60}, {500, -60}, {500, 60}, {0, 60}}));
    // The length is a value stored in the material. With a shared one, building the 10 px beam
    // would overwrite the 500 that the check below reads.
    EXPECT_NE(beam->material(), AmbienceFX::beam(AMBER, 10, 10)->material()) << "each beam has its own material";
    EXPECT_DOUBLE_EQ(beam->material()->get_float("beam_length"), 500);

    // With a lift of 0 the wings lie flat: every point is on the body's line.
    for (const Vec2& p : AmbienceFX::bird_points(20, 0)) EXPECT_DOUBLE_EQ(p.y, 0.0);
    const auto up = AmbienceFX::bird_points(20, 1);
    ASSERT_EQ(up.size(), 5u);
    // Negative y is up, so for a span of 20 the tips at both ends of the list rise by 0.45 * 20 =
    // 9 and the middle point sinks by 0.045 * 20 = 0.9.
    EXPECT_DOUBLE_EQ(up[0].y, -9.0) << "wing tips 0.45 x span above";
    EXPECT_DOUBLE_EQ(up[4].y, -9.0);
    EXPECT_DOUBLE_EQ(up[2].y, 0.9) << "the body 0.045 x span below";
    EXPECT_DOUBLE_EQ(AmbienceFX::bird(Color::white(), 4)->width(), 1.5);
    EXPECT_EQ(AmbienceFX::bird(Color::white(), 4)->cap(), engine::LineCap::Round);

    auto bolt = AmbienceFX::bolt(Color::white(), 3);
    EXPECT_DOUBLE_EQ(bolt->modulate().a, 0.0) << "a new bolt draws nothing until it strikes";
    EXPECT_EQ(bolt->points(), (std::vector<Vec2>{{0, 0}, {0, 0}}));
}

TEST(AmbienceFX, BoltPointsZigzagBetweenExactEnds) {
    engine::Random rng(7);
    // Both generators start from the same seed, so the second one can count the draws of the
    // first: if it is advanced by the same number of draws, the next values agree. Each comparison
    // below draws once from both and so keeps them in step.
    engine::Random copy(7);
    const Vec2 from{10, 20};
    const Vec2 to{10, 220};
    EXPECT_EQ(AmbienceFX::bolt_points(from, to, 1, 30, rng), (std::vector<Vec2>{from, to}));
    EXPECT_EQ(rng.real(), copy.real()) << "one segment draws nothing from the generator";

    const auto zig = AmbienceFX::bolt_points(from, to, 9, 30, rng);
    // Nine segments have eight inner points, and each inner point costs one draw.
    for (int i = 0; i < 8; ++i) copy.real();
    EXPECT_EQ(rng.real(), copy.real()) << "nine segments draw eight numbers";
    ASSERT_EQ(zig.size(), 10u);
    EXPECT_EQ(zig.front(), from);
    EXPECT_EQ(zig.back(), to);
    // Checks the inner points only, since the ends are exact. The line is vertical, so progress
    // shows in y and the offset in x: point 1 is at y = 20 + 200 / 9, about 42.2, with x between
    // -20 and 40.
    for (std::size_t i = 1; i + 1 < zig.size(); ++i) {
        EXPECT_NEAR(zig[i].y, 20 + 200.0 * i / 9, 1e-9) << "offsets run across the line only";
        EXPECT_LE(std::abs(zig[i].x - 10), 30.0);
    }

    // With an offset of 0 the points must fall evenly on the line, 100 / 4 = 25 apart.
    const auto straight = AmbienceFX::bolt_points({0, 0}, {100, 0}, 4, 0, rng);
    EXPECT_EQ(straight, (std::vector<Vec2>{{0, 0}, {25, 0}, {50, 0}, {75, 0}, {100, 0}}));
}

}  // namespace
