/*
 * Draws a rectangle given as a polygon node and checks the recorded triangles, their texture
 * coordinates, colour, bounds and material. Then it cuts the polygon down to two points and draws
 * again with the same renderer, where nothing may be left of the earlier drawing.
 */
#include "engine/render/polygon_2d.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"

namespace {

using namespace engine;

TEST(Polygon2DTest, FillsItsShapeWithCoordinatesAcrossItsBounds) {
    SceneTree tree;
    auto& beam = tree.root().add_child<Polygon2D>("Beam");
    beam.set_polygon({{0, -10}, {200, -10}, {200, 10}, {0, 10}});
    beam.set_color(Color{1, 0.9, 0.6, 0.5});
    auto material = std::make_shared<Material>();
    material->set("beam_length", 200.0);
    beam.set_material(material);
    // Coordinates are the point's place within the bounds: y from -10 to 10 maps to 0 to 1, so
    // (200, -10) becomes (1, 0).
    EXPECT_EQ(beam.uvs(), (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));

    SceneRenderer renderer;
    RecordingCanvas canvas;
    renderer.draw(tree.root(), canvas);
    ASSERT_EQ(canvas.records().size(), 1u);
    const auto& record = canvas.records()[0];
    EXPECT_EQ(record.command.kind, DrawKind::Polygon);
    EXPECT_EQ(record.command.vertices.size(), 6u) << "two triangles";
    EXPECT_EQ(record.command.bounds, (Rect2{0, -10, 200, 20}));
    EXPECT_EQ(record.command.material, material);
    for (const Vertex& v : record.command.vertices) {
        EXPECT_NEAR(v.u, v.x / 200.0f, 1e-5);
        EXPECT_NEAR(v.a, 0.5f, 1e-5);
    }

    beam.set_polygon({{0, 0}, {1, 1}});
    // Clearing first means that a record found below could come only from the second drawing.
    canvas.clear();
    renderer.draw(tree.root(), canvas);
    EXPECT_TRUE(canvas.records().empty()) << "fewer than three points draw nothing";
}

}  // namespace
