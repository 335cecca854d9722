/*
 * Pins the edge rules of the small math helpers: where halves round, which rectangle edges count
 * as inside, and how transforms, vectors and colours behave at their limits. Rounding and snapping
 * differ on negative halves, so one can't stand in for the other.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(MathTest, RoundsHalvesAwayFromZero) {
    const struct {
        double in, out;
    } cases[] = {
        {2.5, 3.0}, {-2.5, -3.0}, {2.4999, 2.0}, {-0.5, -1.0}, {0.5, 1.0}, {1.5, 2.0}, {-1.5, -2.0}, {0.0, 0.0},
    };
    for (const auto& c : cases) EXPECT_EQ(round_half_away(c.in), c.out) << c.in;
    EXPECT_EQ((Vec2{2.5, -2.5}.rounded()), (Vec2{3.0, -3.0}));
}

TEST(MathTest, SnapsHalvesUpward) {
    const struct {
        double v, step, out;
    } cases[] = {
        {25.0, 10.0, 30.0},   {-25.0, 10.0, -20.0}, {24.9, 10.0, 20.0},
        {-25.1, 10.0, -30.0}, {0.35, 0.1, 0.4},  // a decimal half just under .5 in binary still goes up
        {0.25, 0.5, 0.5},     {-0.25, 0.5, 0.0},    {7.0, 0.0, 7.0},  // no step leaves the value
    };
    // -25 is -2.5 steps of 10. Upward makes that -2 steps, so -20, where rounding away from zero
    // would give -30.
    for (const auto& c : cases) EXPECT_NEAR(snap_half_up(c.v, c.step), c.out, 1e-12) << c.v << " to " << c.step;
    // The allowance for decimal halves must not pull clear non-halves over.
    EXPECT_NEAR(snap_half_up(0.3499, 0.1), 0.3, 1e-12);
    EXPECT_TRUE((Vec2{25.0, -25.0}.snapped({10.0, 10.0})).is_equal_approx({30.0, -20.0}));
}

TEST(MathTest, RectangleHelpersHandleEdgesAndNegativeSizes) {
    const Rect2 r{10, 20, 30, 40};
    EXPECT_EQ(r.closest_point({0, 0}), (Vec2{10, 20}));
    EXPECT_EQ(r.closest_point({25, 30}), (Vec2{25, 30}));
    EXPECT_EQ(r.closest_point({100, 30}), (Vec2{40, 30}));
    // The far corner is (40, 60), so the offset is (3, 4) and the distance 5.
    EXPECT_DOUBLE_EQ(r.distance_to({43, 64}), 5.0);
    // A negative size reaches back from the position: 40 - 30 = 10 and 60 - 40 = 20 give the true
    // origin.
    EXPECT_EQ((Rect2{40, 60, -30, -40}.abs()), r);
    EXPECT_FALSE(r.has_point({40, 30})) << "the far edge is outside";
}

TEST(MathTest, TransformMapsRectanglesAndInvertsPoints) {
    const Transform2D t = Transform2D::make({100, 50}, PI / 2.0, {2.0, 2.0});
    // Scaling makes the box 20 by 10 and the quarter turn swaps the sides. It now extends to the
    // left of x = 100, hence the origin at 90.
    const Rect2 box = t.xform_rect(Rect2{0, 0, 10, 5});
    EXPECT_TRUE(box.position.is_equal_approx({90, 50}));
    EXPECT_TRUE(box.size.is_equal_approx({10, 20}));
    const Vec2 p{3, -7};
    EXPECT_TRUE(t.xform_inv(t.xform(p)).is_equal_approx(p));
}

TEST(MathTest, VectorLengthClampAndFiniteness) {
    // Length 50 is cut to 10, a factor of 0.2. The shorter vector below is left as it is.
    EXPECT_TRUE((Vec2{30, 40}.clamped_length(10)).is_equal_approx({6, 8}));
    EXPECT_EQ((Vec2{3, 4}.clamped_length(10)), (Vec2{3, 4}));
    EXPECT_FALSE((Vec2{std::nan(""), 0}.is_finite()));
    EXPECT_TRUE(Color::hex(0x336699).is_equal_approx({0.2, 0.4, 0.6, 1.0}));
    // Red clamps to ff, 0.5 * 255 = 127.5 rounds up to 80, and blue clamps to 00. Red sits in the
    // highest byte and alpha in the lowest.
    EXPECT_EQ(Color(1.2, 0.5, -0.1, 1.0).to_rgba32(), 0xff8000ffu) << "channels clamp before packing";
}
