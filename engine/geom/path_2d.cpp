/*
 * Creates the road's curve on first request and afterwards returns the one held.
 */
#include "engine/geom/path_2d.h"

namespace engine {

Curve2D& Path2D::ensure_curve() {
    if (!curve_) curve_.emplace();
    return *curve_;
}

}  // namespace engine
