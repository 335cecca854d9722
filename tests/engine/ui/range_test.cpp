#include "engine/ui/range.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Area of a simple polygon (shoelace). A sweep of the square is proportional to its
// angle at every eighth of a turn, where it ends on a corner or an edge's middle.
double area(const std::vector<Vec2>& p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::abs(a) / 2.0;
}

TEST(RangeTest, TextureProgressRadialSweepCoversItsShareOfTheBox) {
    TextureProgressBar bar;
    bar.set_size({100, 100});
    bar.set_fill_mode(FillMode::Clockwise);
    const struct {
        double value;
        double area;
    } cases[] = {{0, 0}, {12.5, 1250}, {25, 2500}, {62.5, 6250}, {100, 10000}};
    for (const auto& c : cases) {
        bar.set_value(c.value);
        EXPECT_NEAR(area(bar.fill_polygon()), c.area, 1e-6) << c.value;
    }
    // A quarter clockwise from the top is the top-right quarter; counter-clockwise the top-left.
    bar.set_value(25);
    for (Vec2 p : bar.fill_polygon()) EXPECT_GE(p.x, 50 - 1e-9);
    bar.set_fill_mode(FillMode::CounterClockwise);
    for (Vec2 p : bar.fill_polygon()) EXPECT_LE(p.x, 50 + 1e-9);
    // Starting at 3 o'clock, a quarter clockwise is the bottom-right quarter.
    bar.set_fill_mode(FillMode::Clockwise);
    bar.set_radial_initial_angle(90);
    for (Vec2 p : bar.fill_polygon()) EXPECT_GE(p.y, 50 - 1e-9);
    // A half-circle gauge at 50% fills a quarter of the box.
    bar.set_radial_initial_angle(-90);
    bar.set_radial_fill_degrees(180);
    bar.set_value(50);
    EXPECT_NEAR(area(bar.fill_polygon()), 2500, 1e-6);
}

TEST(RangeTest, TextureProgressStraightFillsAndRightToLeftLayouts) {
    TextureProgressBar bar;
    bar.set_texture_size({200, 20});
    bar.set_size({200, 20});
    bar.set_value(30);
    EXPECT_EQ(bar.combined_minimum_size(), (Vec2{200, 20}));
    EXPECT_EQ(bar.fill_rect(), (Rect2{0, 0, 60, 20}));
    EXPECT_NEAR(area(bar.fill_polygon()), 1200, 1e-9);
    bar.set_layout_direction(LayoutDirection::Rtl);
    EXPECT_EQ(bar.fill_rect(), (Rect2{140, 0, 60, 20})) << "a mirrored bar fills from the right";
    bar.set_fill_mode(FillMode::BottomToTop);
    EXPECT_EQ(bar.fill_rect(), (Rect2{0, 14, 200, 6}));
}

}  // namespace
}  // namespace engine
