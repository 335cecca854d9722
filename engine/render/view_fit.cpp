/*
 * Scales the design space evenly by the smaller window-to-design ratio, so all of it fits.
 */
#include "engine/render/view_fit.h"

namespace engine {

ViewFit fit_design_space(Vec2 window_px, FitMode mode, Vec2 design) {
    ViewFit fit;
    // Returns early to avoid dividing by zero.
    if (window_px.x <= 0 || window_px.y <= 0 || design.x <= 0 || design.y <= 0) {
        fit.visible_size = design;
        return fit;
    }
    const double scale = std::min(window_px.x / design.x, window_px.y / design.y);
    // For a 2560 x 1080 window and the default design the scale is 1: Expand shows 2560 x 1080,
    // Letterbox leaves 320 pixels either side.
    if (mode == FitMode::Expand) {
        fit.transform = Transform2D::make({}, 0.0, {scale, scale});
        fit.visible_size = window_px / scale;
        fit.viewport_px = {{}, window_px};
    } else {
        const Vec2 used = design * scale;
        const Vec2 origin{std::floor((window_px.x - used.x) / 2), std::floor((window_px.y - used.y) / 2)};
        fit.transform = Transform2D::make(origin, 0.0, {scale, scale});
        fit.visible_size = design;
        fit.viewport_px = {origin, used};
    }
    return fit;
}

}  // namespace engine
