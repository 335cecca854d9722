/*
 * Builds a small scene with an overlap world and some areas, draws the world's shapes into a
 * recording canvas and checks the kind, colour and bounds of what was recorded. The first test
 * calls the free drawing function and reads the tint of touching and lone shapes. The second draws
 * through the scene node, whose own transform must not shift the shapes, and then draws again once
 * the world is gone. Areas have to be placed and overlaps updated before the tint means anything.
 */
#include "engine/render/overlap_debug_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/scene_tree.h"
#include "engine/geom/area_2d.h"
#include "engine/geom/overlap_world.h"
#include "engine/render/recording_canvas.h"

namespace engine {
namespace {

// Vertices hold float channels, so a colour is matched within 1e-3 rather than exactly.
bool same_colour(const Vertex& v, const Color& c) {
    return std::abs(v.r - c.r) < 1e-3 && std::abs(v.g - c.g) < 1e-3 && std::abs(v.b - c.b) < 1e-3 &&
           std::abs(v.a - c.a) < 1e-3;
}

// Member order matters: field and world are references to nodes that the tree owns, so the tree
// has to be built first.
struct OverlapDebugDrawTest : ::testing::Test {
    SceneTree tree;
    Node2D& field = tree.root().add_child<Node2D>("Field");
    OverlapWorld& world = field.add_child<OverlapWorld>(64.0);

    Area2D& area(const std::string& name, Vec2 at) {
        auto& a = field.add_child<Area2D>(name);
        a.set_position(at);
        return a;
    }
    // The records whose vertices all carry this colour.
    static std::vector<const DrawCommand*> of_colour(const RecordingCanvas& canvas, const Color& c) {
        // The pointers lead into the canvas's own records, so they are of use only until the
        // canvas is cleared or draws again.
        std::vector<const DrawCommand*> out;
        // Only the first vertex is compared. Records without vertices are passed over first, since
        // front() on an empty vector is undefined.
        for (const auto& r : canvas.records())
            if (!r.command.vertices.empty() && same_colour(r.command.vertices.front(), c)) out.push_back(&r.command);
        return out;
    }
};

TEST_F(OverlapDebugDrawTest, DrawsEveryEnabledShapeWhereTheWorldPlacesItTintedWhileOverlapping) {
    // The tower reaches x = 100 + 40 = 140 and the walker starts at 130 - 10 = 120, so these two
    // overlap. The plot is far from both and keeps the plain colours.
    area("Tower", {100, 100}).add_circle(40);
    area("Walker", {130, 100}).add_circle(10);
    auto& plot = area("Plot", {400, 300});
    plot.set_rotation(std::numbers::pi / 4);
    plot.add_rect({20, 20});
    plot.add_shape(AreaShape{ShapeKind::Circle, 500, {}, {}, true});  // disabled: not drawn
    // An area of another world is not drawn.
    auto& other_field = tree.root().add_child<Node2D>("Other");
    other_field.add_child<OverlapWorld>();
    other_field.add_child<Area2D>("Elsewhere").add_circle(30);
    tree.step(0.0);
    world.update_overlaps();

    OverlapDebugStyle style;
    RecordingCanvas canvas;
    canvas.begin_frame({800, 600}, Color::black());
    // The three are the tower's circle, the walker's circle and the plot's square.
    EXPECT_EQ(draw_overlap_shapes(canvas, world, style), 3u);

    const auto hot = of_colour(canvas, style.overlapping_fill);
    ASSERT_EQ(hot.size(), 2u) << "the tower and the walker overlap";
    EXPECT_NEAR(hot[0]->bounds.center().x, 100, 0.5);
    EXPECT_NEAR(hot[0]->bounds.size.x, 80, 2.5);  // an antialiased rim
    EXPECT_NEAR(hot[1]->bounds.center().x, 130, 0.5);
    EXPECT_EQ(of_colour(canvas, style.overlapping_outline).size(), 2u);
    const auto calm = of_colour(canvas, style.fill);
    ASSERT_EQ(calm.size(), 1u);
    EXPECT_EQ(calm[0]->kind, DrawKind::Polygon);
    // A 20 px square turned an eighth: a diamond 28.3 px across.
    EXPECT_NEAR(calm[0]->bounds.size.x, 20 * std::sqrt(2.0), 0.5);
    EXPECT_NEAR(calm[0]->bounds.center().x, 400, 0.5);
    EXPECT_NEAR(calm[0]->bounds.center().y, 300, 0.5);
    EXPECT_EQ(of_colour(canvas, style.outline).size(), 1u);
}

TEST_F(OverlapDebugDrawTest, TheNodeDrawsInTheFieldsFrameWhereverItSitsAndOutlivesItsWorld) {
    area("Tower", {100, 100}).add_circle(40);
    auto& holder = field.add_child<Node2D>("Holder");
    // If the shapes followed this frame, the tower would be centred at x = 50 + 2 * 100 = 250 and
    // be 160 px wide. The checks below want 100 and 80.
    holder.set_position({50, 20});
    holder.set_scale({2, 2});
    auto& overlay = holder.add_child<OverlapDebugDraw>(world);
    tree.step(0.0);

    RecordingCanvas canvas;
    canvas.begin_frame({800, 600}, Color::black());
    canvas.set_transform(overlay.global_transform());  // as the scene renderer does
    overlay.draw(canvas);
    EXPECT_EQ(overlay.shapes_drawn(), 1u);
    ASSERT_FALSE(canvas.records().empty());
    EXPECT_NEAR(canvas.records().front().command.bounds.center().x, 100, 0.5);
    EXPECT_NEAR(canvas.records().front().command.bounds.size.x, 80, 2.5);  // an antialiased rim
    EXPECT_EQ(canvas.transform().origin, overlay.global_transform().origin) << "the canvas frame is put back";

    // The step carries out the queued free, after which the fixture's world reference must not be
    // used.
    world.queue_free();
    tree.step(0.0);
    canvas.clear();
    overlay.draw(canvas);
    EXPECT_EQ(overlay.shapes_drawn(), 0u);
    EXPECT_TRUE(canvas.records().empty());
}

}  // namespace
}  // namespace engine
