/*
 * Draws shapes on a canvas that records its commands instead of showing them, then checks the
 * recorded vertices, bounds and state. Shapes are judged mostly by geometry: the summed area of
 * their triangles, whether chosen points are covered, and how far the bounds reach. Transform,
 * modulate, clip and blend mode are set before a draw and must be found in that draw's record. The
 * later tests cover lifetimes: begin_frame() drops the last frame's records, and textures,
 * materials and gradient ramps must be let go with them.
 */
#include "engine/render/canvas.h"

#include <gtest/gtest.h>

#include "engine/render/recording_canvas.h"

namespace {

using namespace engine;

// The shoelace formula; the modulo joins the last point to the first. The sign depends on the
// winding, so the caller takes the absolute value. The L shape below gives 30 * 10 + 10 * 20 =
// 500.
double signed_area(std::span<const Vec2> p) {
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) a += p[i].cross(p[(i + 1) % p.size()]);
    return a * 0.5;
}

// Takes three vertices per triangle and adds absolute areas, so triangles of opposite winding do
// not cancel out. Overlapping ones count twice, which makes a faulty triangulation come out too
// large.
double triangles_area(const std::vector<Vertex>& v) {
    double a = 0.0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 p0{v[i].x, v[i].y}, p1{v[i + 1].x, v[i + 1].y}, p2{v[i + 2].x, v[i + 2].y};
        a += std::abs((p1 - p0).cross(p2 - p0)) * 0.5;
    }
    return a;
}

TEST(CanvasTest, ConcavePolygonsTriangulateToTheirOwnArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const std::vector<Case> cases{
        {"L shape", {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {0, 10}}},
        {"L shape, other winding", {{0, 10}, {20, 10}, {20, 30}, {30, 30}, {30, 0}, {0, 0}}},
        {"star", {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}}},
        {"comb",
         {{0, 0},
          {50, 0},
          {50, 40},
          {40, 40},
          {40, 10},
          {30, 10},
          {30, 40},
          {20, 40},
          {20, 10},
          {10, 10},
          {10, 40},
          {0, 40}}},
        {"collinear points", {{0, 0}, {10, 0}, {20, 0}, {20, 20}, {0, 20}}},
    };
    for (const Case& c : cases) {
        const std::vector<int> idx = triangulate_polygon(c.points);
        // A simple polygon of n points splits into n - 2 triangles: the ten-point star gives 8, so
        // 24 indices. The collinear case must keep its middle point too and give 3 triangles.
        EXPECT_EQ(idx.size(), (c.points.size() - 2) * 3) << c.name;
        RecordingCanvas canvas;
        canvas.draw_colored_polygon(c.points, Color::white());
        ASSERT_EQ(canvas.records().size(), 1u) << c.name;
        EXPECT_NEAR(triangles_area(canvas.records()[0].command.vertices), std::abs(signed_area(c.points)), 1e-3)
            << c.name;
    }
    // All points on one line enclose nothing, so no triangles come back.
    const std::vector<Vec2> flat{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_TRUE(triangulate_polygon(flat).empty()) << "degenerate";
}

TEST(CanvasTest, TransformModulateAndBrighteningReachTheVertices) {
    RecordingCanvas canvas;
    canvas.set_transform(Transform2D::make({100, 50}, 0.0, {2, 2}));
    canvas.set_modulate(Color(1.3, 1.0, 0.5, 0.5));
    canvas.draw_rect({0, 0, 10, 5}, Color(1, 0.5, 1));
    const auto& cmd = canvas.records()[0].command;
    // The rectangle is scaled by 2 and then moved: 10 by 5 becomes 20 by 10, at (100, 50).
    EXPECT_EQ(cmd.bounds, (Rect2{100, 50, 20, 10}));
    EXPECT_FLOAT_EQ(cmd.vertices[0].r, 1.3f) << "above 1 is kept, to brighten";
    // Draw colour and modulate are multiplied per channel: green is 0.5 * 1.0, blue 1 * 0.5.
    EXPECT_FLOAT_EQ(cmd.vertices[0].g, 0.5f);
    EXPECT_FLOAT_EQ(cmd.vertices[0].b, 0.5f);
    EXPECT_FLOAT_EQ(cmd.vertices[0].a, 0.5f);
    // The command also keeps the modulate by itself, not mixed with the draw colour.
    EXPECT_EQ(cmd.modulate, Color(1.3, 1.0, 0.5, 0.5));
}

