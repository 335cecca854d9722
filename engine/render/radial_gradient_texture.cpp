#include "engine/render/radial_gradient_texture.h"

#include <algorithm>

namespace engine {

TexturePtr make_radial_gradient_texture(const RadialGradientParams& params) {
    const int w = std::max(1, params.width_px);
    const int h = std::max(1, params.height_px);
    // Drawn when first needed, let go once the GPU has it and drawn again if read.
    auto draw = [w, h, params]() -> std::optional<Image> {
        const Vec2 center{params.center.x * w, params.center.y * h};
        const double radius_px = params.radius * w;
        Image img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Measured at the pixel's middle.
                const double d = Vec2{x + 0.5, y + 0.5}.distance_to(center);
                const double t = radius_px > 0.0 ? std::min(1.0, d / radius_px) : 1.0;
                img.set_color(x, y, params.gradient.sample(t));
            }
        return img;
    };
    return std::make_shared<Texture>(w, h, std::move(draw), "radial_gradient");
}

}  // namespace engine
