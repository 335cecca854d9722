// A road in the field: a 2D node holding a curve in its own local space. Followers
// placed under it walk the curve.
#pragma once

#include <optional>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/geom/curve_2d.h"

namespace engine {

class Path2D : public Node2D {
public:
    explicit Path2D(std::string name = "Path2D") { set_name(std::move(name)); }

    // The curve, or nullptr for a road that has none.
    const Curve2D* curve() const { return curve_ ? &*curve_ : nullptr; }
    Curve2D* curve() { return curve_ ? &*curve_ : nullptr; }
    // Gives the road a curve (an empty one when it had none) and returns it.
    Curve2D& ensure_curve();
    void set_curve(Curve2D curve) { curve_ = std::move(curve); }
    void clear_curve() { curve_.reset(); }

private:
    std::optional<Curve2D> curve_;
};

}  // namespace engine