TEST(CanvasTest, AntialiasedLinesFadeOutOverOnePixel) {
    RecordingCanvas canvas;
    canvas.draw_line({0, 0}, {100, 0}, Color::white(), 4.0, true);
    canvas.draw_line({0, 0}, {100, 0}, Color::white(), 4.0, false);
    const auto& soft = canvas.records()[0].command;
    const auto& hard = canvas.records()[1].command;
    EXPECT_EQ(hard.bounds, (Rect2{0, -2, 100, 4}));
    // Half the width is 2, and the soft edge reaches one pixel further on both sides, to 3. The
    // ends at x = 0 and x = 100 do not grow.
    EXPECT_EQ(soft.bounds, (Rect2{0, -3, 100, 6}));
    // The outer vertices lie at |y| = 3 and the core within the line's half width of 2, so 2.5
    // tells them apart.
    for (const Vertex& v : soft.vertices)
        EXPECT_EQ(v.a, std::abs(v.y) > 2.5f ? 0.0f : 1.0f) << "outer edge clear, core solid";
    // Width follows the transform's scale.
    canvas.clear();
    canvas.set_transform(Transform2D::make({}, 0.0, {3, 3}));
    // Scaled by 3, the width of 2 becomes 6 and the length of 10 becomes 30.
    canvas.draw_line({0, 0}, {10, 0}, Color::white(), 2.0, false);
    EXPECT_EQ(canvas.records()[0].command.bounds, (Rect2{0, -3, 30, 6}));
}

TEST(CanvasTest, PolylineJointsCoverTheCornerAndGradientsFollowThePoints) {
    const std::vector<Vec2> corner{{0, 0}, {50, 0}, {50, 50}};
    const Color colors[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    for (LineJoint joint : {LineJoint::Sharp, LineJoint::Bevel, LineJoint::Round}) {
        RecordingCanvas canvas;
        canvas.draw_polyline(corner, colors, 10.0, false, false, joint);
        const auto& cmd = canvas.records()[0].command;
        // The outer corner reaches at least the square's edge: (55, -5) for sharp, nearly so otherwise.
        EXPECT_GE(cmd.bounds.end().x, 54.9) << static_cast<int>(joint);
        EXPECT_LE(cmd.bounds.position.y, -4.9) << static_cast<int>(joint);
        bool saw_red_end = false, saw_blue_end = false;
        for (const Vertex& v : cmd.vertices) {
            // Vertices at an end point must carry that point's colour unblended, hence the exact
            // comparison with 1.
            if (v.x < 0.1f && v.r == 1.0f) saw_red_end = true;
            if (v.y > 49.9f && v.b == 1.0f) saw_blue_end = true;
        }
        EXPECT_TRUE(saw_red_end && saw_blue_end) << "colour per point";
    }
    RecordingCanvas sharp;
    sharp.draw_polyline(corner, Color::white(), 10.0, false);
    // From (0, -5) to (55, 50): half the width is added at the corner and along the sides, nothing
    // past the two open ends.
    EXPECT_EQ(sharp.records()[0].command.bounds, (Rect2{0, -5, 55, 55})) << "mitred corner";
}

// Whether a point lies inside one of the triangles.
bool covered(const std::vector<Vertex>& v, Vec2 q) {
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a{v[i].x, v[i].y}, b{v[i + 1].x, v[i + 1].y}, c{v[i + 2].x, v[i + 2].y};
        const double d1 = (b - a).cross(q - a), d2 = (c - b).cross(q - b), d3 = (a - c).cross(q - c);
        if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
    }
    return false;
}

