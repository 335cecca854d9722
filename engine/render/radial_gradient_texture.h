// A picture of a radial gradient made at load from a few numbers: the gradient's colour
// at each pixel is taken at its distance from the centre over the radius, so 0 is the
// centre and 1 the radius; farther pixels keep the last stop's colour.
#pragma once

#include "engine/render/texture.h"

namespace engine {

struct RadialGradientParams {
    int width_px = 96;
    int height_px = 96;
    // Fractions of the width and height.
    Vec2 center{0.5, 0.5};
    // A fraction of the width: 0.5 reaches the middle of the left and right edges.
    double radius = 0.5;
    Gradient gradient{{{0.0, Color::white()}, {1.0, Color{1, 1, 1, 0}}}};
};

// Sizes below 1 become 1; a radius of 0 or less fills with the last stop.
TexturePtr make_radial_gradient_texture(const RadialGradientParams& params);

}  // namespace engine
