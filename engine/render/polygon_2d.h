// A filled polygon node: its points in local coordinates, a colour and an optional
// material. Each point carries texture coordinates spanning the polygon's bounding box
// (0 at its left and top, 1 at its right and bottom), so a shader can shade across it.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/render/canvas.h"

namespace engine {

class Polygon2D : public Node2D {
public:
    using Node2D::Node2D;

    const std::vector<Vec2>& polygon() const { return points_; }
    void set_polygon(std::vector<Vec2> points) {
        points_ = std::move(points);
        queue_redraw();
    }
    Color color() const { return color_; }
    void set_color(const Color& c) {
        color_ = c;
        queue_redraw();
    }
    const MaterialPtr& material() const { return material_; }
    void set_material(MaterialPtr m) {
        material_ = std::move(m);
        queue_redraw();
    }
    void set_blend_mode(BlendMode b) {
        blend_ = b;
        queue_redraw();
    }
    // The texture coordinates of each point, as drawn.
    std::vector<Vec2> uvs() const;

    void draw(Canvas& canvas) override;

private:
    std::vector<Vec2> points_;
    Color color_ = Color::white();
    MaterialPtr material_;
    BlendMode blend_ = BlendMode::Normal;
};

}  // namespace engine
