/*
 * Finds the areas an OverlapWorld serves by walking the node tree, and draws each enabled shape as
 * a fill with an outline. OverlapDebugDraw asks for a redraw on every process call; its draw then
 * hands the world to draw_overlap_shapes, which changes the canvas transform while it works and
 * puts it back at the end.
 */
#include "engine/render/overlap_debug_draw.h"

#include <array>
#include <vector>

#include "engine/geom/area_2d.h"
#include "engine/geom/overlap_world.h"
#include "engine/render/canvas.h"

namespace engine {
namespace {

// The areas a world serves sit under its parent (or under the world itself at the top).
void collect_areas(const Node& node, const OverlapWorld& world, std::vector<const Area2D*>& out) {
    // An area of another world is left out, but its children are still searched, since an area of
    // this world may sit below it.
    if (const auto* area = dynamic_cast<const Area2D*>(&node); area && area->world() == &world) out.push_back(area);
    for (const auto& child : node.children()) collect_areas(*child, world, out);
}

}  // namespace

std::size_t draw_overlap_shapes(Canvas& canvas, const OverlapWorld& world, const OverlapDebugStyle& style,
                                const Transform2D& to_canvas) {
    std::vector<const Area2D*> areas;
    const Node* top = world.parent() ? world.parent() : &world;
    collect_areas(*top, world, areas);
    const Transform2D saved = canvas.transform();
    canvas.set_transform(saved * to_canvas);
    std::size_t drawn = 0;
    for (const Area2D* area : areas) {
        const bool overlapping = !area->overlapping_areas().empty();
        const Color& fill = overlapping ? style.overlapping_fill : style.fill;
        const Color& outline = overlapping ? style.overlapping_outline : style.outline;
        const Transform2D xf = area->global_transform();
        for (const AreaShape& shape : area->shapes()) {
            if (shape.disabled) continue;
            const PlacedShape placed = PlacedShape::place(shape, xf);
            if (placed.kind == ShapeKind::Circle) {
                canvas.draw_circle(placed.center, placed.radius, fill);
                canvas.draw_circle(placed.center, placed.radius, outline, false, style.outline_width);
            } else {
                const Vec2 ax = placed.axis_x * placed.half.x, ay = placed.axis_y * placed.half.y;
                // The corners run round the rim: half sizes 2 and 1 on unrotated axes give offsets
                // (-2, -1), (2, -1), (2, 1), (-2, 1). Another order would make the outline cross
                // itself.
                const std::array<Vec2, 4> corners = {placed.center - ax - ay, placed.center + ax - ay,
                                                     placed.center + ax + ay, placed.center - ax + ay};
                canvas.draw_colored_polygon(corners, fill);
                canvas.draw_polyline(corners, outline, style.outline_width, true, true);
            }
            ++drawn;
        }
    }
    canvas.set_transform(saved);
    return drawn;
}

OverlapDebugDraw::OverlapDebugDraw(OverlapWorld& world, std::string name) : world_(world) {
    set_name(std::move(name));
    set_process_mode(ProcessMode::Always);
}

void OverlapDebugDraw::process(double) { queue_redraw(); }

void OverlapDebugDraw::draw(Canvas& canvas) {
    // Reset first, so the count reads 0 when the world reference is null.
    shapes_drawn_ = 0;
    // The inverse of this node's global transform takes the areas' global frame into the node's
    // own.
    if (const OverlapWorld* world = world_.get())
        shapes_drawn_ = draw_overlap_shapes(canvas, *world, style, global_transform().affine_inverse());
}

}  // namespace engine
