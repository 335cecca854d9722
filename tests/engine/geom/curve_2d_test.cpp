#include "engine/geom/curve_2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Handle length for a cubic quarter circle.
constexpr double KAPPA = 0.5519150244935105707435627;

// A quarter circle of radius r around c, from angle a0 turning by +90 degrees.
void add_quarter(Curve2D& curve, Vec2 c, double r, double a0, bool first) {
    const Vec2 p0 = c + Vec2::from_angle(a0) * r;
    const Vec2 p1 = c + Vec2::from_angle(a0 + PI / 2) * r;
    const Vec2 t0 = Vec2::from_angle(a0 + PI / 2) * (r * KAPPA);
    const Vec2 t1 = Vec2::from_angle(a0) * (r * KAPPA);
    if (first)
        curve.add_point(p0, {}, t0);
    else
        curve.set_point_out(curve.point_count() - 1, t0);
    curve.add_point(p1, t1, {});
}

Curve2D straight() {
    Curve2D c;
    c.add_point({0, 0});
    c.add_point({300, 400});
    return c;
}

Curve2D half_circle() {
    Curve2D c;
    add_quarter(c, {0, 0}, 100, 0, true);
    add_quarter(c, {0, 0}, 100, PI / 2, false);
    return c;
}

// A road: 200 px east, a quarter turn of radius 150 to the south, 300 px south,
// then a sharp corner 250 px west.
Curve2D road() {
    Curve2D c;
    c.add_point({0, 0});
    c.add_point({200, 0});
    add_quarter(c, {200, 150}, 150, -PI / 2, false);
    c.add_point({350, 450});
    c.add_point({100, 450});
    return c;
}

}  // namespace

TEST(Curve2DTest, BakedLengthMatchesTheGeometry) {
    const struct {
        const char* name;
        Curve2D curve;
        double length;
    } cases[] = {
        {"straight line", straight(), 500.0},
        {"half circle", half_circle(), PI * 100.0},
        {"road", road(), 200.0 + PI * 150.0 / 2.0 + 300.0 + 250.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.curve.baked_length(), c.length, 0.1) << c.name;
        // A coarse interval changes how many points are kept, not the length.
        Curve2D coarse = c.curve;
        coarse.set_bake_interval_px(40.0);
        EXPECT_NEAR(coarse.baked_length(), c.length, 0.1) << c.name << " at 40 px";
        EXPECT_LT(coarse.baked_points().size(), c.curve.baked_points().size()) << c.name;
    }
}

TEST(Curve2DTest, SamplesPositionsByDistance) {
    const Curve2D line = straight();
    EXPECT_TRUE(line.sample_baked(250).is_equal_approx({150, 200}, 1e-9));
    EXPECT_TRUE(line.sample_baked(-10).is_equal_approx({0, 0})) << "clamped at the start";
    EXPECT_TRUE(line.sample_baked(9999).is_equal_approx({300, 400})) << "clamped at the end";
    EXPECT_TRUE(line.sample_baked_tangent(100).is_equal_approx({0.6, 0.8}));

    // A quarter of the way round a half circle is 45 degrees in; on the circle within a hair.
    const Curve2D arc = half_circle();
    const Vec2 p = arc.sample_baked(PI * 100.0 / 4.0);
    EXPECT_NEAR(p.length(), 100.0, 0.05);
    EXPECT_NEAR(p.angle(), PI / 4.0, 0.002);
    const Vec2 tangent = arc.sample_baked_tangent(PI * 100.0 / 4.0);
    EXPECT_NEAR(tangent.dot(p.normalized()), 0.0, 0.05) << "a circle's tangent is square to its radius";

    // On the road, 200 + quarter + 150 px is half-way down the southward straight.
    const Curve2D r = road();
    const double down = 200.0 + PI * 75.0 + 150.0;
    EXPECT_TRUE(r.sample_baked(down).is_equal_approx({350, 300}, 1e-3)) << r.sample_baked(down).x;
    EXPECT_TRUE(r.sample_baked(r.baked_length() - 50.0).is_equal_approx({150, 450}, 1e-3));
    EXPECT_TRUE(r.sample_baked_tangent(r.baked_length() - 50.0).is_equal_approx({-1, 0}, 1e-6));
}

