/*
 * Draws the points as one filled polygon, working out its texture coordinates afresh from their
 * bounding box on each draw.
 */
#include "engine/render/polygon_2d.h"

#include <algorithm>

namespace engine {

std::vector<Vec2> Polygon2D::uvs() const {
    if (points_.empty()) return {};
    Vec2 lo = points_.front();
    Vec2 hi = points_.front();
    for (const Vec2& p : points_) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The floor avoids dividing by zero when all points share an x or y; that coordinate is then
    // 0. With x from 10 to 30, 15 gives 0.25.
    const Vec2 span{std::max(hi.x - lo.x, 1e-9), std::max(hi.y - lo.y, 1e-9)};
    std::vector<Vec2> out;
    out.reserve(points_.size());
    for (const Vec2& p : points_) out.push_back({(p.x - lo.x) / span.x, (p.y - lo.y) / span.y});
    return out;
}

void Polygon2D::draw(Canvas& canvas) {
    // Fewer than three points enclose no area, so the canvas is left untouched.
    if (points_.size() < 3) return;
    canvas.set_material(material_);
    canvas.set_blend_mode(blend_);
    const std::vector<Vec2> coords = uvs();
    canvas.draw_polygon(points_, std::span<const Color>(&color_, 1), coords);
}

}  // namespace engine
