// The chronicle's hand-drawn pieces on a recording canvas: where the embers stand at a given
// time, the seal's discs, rings, star and dots, the page-turn flap, and the parchment, which
// draws the same grain every time and folds down the page's rule.
#include "game/progression/chronicle_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/recording_canvas.h"
#include "engine/ui/rect_controls.h"
#include "game/progression/chronicle_paper.h"

namespace cd = game::chronicle_drawing;
using engine::DrawKind;
using engine::Vec2;

namespace {

// Checks the chronicle's drawing helpers without a window: each test lets them draw on a recording
// canvas, sorts the recorded commands by kind and compares their geometry and alpha with values
// worked out afresh in the test. Order matters as well as shape, because discs and rings are
// picked by their position in the draw order. The pointers returned here lead into the canvas's
// own records, so the canvas must outlive them and record nothing more while they are in use.
std::vector<const engine::DrawCommand*> of_kind(const engine::RecordingCanvas& canvas, DrawKind kind) {
    std::vector<const engine::DrawCommand*> out;
    for (const auto& r : canvas.records())
        if (r.command.kind == kind) out.push_back(&r.command);
    return out;
}

// Both axes must lie within the tolerance of the same vertex. One hit is enough, so this proves
// that a corner exists, not where it comes in the outline.
bool has_vertex(const engine::DrawCommand& cmd, Vec2 at, double tolerance = 0.01) {
    for (const engine::Vertex& v : cmd.vertices)
        if (std::abs(v.x - at.x) < tolerance && std::abs(v.y - at.y) < tolerance) return true;
    return false;
}

TEST(ChronicleDrawingTest, EmbersDriftByTheirFormulaAndMayStandLeftOfTheArea) {
    const Vec2 area{1920, 1080};
    struct Case {
        int i;
        double t;
    };
    // Worked for ember 5 at 3.25 s: 5 % 4 is 1, so it rises 13 pixels a second, and y is 1080 -
    // 42.25 + 445 = 1482.75, which wraps to 402.75.
    for (const Case c : {Case{0, 0.0}, Case{5, 3.25}, Case{27, 100.0}, Case{13, 0.5}}) {
        SCOPED_TRACE(c.i);
        const cd::Ember e = cd::ember(c.i, c.t, area);
        // fmod keeps the sign of its dividend and x gets no correction, so at 20 s ember 0 stands
        // at 28 * sin(4), about -21.2.
        const double x = std::fmod(173.7 * c.i + 28 * std::sin(0.2 * c.t + c.i), area.x);
        double y = std::fmod(area.y - c.t * (9 + 4 * (c.i % 4)) + 89 * c.i, area.y);
        // Unlike x, a negative y is lifted by one full height, which keeps it in [0, height): a
        // remainder of -90 would become 990.
        if (y < 0) y += area.y;
        EXPECT_NEAR(e.at.x, x, 1e-9);
        EXPECT_NEAR(e.at.y, y, 1e-9);
        EXPECT_GE(e.at.y, 0.0);
        EXPECT_LT(e.at.y, area.y);
        EXPECT_DOUBLE_EQ(e.radius, 1.5 + c.i % 2);
        // The sine swings the opacity between 0.05 and 0.25, so an ember never fades out wholly.
        EXPECT_NEAR(e.opacity, 0.15 + 0.1 * std::sin(c.t + c.i), 1e-12);
    }
    // Ember 0 sways left of the origin: the remainder keeps the sign.
    EXPECT_LT(cd::ember(0, 20.0, area).at.x, 0.0);

    engine::RecordingCanvas canvas;
    canvas.begin_frame(area, {});
    cd::draw_embers(canvas, 7.0, area);
    const auto discs = of_kind(canvas, DrawKind::Circle);
    ASSERT_EQ(discs.size(), 28u);
    // Embers are drawn in index order, so disc 3 must be ember 3. At 7 s its y is 1080 - 147 + 267
    // = 1200, wrapped to 120.
    const cd::Ember third = cd::ember(3, 7.0, area);
    EXPECT_NEAR(discs[3]->bounds.center().x, third.at.x, 0.5);
    EXPECT_NEAR(discs[3]->bounds.center().y, third.at.y, 0.5);
    EXPECT_NEAR(discs[3]->vertices.front().a, third.opacity, 1e-3);
}

TEST(ChronicleDrawingTest, TheSealHasItsShadowWaxRingsStarAndDots) {
    engine::RecordingCanvas canvas;
    canvas.begin_frame({400, 300}, {});
    const engine::Rect2 portrait{{0, 0}, {400, 300}};
    const engine::Color gold{1, 0.8, 0.4};
    cd::draw_seal(canvas, portrait, gold);
    // The seal's radius comes from the 300 side of the portrait, not the 400 one: 0.32 * 300 = 96.
    // The sizes below are fractions of it.
    const double r = 0.32 * 300;
    const Vec2 c{200, 150};

    const auto discs = of_kind(canvas, DrawKind::Circle);
    // The first two discs are the shadow and the wax, in that order, so the shadow lies beneath;
    // the sixteen dots follow from index 2.
    ASSERT_EQ(discs.size(), 2u + 16u);
    EXPECT_NEAR(discs[0]->bounds.center().x, c.x + 3, 0.5);
    EXPECT_NEAR(discs[0]->bounds.center().y, c.y + 7, 0.5);
    EXPECT_NEAR(discs[0]->vertices.front().a, 0.15, 1e-3);
    EXPECT_NEAR(discs[1]->bounds.size.x, 2 * r, 2.0);
    EXPECT_NEAR(discs[1]->vertices.front().r, 0x70 / 255.0, 1e-3);
    // The dots ring the seal at 0.76 r, the first straight to the right.
    EXPECT_NEAR(discs[2]->bounds.center().x, c.x + 0.76 * r, 0.5);
    EXPECT_NEAR(discs[2]->bounds.center().y, c.y, 0.5);
    EXPECT_NEAR(discs[2]->bounds.size.x, 3.0, 2.5) << "radius 1.5, with its soft rim";

    const auto rings = of_kind(canvas, DrawKind::Arc);
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(rings[0]->bounds.size.x, 2 * 0.86 * r, 5.0);
    EXPECT_NEAR(rings[1]->bounds.size.x, 2 * 0.93 * r, 5.0);
    // The rings' diameters are about 165 and 179, only some 13 apart, while each check above
    // allows 5. This one makes sure that they are two distinct rings with the wider drawn second.
    EXPECT_GT(rings[1]->bounds.size.x, rings[0]->bounds.size.x + 10);

    const auto star = of_kind(canvas, DrawKind::Polygon);
    ASSERT_EQ(star.size(), 1u);
    EXPECT_TRUE(has_vertex(*star[0], {c.x, c.y - 0.6 * r})) << "the first point straight up";
    // Outer and inner points alternate every 36 degrees, starting straight up at -90. The first
    // inner point is therefore at -54 degrees and 0.27 * 96 = 25.92 from the centre, near (215.2,
    // 129.0).
    const double a = -std::numbers::pi / 2 + std::numbers::pi / 5;
    EXPECT_TRUE(has_vertex(*star[0], {c.x + std::cos(a) * 0.27 * r, c.y + std::sin(a) * 0.27 * r}));
}

TEST(ChronicleDrawingTest, TheFlapSweepsAcrossThePageAndGoesAtTheEnd) {
    const Vec2 page{1000, 700};
    for (const double p : {0.1, 0.3, 0.75}) {
        SCOPED_TRACE(p);
        engine::RecordingCanvas canvas;
        canvas.begin_frame(page, {});
        cd::draw_flap(canvas, page, p);
        // At p = 0.3 the edge stands at 1000 * 0.615 = 615 and the flap is 95 * sin(54 degrees),
        // about 76.9, wide. The sine makes it narrow at both ends of the turn and widest halfway.
        const double edge = 1000 * (0.45 + 0.55 * p);
        const double width = 95 * std::sin(std::numbers::pi * p);
        EXPECT_DOUBLE_EQ(cd::flap_edge(1000, p), edge);
        const auto flap = of_kind(canvas, DrawKind::Polygon);
        ASSERT_EQ(flap.size(), 1u);
        for (const Vec2 corner : {Vec2{edge - width, 0}, Vec2{edge, 8}, Vec2{edge, 692}, Vec2{edge - width, 700}})
            EXPECT_TRUE(has_vertex(*flap[0], corner)) << corner.x << "," << corner.y;
        EXPECT_NEAR(flap[0]->vertices.front().a, 0.8 * (1 - p), 1e-3);
        const auto line = of_kind(canvas, DrawKind::Line);
        ASSERT_EQ(line.size(), 1u);
        EXPECT_NEAR(line[0]->bounds.center().x, edge, 0.01);
    }
    // At p = 1 the flap must leave no command at all, not even a transparent polygon or a line at
    // the page's edge.
    engine::RecordingCanvas done;
    done.begin_frame(page, {});
    cd::draw_flap(done, page, 1.0);
    EXPECT_TRUE(done.records().empty());
}

TEST(ChronicleDrawingTest, TheParchmentDrawsTheSameGrainTwiceAndFoldsAtTheRule) {
    engine::Control holder("Holder");
    holder.set_size({1200, 800});
    auto& paper = holder.add_child<game::ChroniclePaper>();
    paper.set_rect({{0, 0}, {1200, 800}});
    auto& row = holder.add_child<engine::Control>("Columns");
    row.set_rect({{40, 30}, {1100, 700}});
    row.add_child<engine::Control>("Plate").set_rect({{0, 0}, {400, 700}});
    row.add_child<engine::ColorRect>(engine::Color{}, "Rule").set_rect({{426, 0}, {2, 700}});
    row.add_child<engine::Control>("Text").set_rect({{454, 0}, {646, 700}});
    paper.set_columns(row);

    // Flattens each command to the x, y and alpha of its vertices, so that two drawings can be
    // compared exactly. Red, green and blue are left out of the comparison.
    const auto record = [&paper] {
        engine::RecordingCanvas canvas;
        canvas.begin_frame({1200, 800}, {});
        paper.draw(canvas);
        std::vector<std::vector<float>> points;
        for (const auto& r : canvas.records()) {
            std::vector<float> v;
            for (const auto& vertex : r.command.vertices) v.insert(v.end(), {vertex.x, vertex.y, vertex.a});
            points.push_back(std::move(v));
        }
        return points;
    };
    const auto first = record();
    const auto second = record();
    // The sum is 2281 commands. Checking the count first keeps two empty drawings from passing as
    // equal.
    ASSERT_EQ(first.size(), 2200u + 18u + 4u * 3u + 48u + 3u);
    EXPECT_EQ(first, second) << "the grain comes from the fixed seed";

    const auto rule = dynamic_cast<engine::Control*>(row.child(1));
    ASSERT_NE(rule, nullptr);
    ASSERT_TRUE(paper.fold_x().has_value());
    // The fold is the row's left edge plus the rule's own offset, 466 in the paper's coordinates,
    // and not the middle of the 2 pixel rule.
    EXPECT_DOUBLE_EQ(*paper.fold_x(), 40 + 426);

    engine::Control lone("Lone");
    auto& bare = lone.add_child<game::ChroniclePaper>();
    EXPECT_FALSE(bare.fold_x().has_value()) << "no row, no fold";
}

}  // namespace
