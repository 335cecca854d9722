/*
 * Places local shapes with a Transform2D and queries the resulting PlacedShape for circle contact,
 * point containment and overlap. The numbers sit just on either side of each boundary, so a change
 * in rounding or in whether touching counts will show up here.
 */
#include "engine/geom/shape_2d.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Shape2DTest, CircleTouchesRectangleCornerOnlyWithinReach) {
    // A 100 x 100 box centred on (50, 50): its corner is (100, 100); (103, 104) is 5 px off.
    const PlacedShape box = PlacedShape::place(AreaShape::rect({100, 100}, {50, 50}), {});
    // The offset from the corner is (3, 4), so the distance is exactly 5 and a radius of 4.99
    // falls short.
    EXPECT_TRUE(box.touches_circle({103, 104}, 5.0)) << "meeting at the corner counts";
    EXPECT_FALSE(box.touches_circle({103, 104}, 4.99));
    EXPECT_TRUE(box.touches_circle({50, 50}, 0.0)) << "a point inside";
    EXPECT_FALSE(box.touches_circle({103, 104}, -1.0));
}

TEST(Shape2DTest, PlacementFollowsRotationAndScale) {
    const Transform2D xf = Transform2D::make({200, 100}, PI / 4, {2.0, 2.0});
    const PlacedShape box = PlacedShape::place(AreaShape::rect({20, 20}), xf);
    // Turned 45 degrees and doubled: corners reach 20 * sqrt(2) from the centre along the axes.
    EXPECT_TRUE(box.contains_point({200 + 27.0, 100}));
    EXPECT_FALSE(box.contains_point({200 + 29.0, 100}));
    // The turned box holds points whose |dx| + |dy| is at most 28.28; here 19 + 19 = 38, though 19
    // is within the unturned half side of 20.
    EXPECT_FALSE(box.contains_point({200 + 19, 100 + 19})) << "an unturned box would hold this point";
    EXPECT_NEAR(box.bounds.size.x, 40.0 * std::sqrt(2.0), 1e-9);

    // The radius is 10 * max(1, 3) = 30, while the centre offset is scaled per axis: (5 * 1, 0 *
    // 3) stays (5, 0).
    const PlacedShape ring =
        PlacedShape::place(AreaShape::circle(10, {5, 0}), Transform2D::make({0, 0}, 0, {1.0, 3.0}));
    EXPECT_DOUBLE_EQ(ring.radius, 30.0) << "uneven scale takes the larger";
    EXPECT_TRUE(ring.center.is_equal_approx({5, 0}));
}

TEST(Shape2DTest, ShapesOverlapByKind) {
    const PlacedShape a = PlacedShape::place(AreaShape::circle(10), Transform2D::translation({0, 0}));
    const PlacedShape b = PlacedShape::place(AreaShape::circle(10), Transform2D::translation({20, 0}));
    const PlacedShape c = PlacedShape::place(AreaShape::circle(10), Transform2D::translation({20.01, 0}));
    // The radii add up to 20, so centres 20 apart just touch, which counts, and 20.01 apart do
    // not.
    EXPECT_TRUE(a.overlaps(b));
    EXPECT_FALSE(a.overlaps(c));

    const PlacedShape square = PlacedShape::place(AreaShape::rect({20, 20}), Transform2D::translation({0, 0}));
    const PlacedShape diamond = PlacedShape::place(AreaShape::rect({20, 20}), Transform2D::make({24, 0}, PI / 4));
    const PlacedShape far_diamond = PlacedShape::place(AreaShape::rect({20, 20}), Transform2D::make({25, 0}, PI / 4));
    EXPECT_TRUE(square.overlaps(diamond)) << "the diamond's point reaches 24 - 14.14 < 10";
    EXPECT_FALSE(square.overlaps(far_diamond)) << "25 - 14.14 > 10: bounding boxes meet, the shapes do not";
    // The circle at x = 20 with radius 10 reaches x = 10, exactly the square's right edge, so
    // contact counts for mixed kinds too.
    EXPECT_TRUE(square.overlaps(b)) << "circle against rectangle either way round";
    EXPECT_TRUE(b.overlaps(square));
}
