/*
 * Places local circles and rectangles in the field and tests them against points, circles and each
 * other. place() applies the transform once and stores the results; the tests then read only
 * those. Rectangle tests project onto the stored axes and compare with half extents, so the axes
 * have to be unit length.
 */
#include "engine/geom/shape_2d.h"

#include <algorithm>

namespace engine {

PlacedShape PlacedShape::place(const AreaShape& shape, const Transform2D& xf) {
    PlacedShape p;
    p.kind = shape.kind;
    p.center = xf.xform(shape.offset);
    const double sx = xf.x.length(), sy = xf.y.length();
    if (shape.kind == ShapeKind::Circle) {
        p.radius = std::max(0.0, shape.radius_px) * std::max(sx, sy);
        p.bounds = Rect2{p.center - Vec2{p.radius, p.radius}, Vec2{p.radius, p.radius} * 2.0};
        return p;
    }
    p.axis_x = sx > 0.0 ? xf.x / sx : Vec2{1.0, 0.0};
    // A zero-length axis can't be normalised, so a perpendicular to the other one stands in.
    p.axis_y = sy > 0.0 ? xf.y / sy : p.axis_x.orthogonal() * -1.0;
    p.half = Vec2{std::abs(shape.size_px.x) * 0.5 * sx, std::abs(shape.size_px.y) * 0.5 * sy};
    // Extent of the turned rectangle along the field's axes: half extents 3 by 1 turned a quarter
    // give 1 by 3.
    const Vec2 ext{std::abs(p.axis_x.x) * p.half.x + std::abs(p.axis_y.x) * p.half.y,
                   std::abs(p.axis_x.y) * p.half.x + std::abs(p.axis_y.y) * p.half.y};
    p.bounds = Rect2{p.center - ext, ext * 2.0};
    return p;
}

Vec2 PlacedShape::closest_point(Vec2 p) const {
    if (kind == ShapeKind::Circle) {
        const Vec2 d = p - center;
        const double len = d.length();
        // A point at the exact centre has len 0 and returns here, before the division.
        return len <= radius ? p : center + d / len * radius;
    }
    const Vec2 d = p - center;
    const double lx = clamp(d.dot(axis_x), -half.x, half.x);
    const double ly = clamp(d.dot(axis_y), -half.y, half.y);
    return center + axis_x * lx + axis_y * ly;
}

bool PlacedShape::contains_point(Vec2 p) const {
    if (kind == ShapeKind::Circle) return center.distance_squared_to(p) <= radius * radius;
    const Vec2 d = p - center;
    return std::abs(d.dot(axis_x)) <= half.x && std::abs(d.dot(axis_y)) <= half.y;
}

bool PlacedShape::touches_circle(Vec2 c, double r) const {
    // Squaring below would make a negative radius count as a positive one.
    if (r < 0.0) return false;
    if (kind == ShapeKind::Circle) {
        const double rr = radius + r;
        return center.distance_squared_to(c) <= rr * rr;
    }
    return closest_point(c).distance_squared_to(c) <= r * r;
}

namespace {

// Half the width of a rectangle's shadow on axis.
double projected_radius(const PlacedShape& s, Vec2 axis) {
    return std::abs(s.axis_x.dot(axis)) * s.half.x + std::abs(s.axis_y.dot(axis)) * s.half.y;
}

}  // namespace

bool PlacedShape::overlaps(const PlacedShape& o) const {
    if (kind == ShapeKind::Circle) return o.touches_circle(center, radius);
    if (o.kind == ShapeKind::Circle) return touches_circle(o.center, o.radius);
    // Two rectangles: separated exactly when one of their four axes separates them.
    const Vec2 d = o.center - center;
    for (const Vec2 axis : {axis_x, axis_y, o.axis_x, o.axis_y}) {
        // Strictly greater, so touching edges overlap: with projected halves 2 and 3, centres 5
        // apart still touch.
        if (std::abs(d.dot(axis)) > projected_radius(*this, axis) + projected_radius(o, axis)) return false;
    }
    return true;
}

}  // namespace engine