TEST(CanvasTest, LineCapsEndTheLineAsNamed) {
    struct Case {
        LineCap cap;
        Rect2 bounds;
        double area;
        bool corner_covered;  // the square's corner past the end point
    };
    // Half the width is 5. A butt line covers 100 * 10; square caps add 5 at both ends, for 110 *
    // 10; round caps add two half discs, together PI * 25, about 78.5.
    const Case cases[] = {
        {LineCap::Butt, {0, -5, 100, 10}, 1000.0, false},
        {LineCap::Square, {-5, -5, 110, 10}, 1100.0, true},
        {LineCap::Round, {-5, -5, 110, 10}, 1000.0 + PI * 25.0, false},
    };
    // The middle point lies on the straight line, so its joint must not add to the area.
    const std::vector<Vec2> line{{0, 0}, {50, 0}, {100, 0}};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.draw_polyline(line, std::span<const Color>(), 10.0, false, false, LineJoint::Sharp, c.cap);
        const auto& cmd = canvas.records()[0].command;
        const int cap = static_cast<int>(c.cap);
        EXPECT_NEAR(cmd.bounds.position.x, c.bounds.position.x, 1e-4) << cap;
        EXPECT_NEAR(cmd.bounds.end().x, c.bounds.end().x, 1e-4) << cap;
        EXPECT_NEAR(cmd.bounds.position.y, c.bounds.position.y, 1e-4) << cap;
        EXPECT_NEAR(cmd.bounds.end().y, c.bounds.end().y, 1e-4) << cap;
        // The 1 % margin leaves room for round caps built from straight segments.
        EXPECT_NEAR(triangles_area(cmd.vertices), c.area, c.area * 0.01) << cap;
        // (104.5, 4.5) is about 6.4 away from the end point (100, 0): outside a round cap of
        // radius 5 but inside a square one.
        EXPECT_EQ(covered(cmd.vertices, {104.5, 4.5}), c.corner_covered) << cap;
        EXPECT_EQ(covered(cmd.vertices, {-4.5, -4.5}), c.corner_covered) << cap;
    }
    // A closed outline has no ends to cap; a turned line caps along its own ends.
    const std::vector<Vec2> square{{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    RecordingCanvas plain, capped;
    plain.draw_polyline(square, std::span<const Color>(), 4.0, false, true);
    capped.draw_polyline(square, std::span<const Color>(), 4.0, false, true, LineJoint::Sharp, LineCap::Round);
    // An equal vertex count shows that no cap geometry was added to the closed outline.
    EXPECT_EQ(plain.records()[0].command.vertices.size(), capped.records()[0].command.vertices.size());
    RecordingCanvas turned;
    turned.set_transform(Transform2D::make({10, 10}, PI / 2, {2, 2}));
    turned.draw_polyline(line, std::span<const Color>(), 2.0, false, false, LineJoint::Sharp, LineCap::Square);
    const Rect2 b = turned.records()[0].command.bounds;  // down the screen from (10, 10), 4 px wide
    // The quarter turn sends the line down from y = 10 to 10 + 100 * 2 = 210. The square cap adds
    // half the width, 1 local or 2 px, at both ends: 8 to 212.
    EXPECT_NEAR(b.position.y, 8.0, 1e-4);
    EXPECT_NEAR(b.end().y, 212.0, 1e-4);
    EXPECT_NEAR(b.size.x, 4.0, 1e-4);
}

TEST(CanvasTest, DashedLinesLeaveGapsAndCutTheLastDashShort) {
    RecordingCanvas canvas;
    canvas.draw_dashed_line({0, 0}, {100, 0}, Color::white(), 2.0, 10.0, 5.0, LineCap::Butt, false);
    ASSERT_EQ(canvas.records().size(), 1u) << "one command for the whole line";
    const auto& dashes = canvas.records()[0].command.vertices;
    // Dashes at 0, 15, 30, ... 90; the last runs 90..100.
    EXPECT_NEAR(triangles_area(dashes), 7 * 10 * 2.0, 1e-3);
    // One dash and gap take 15 units, so 16 and 24 fall in the second dash, 15 to 25. Below, 26
    // and 86 fall in gaps and 101 lies past the end.
    for (double x : {1.0, 9.0, 16.0, 24.0, 91.0, 99.0}) EXPECT_TRUE(covered(dashes, {x, 0.5})) << x;
    for (double x : {11.0, 14.0, 26.0, 86.0, 101.0}) EXPECT_FALSE(covered(dashes, {x, 0.5})) << x;

    // Settings that leave no gap to draw: each must give the full line, 100 * 2 = 200, rather than
    // nothing or an endless loop.
    struct Solid {
        const char* name;
        double dash, gap;
    };
    for (const Solid& s :
         {Solid{"no dash", 0.0, 5.0}, Solid{"no gap", 10.0, 0.0}, Solid{"dash past the end", 500.0, 5.0}}) {
        RecordingCanvas solid;
        solid.draw_dashed_line({0, 0}, {100, 0}, Color::white(), 2.0, s.dash, s.gap, LineCap::Butt, false);
        EXPECT_NEAR(triangles_area(solid.records()[0].command.vertices), 200.0, 1e-3) << s.name;
    }
    // Dash lengths are local: twice the scale, half as many dashes over the same screen length; caps per dash.
    RecordingCanvas scaled;
    scaled.set_transform(Transform2D::make({}, 0.0, {2, 2}));
    scaled.draw_dashed_line({0, 0}, {50, 0}, Color::white(), 1.0, 10.0, 10.0, LineCap::Square, false);
    const auto& big = scaled.records()[0].command.vertices;
    // Dashes at 0, 20, 40 (local), each squared off by half a width (1 px on screen) at both ends.
    EXPECT_NEAR(triangles_area(big), (20.0 + 2.0) * 2.0 * 2 + (20.0 + 2.0) * 2.0, 1e-3);
    EXPECT_TRUE(covered(big, {-0.5, 0.5}));
    // On screen the first dash ends at 20, or 21 with its cap, and the next begins at 39, so 30
    // lies in the gap.
    EXPECT_FALSE(covered(big, {30.0, 0.5}));
}

TEST(CanvasTest, ArcsCirclesAndRingsHonourTheirSegmentsAndAngles) {
    RecordingCanvas canvas;
    canvas.draw_arc({0, 0}, 100, 0.0, PI / 2, 16, Color::white(), 2.0, false);
    const auto& arc = canvas.records()[0].command;
    // Flat ends: the quarter arc from (100, 0) to (0, 100) is 2 wide and stops at the axes.
    EXPECT_NEAR(arc.bounds.position.x, 0.0, 0.2);
    EXPECT_NEAR(arc.bounds.position.y, 0.0, 0.2);
    // The radius of 100 plus half the width of 2 gives 101 as the outer edge.
    EXPECT_NEAR(arc.bounds.end().x, 101.0, 0.2);
    EXPECT_NEAR(arc.bounds.end().y, 101.0, 0.2);
    EXPECT_EQ(arc.vertices.size(), 16u * 6u) << "one quad per segment";
    canvas.clear();
    canvas.draw_ring({0, 0}, 50, 60, 0.0, TAU, 32, Color::white());
    const auto& ring = canvas.records()[0].command;
    EXPECT_EQ(ring.vertices.size(), 32u * 6u);
    // Without softened edges a ring has vertices only on its inner and outer radius, none in
    // between.
    for (const Vertex& v : ring.vertices) {
        const double r = std::hypot(v.x, v.y);
        EXPECT_TRUE(std::abs(r - 50) < 1e-3 || std::abs(r - 60) < 1e-3);
    }
    canvas.clear();
    canvas.draw_circle({0, 0}, 10, Color::white(), true, 1.0, 12, false);
    // A circle of 12 segments is a regular 12-sided polygon: 0.5 * 12 * 100 * sin(30°) = 300,
    // somewhat less than the true circle's 314.
    EXPECT_NEAR(triangles_area(canvas.records()[0].command.vertices), 0.5 * 12 * 100 * std::sin(TAU / 12), 1e-3);
}

TEST(CanvasTest, ClipsNestDropWhatFallsOutsideAndTexturesMapTheirRegion) {
    RecordingCanvas canvas;
    canvas.push_clip({0, 0, 100, 100});
    canvas.set_transform(Transform2D::translation({50, 50}));
    // The clip is given in local coordinates: moved by (50, 50) it covers 50 to 150, and cut by
    // the outer clip 50 to 100.
    canvas.push_clip({0, 0, 100, 100});
    canvas.draw_rect({0, 0, 10, 10}, Color::white());
    canvas.draw_rect({200, 200, 10, 10}, Color::white());  // outside: dropped
    ASSERT_EQ(canvas.records().size(), 1u);
    EXPECT_EQ(*canvas.records()[0].command.clip, (Rect2{50, 50, 50, 50}));
    canvas.pop_clip();
    canvas.pop_clip();
    canvas.set_transform({});
    auto tex = std::make_shared<Texture>(Image(64, 32), "sheet");
    canvas.set_blend_mode(BlendMode::Add);
    canvas.draw_texture_rect(tex, {0, 0, 16, 16}, {32, 16, 16, 16});
    const auto& cmd = canvas.records()[1].command;
    EXPECT_FALSE(cmd.clip.has_value());
    EXPECT_EQ(cmd.blend, BlendMode::Add);
    EXPECT_EQ(cmd.texture, tex);
    // Texture coordinates are fractions of the 64 by 32 sheet: u runs from 32 / 64 to 48 / 64, v
    // from 16 / 32 to 32 / 32. Vertices 0 and 2 are opposite corners.
    EXPECT_FLOAT_EQ(cmd.vertices[0].u, 0.5f);
    EXPECT_FLOAT_EQ(cmd.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(cmd.vertices[2].u, 0.75f);
    EXPECT_FLOAT_EQ(cmd.vertices[2].v, 1.0f);
}

}  // namespace

namespace {

// A recording canvas makes each frame's records in the storage of the last frame's: no record
// takes anything of the one made there before, and a record let go of holds on to no picture
// or material, neither by hand nor through a kept drawing.
TEST(RecordingCanvasTest, ARecordTakesNothingOfTheOneBeforeItAndACleanedRecordHoldsNoPicture) {
    RecordingCanvas canvas;
    auto tex = std::make_shared<Texture>(Image(8, 8), "walkers/the_long_named_sheet");
    auto mat = std::make_shared<Material>(std::make_shared<Shader>("t", "uniform float edge = 0.25;\n"));
    // Weak pointers watch the two objects without keeping them alive, so expired() tells when the
    // last owner has let go.
    const std::weak_ptr<Texture> picture = tex;
    const std::weak_ptr<Material> material = mat;
    canvas.begin_frame({100, 100}, Color::black());
    canvas.set_material(mat);
    const Vec2 pentagon[5] = {{0, 0}, {10, 0}, {12, 8}, {5, 12}, {-2, 8}};
    // Five points need more vertices than the six of the next frame's rectangle, so leftovers in
    // reused storage would be noticed.
    canvas.draw_polygon(pentagon, std::span<const Color>(), {}, tex);
    canvas.draw_texture(tex, {0, 0});
    canvas.set_material(nullptr);
    ASSERT_EQ(canvas.records().size(), 2u);
    EXPECT_EQ(canvas.records()[1].command.text, "walkers/the_long_named_sheet");
    EXPECT_FALSE(canvas.records()[0].material_values.empty());

    canvas.begin_frame({100, 100}, Color::black());
    canvas.draw_rect({1, 2, 3, 4}, Color(1, 0, 0));
    ASSERT_EQ(canvas.records().size(), 1u);
    const RecordingCanvas::Record& r = canvas.records()[0];
    EXPECT_EQ(r.command.kind, DrawKind::Rect);
    EXPECT_EQ(r.command.vertices.size(), 6u) << "none of the polygon's vertices are left over";
    EXPECT_EQ(r.command.bounds, (Rect2{1, 2, 3, 4}));
    EXPECT_FALSE(r.command.texture);
    EXPECT_FALSE(r.command.material);
    EXPECT_TRUE(r.material_values.empty());
    EXPECT_TRUE(r.command.text.empty());

    // Kept by a capture, then by the records: once both let go, the picture and material are freed.
    std::vector<DrawCommand> kept;
    canvas.begin_capture(kept);
    canvas.set_material(mat);
    canvas.draw_texture(tex, {0, 0});
    canvas.end_capture();
    canvas.draw_texture(tex, {4, 4});  // by hand
    // The capture ended without set_material(nullptr), so resetting the state is what has to drop
    // the canvas's own hold on the material.
    canvas.reset_state();
    tex.reset();
    mat.reset();
    kept.clear();
    EXPECT_FALSE(picture.expired()) << "the records still show it";
    // With the locals and the kept commands gone, the records are the last owners; starting a
    // frame empties them.
    canvas.begin_frame({100, 100}, Color::black());
    EXPECT_TRUE(canvas.records().empty());
    EXPECT_TRUE(picture.expired());
    EXPECT_TRUE(material.expired());
}

TEST(CanvasTest, AGlowWhoseAlphaBreathesKeepsAFewRampsAndTheOnesInUse) {
    // A glow that fades in and out asks for a new ramp each frame; a steady one asks for the
    // same. The steady one's ramp is kept however many the glow has asked for.
    RecordingCanvas canvas;
    const Gradient steady{{{0.0, Color(1, 0.8, 0.3, 1)}, {1.0, Color(1, 0.8, 0.3, 0)}}};
    // This is an owning pointer, so the ramp's address cannot be reused by a new texture, and an
    // equal pointer really means the same ramp.
    TexturePtr steady_ramp;
    std::weak_ptr<Texture> first_breath;
    for (int frame = 0; frame < 1000; ++frame) {
        canvas.begin_frame({100, 100}, Color::black());
        // The alpha runs from 0.2 to just under 0.8 and differs in each frame, so no two frames of
        // the glow can share a ramp.
        const double alpha = 0.2 + 0.6 * frame / 1000.0;
        canvas.draw_radial_gradient({50, 50}, 40,
                                    Gradient{{{0.0, Color(0.4, 0.9, 1, alpha)}, {1.0, Color(0.4, 0.9, 1, 0)}}});
        canvas.draw_radial_gradient({20, 20}, 10, steady);
        ASSERT_EQ(canvas.records().size(), 2u);
        if (frame == 0) {
            first_breath = canvas.records()[0].command.texture;
            steady_ramp = canvas.records()[1].command.texture;
        }
        ASSERT_EQ(canvas.records()[1].command.texture, steady_ramp) << "frame " << frame;
        ASSERT_LE(canvas.gradient_ramps_kept(), Canvas::GRADIENT_RAMPS_KEPT) << "frame " << frame;
    }
    canvas.begin_frame({100, 100}, Color::black());
    EXPECT_TRUE(first_breath.expired()) << "an old breath's ramp is let go";
}

}  // namespace
