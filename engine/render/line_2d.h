// A drawn polyline node: width, a colour or a colour gradient along its length,
// joint and cap style, open or closed, and an optional material.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/render/canvas.h"

namespace engine {

class Line2D : public Node2D {
public:
    using Node2D::Node2D;

    const std::vector<Vec2>& points() const { return points_; }
    void set_points(std::vector<Vec2> pts) {
        points_ = std::move(pts);
        queue_redraw();
    }
    void add_point(Vec2 p) {
        points_.push_back(p);
        queue_redraw();
    }
    void clear_points() {
        points_.clear();
        queue_redraw();
    }
    double width() const { return width_; }
    void set_width(double w) {
        width_ = w;
        queue_redraw();
    }
    Color default_color() const { return color_; }
    void set_default_color(const Color& c) {
        color_ = c;
        queue_redraw();
    }
    // When set, colours run along the line by distance from the first point.
    void set_gradient(std::optional<Gradient> g) {
        gradient_ = std::move(g);
        queue_redraw();
    }
    void set_joint(LineJoint j) {
        joint_ = j;
        queue_redraw();
    }
    void set_closed(bool on) {
        closed_ = on;
        queue_redraw();
    }
    LineJoint joint() const { return joint_; }
    LineCap cap() const { return cap_; }
    void set_cap(LineCap c) {
        cap_ = c;
        queue_redraw();
    }
    const MaterialPtr& material() const { return material_; }
    void set_material(MaterialPtr m) {
        material_ = std::move(m);
        queue_redraw();
    }
    void set_antialiased(bool on) {
        antialiased_ = on;
        queue_redraw();
    }

    void draw(Canvas& canvas) override;

private:
    std::vector<Vec2> points_;
    std::optional<Gradient> gradient_;
    Color color_ = Color::white();
    double width_ = 10.0;
    LineJoint joint_ = LineJoint::Sharp;
    bool closed_ = false;
    bool antialiased_ = true;
    LineCap cap_ = LineCap::Butt;
    MaterialPtr material_;
};

}  // namespace engine
