// The developer view of the overlap areas: every shape an OverlapWorld serves, drawn where
// the world places it, tinted apart while its area overlaps another.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class OverlapWorld;

struct OverlapDebugStyle {
    Color fill{0.25, 0.55, 1.0, 0.22};
    Color outline{0.35, 0.65, 1.0, 0.9};
    // An area that overlaps another as of the last overlap update.
    Color overlapping_fill{1.0, 0.4, 0.2, 0.28};
    Color overlapping_outline{1.0, 0.45, 0.25, 0.95};
    double outline_width = 1.5;
};

// Draws the enabled shapes of every area the world serves; `to_canvas` maps the field's
// frame (the areas' global one) into the canvas's current frame. Returns the shapes drawn.
std::size_t draw_overlap_shapes(Canvas& canvas, const OverlapWorld& world, const OverlapDebugStyle& style = {},
                                const Transform2D& to_canvas = {});

// A node that redraws a world's shapes every frame, paused or not. Put it in the field's
// layer, above what it covers (a high z index).
class OverlapDebugDraw : public Node2D {
public:
    explicit OverlapDebugDraw(OverlapWorld& world, std::string name = "OverlapDebugDraw");
    OverlapDebugStyle style;
    std::size_t shapes_drawn() const { return shapes_drawn_; }

    void draw(Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    NodeRef<OverlapWorld> world_;
    std::size_t shapes_drawn_ = 0;
};

}  // namespace engine
