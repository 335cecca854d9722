// The shapes an overlap area is made of (circles and rectangles in the area's
// local space) and the tests between them once placed in the field.
#pragma once

#include "engine/core/math.h"

namespace engine {

enum class ShapeKind { Circle, Rect };

// A shape in its area's local space; a rectangle is centred on its offset.
struct AreaShape {
    ShapeKind kind = ShapeKind::Circle;
    double radius_px = 0.0;
    Vec2 size_px;
    Vec2 offset;
    bool disabled = false;

    static AreaShape circle(double radius_px, Vec2 offset = {}) { return {ShapeKind::Circle, radius_px, {}, offset}; }
    static AreaShape rect(Vec2 size_px, Vec2 offset = {}) { return {ShapeKind::Rect, 0.0, size_px, offset}; }
};

// A shape placed in the field by its area's transform. A circle under uneven scale
// takes the larger scale; a rectangle keeps its rotation.
struct PlacedShape {
    ShapeKind kind = ShapeKind::Circle;
    Vec2 center;
    double radius = 0.0;
    Vec2 axis_x{1.0, 0.0};  // unit axes of a rectangle
    Vec2 axis_y{0.0, 1.0};
    Vec2 half;  // half extents of a rectangle along its axes
    Rect2 bounds;

    static PlacedShape place(const AreaShape& shape, const Transform2D& xf);

    bool contains_point(Vec2 p) const;
    // Whether the shape touches the circle (c, r); meeting at one point counts.
    bool touches_circle(Vec2 c, double r) const;
    bool overlaps(const PlacedShape& o) const;
    // The point of the shape nearest to p (p itself when inside).
    Vec2 closest_point(Vec2 p) const;
};

}  // namespace engine
