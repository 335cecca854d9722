// Fits the 1920 x 1080 design space into a window: keep the aspect and show more
// of the field on the long side (desktop), or keep the aspect and letterbox in black
// (touch devices).
#pragma once

#include "engine/core/math.h"

namespace engine {

inline constexpr Vec2 DESIGN_SIZE{1920.0, 1080.0};

enum class FitMode { Expand, Letterbox };

struct ViewFit {
    Transform2D transform;  // design space -> window pixels
    Vec2 visible_size;      // the design-space area that shows
    Rect2 viewport_px;      // where drawing lands in the window
};

ViewFit fit_design_space(Vec2 window_px, FitMode mode, Vec2 design = DESIGN_SIZE);

}  // namespace engine