TEST(Curve2DTest, ClosestOffsetProjectsOntoTheCurve) {
    const Curve2D r = road();
    EXPECT_NEAR(r.closest_offset({120, -30}), 120.0, 1e-6);
    EXPECT_NEAR(r.closest_offset({-50, -50}), 0.0, 1e-9);
    EXPECT_NEAR(r.closest_offset({10, 500}), r.baked_length(), 1e-6);
    // Round trip: a sampled point gives its own offset back.
    for (double d : {37.0, 301.0, 612.5, 900.0}) EXPECT_NEAR(r.closest_offset(r.sample_baked(d)), d, 0.01) << d;
}

TEST(Curve2DTest, DegenerateCurvesStaySafe) {
    Curve2D empty;
    EXPECT_EQ(empty.baked_length(), 0.0);
    EXPECT_EQ(empty.sample_baked(10), (Vec2{}));
    Curve2D one;
    one.add_point({5, 6});
    EXPECT_EQ(one.sample_baked(10), (Vec2{5, 6}));
    EXPECT_EQ(one.sample_baked_tangent(0), (Vec2{1, 0}));
    Curve2D same;
    same.add_point({5, 6});
    same.add_point({5, 6});
    EXPECT_EQ(same.baked_length(), 0.0);
    EXPECT_EQ(same.sample_baked(std::nan("")), (Vec2{5, 6}));
    same.set_bake_interval_px(0.0);
    EXPECT_GE(same.bake_interval_px(), 0.01) << "a zero interval would never finish baking";
}

TEST(Curve2DTest, EditingAPointRebakes) {
    Curve2D c = straight();
    EXPECT_NEAR(c.baked_length(), 500.0, 1e-9);
    c.set_point_position(1, {0, 100});
    EXPECT_NEAR(c.baked_length(), 100.0, 1e-9);
    c.add_point({100, 100});
    EXPECT_NEAR(c.baked_length(), 200.0, 1e-9);
    EXPECT_TRUE(c.remove_point(0));
    EXPECT_FALSE(c.remove_point(7));
    EXPECT_NEAR(c.baked_length(), 100.0, 1e-9);
}

// Every span between two baked points is found wherever an offset falls in it: at or just past
// the mark that opens it, half-way along and just short of the next, at any interval (a long road
// at a fine one sums thousands of marks). The pose read at once agrees with the two separate
// samples bit for bit, off the ends and at offsets that are not numbers too.
TEST(Curve2DTest, EachBakedSpanIsFoundAtEveryOffsetInIt) {
    for (const double interval : {0.07, 5.0, 13.3, 40.0}) {
        Curve2D c = road();
        c.set_bake_interval_px(interval);
        const std::vector<Vec2>& p = c.baked_points();
        const double length = c.baked_length();
        ASSERT_GE(p.size(), 3u);
        const std::size_t last = p.size() - 2;
        auto span_dir = [&](std::size_t k) {
            const Vec2 d = (p[k + 1] - p[k]).normalized();
            return d == Vec2{} ? Vec2{1.0, 0.0} : d;
        };
        std::vector<double> offsets{-5.0, 0.0, length, length + 10.0, std::nan(""), INFINITY};
        for (std::size_t k = 0; k <= last; ++k) {
            const double start = static_cast<double>(k) * interval;
            const double end = k == last ? length : start + interval;
            const double eps = interval * 1e-4;
            // Whole intervals sum exactly, so the mark itself opens the span too.
            const double opening = interval == std::floor(interval) ? start : start + eps;
            for (const double at : {opening, start + eps, (start + end) / 2.0, end - eps}) {
                ASSERT_EQ(c.sample_baked_tangent(at), span_dir(k)) << "interval " << interval << ", span " << k;
                offsets.push_back(at);
            }
            const double f = ((start + end) / 2.0 - start) / (end - start);
            EXPECT_TRUE(c.sample_baked((start + end) / 2.0).is_equal_approx(p[k].lerp_to(p[k + 1], f), 1e-6));
        }
        EXPECT_EQ(c.sample_baked_tangent(length + 10.0), span_dir(last)) << "past the end: the last span";
        for (const double at : offsets) {
            const Curve2D::Pose pose = c.sample_baked_pose(at);
            ASSERT_EQ(pose.position, c.sample_baked(at)) << at;
            ASSERT_EQ(pose.tangent, c.sample_baked_tangent(at)) << at;
        }
    }
}
