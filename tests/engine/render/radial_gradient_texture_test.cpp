/*
 * Makes radial gradient textures and compares chosen pixels with the gradient sampled at their
 * distance from the centre, measured as a share of the radius. One picture is square and one is
 * wide with its centre moved, and a last one has no radius at all.
 */
#include "engine/render/radial_gradient_texture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RadialGradientTextureTest, ColourFollowsTheDistanceOverTheRadius) {
    // A soft white dot: alpha 1 at the centre, 0.7 at a quarter, 0.18 at 0.6, 0 at the radius.
    RadialGradientParams dot;
    dot.gradient.stops = {
        {0.0, Color{1, 1, 1, 1}}, {0.25, Color{1, 1, 1, 0.7}}, {0.6, Color{1, 1, 1, 0.18}}, {1.0, Color{1, 1, 1, 0}}};
    RadialGradientParams wide;  // 200 x 100, centred on the left half, radius 50 px
    wide.width_px = 200;
    wide.height_px = 100;
    // The centre is a share of each side, (0.25 * 200, 0.5 * 100) = (50, 50), and the radius is a
    // share of the width, so the circle stays round in a picture that is not square.
    wide.center = {0.25, 0.5};
    wide.radius = 0.25;
    wide.gradient.stops = {{0.0, Color{1, 0, 0, 1}}, {1.0, Color{0, 0, 1, 1}}};
    struct Case {
        const char* name;
        const RadialGradientParams* params;
        int x, y;
        // Pixel 59 has its middle at 59.5, which is 11.5 px from a centre at 48.
        double distance;  // over the radius, from the pixel's middle
    } cases[] = {
        {"centre", &dot, 47, 47, std::sqrt(0.5) / 48},
        {"a quarter out", &dot, 59, 47, std::hypot(11.5, 0.5) / 48},
        {"at 0.6", &dot, 47, 18, std::hypot(0.5, 29.5) / 48},
        {"middle of the left edge", &dot, 0, 47, std::hypot(47.5, 0.5) / 48},
        {"corner", &dot, 0, 0, 1.0},
        {"wide: centre", &wide, 49, 49, std::sqrt(0.5) / 50},
        {"wide: halfway", &wide, 74, 49, std::hypot(24.5, 0.5) / 50},
        {"wide: right half", &wide, 150, 50, 1.0},
    };
    for (const Case& c : cases) {
        const TexturePtr t = make_radial_gradient_texture(*c.params);
        ASSERT_EQ(t->width(), c.params->width_px) << c.name;
        ASSERT_EQ(t->height(), c.params->height_px) << c.name;
        // Beyond the radius the last stop goes on, so the distance is held at 1.
        const Color want = c.params->gradient.sample(std::min(1.0, c.distance));
        const Color got = t->pixel(c.x, c.y);
        // One step of an 8-bit channel is allowed, since pixels are stored in bytes.
        EXPECT_NEAR(got.r, want.r, 1.0 / 255) << c.name;
        EXPECT_NEAR(got.b, want.b, 1.0 / 255) << c.name;
        EXPECT_NEAR(got.a, want.a, 1.0 / 255) << c.name;
    }
}

TEST(RadialGradientTextureTest, NoRadiusFillsWithTheLastStop) {
    RadialGradientParams params;
    params.width_px = 8;
    params.height_px = 4;
    // With no radius there is no distance to divide by, and the whole picture takes the end
    // colour, which is fully transparent for the default gradient.
    params.radius = 0;
    const TexturePtr t = make_radial_gradient_texture(params);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(t->image().pixel(x, y)[3], 0);
}

}  // namespace
}  // namespace engine
