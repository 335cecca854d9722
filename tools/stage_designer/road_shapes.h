// The road shapes of the ten zones: for a stage, a family of corner-point layouts that
// wind more as one amplitude grows, so the designer can bend the road to an exact length.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

namespace stage_designer {

using engine::Vec2;

// Corner points of a road, first and last on the field's edge, and the radius each inner
// corner is rounded with.
struct RoadShape {
    std::vector<Vec2> corners;
    std::vector<double> radii;  // one per inner corner
};

struct ShapeFamily {
    double amp_lo = 0.0;
    double amp_hi = 1.0;
    std::function<RoadShape(double amp)> make;
};

// The stage's family; rng picks this stage's variant (entry side, bends, mirroring).
ShapeFamily stage_shape(int stage, double target_length, engine::Random& rng);

// The Maelstrom's two arms, spiralling in from the west and east edges to the eye.
std::vector<RoadShape> rift_arms();
inline constexpr Vec2 RIFT_EYE{960.0, 540.0};

}  // namespace stage_designer
