/*
 * Draws line nodes through the scene renderer into a recording canvas and inspects the recorded
 * commands instead of pixels. The tests change a node between draws with the same renderer, so
 * they also show that an edit reaches the next draw. The canvas is cleared before each redraw so
 * that index 0 is the new command.
 */
#include "engine/render/line_2d.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"

namespace {

using namespace engine;

TEST(Line2DTest, GradientRunsByDistanceAndChangesRedraw) {
    SceneTree tree;
    auto& line = tree.root().add_child<Line2D>("road");
    line.set_points({{0, 0}, {30, 0}, {100, 0}});  // the middle point is 30% along
    line.set_width(4);
    line.set_antialiased(false);
    Gradient g;
    g.stops = {{0.0, Color(0, 0, 0)}, {1.0, Color(1, 1, 1)}};
    line.set_gradient(g);
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    ASSERT_EQ(canvas.records().size(), 1u);
    const auto& cmd = canvas.records()[0].command;
    // Width 4 puts two pixels on either side of the line, and with antialiasing off the bounds can
    // be compared exactly.
    EXPECT_EQ(cmd.bounds, (Rect2{0, -2, 100, 4}));
    bool saw_middle = false;
    for (const Vertex& v : cmd.vertices)
        if (std::abs(v.x - 30.0f) < 1e-4f) {
            // The point lies 30 of 100 pixels along, so black to white gives 0.3; spacing the
            // colours by point index would give 0.5.
            EXPECT_NEAR(v.r, 0.3, 1e-5);
            saw_middle = true;
        }
    EXPECT_TRUE(saw_middle);
    line.add_point({100, 100});
    canvas.clear();
    renderer.draw(tree.root(), canvas);
    EXPECT_EQ(canvas.records()[0].command.bounds.end().y, 100.0) << "the new point shows";
    line.set_points({{0, 0}});
    canvas.clear();
    renderer.draw(tree.root(), canvas);
    EXPECT_TRUE(canvas.records().empty()) << "one point draws nothing";
}

TEST(Line2DTest, RoundCapsReachPastTheEndsAndTheMaterialIsDrawnWith) {
    SceneTree tree;
    auto& line = tree.root().add_child<Line2D>("bird");
    line.set_points({{0, 0}, {100, 0}});
    line.set_width(10);
    auto material = std::make_shared<Material>();
    line.set_material(material);
    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    ASSERT_EQ(canvas.records().size(), 1u);
    EXPECT_EQ(canvas.records()[0].command.material, material);
    EXPECT_NEAR(canvas.records()[0].command.bounds.position.x, 0.0, 1.5) << "a flat cap stops at the end";

    line.set_cap(LineCap::Round);
    canvas.clear();
    renderer.draw(tree.root(), canvas);
    // Width 10 gives a cap radius of 5, so the line from 0 to 100 now spans -5 to 105.
    EXPECT_NEAR(canvas.records()[0].command.bounds.position.x, -5.0, 1.0) << "a round cap reaches half a width past";
    EXPECT_NEAR(canvas.records()[0].command.bounds.end().x, 105.0, 1.0);
}

}  // namespace
