/*
 * Checks how a window size and a fit mode become a scale, a visible part of the design space and a
 * viewport in pixels, including a window of no size.
 */
#include "engine/render/view_fit.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

TEST(ViewFitTest, ScalesTheDesignSpaceKeepingItsAspect) {
    struct Case {
        Vec2 window;
        FitMode mode;
        double scale;
        Vec2 visible;
        Rect2 viewport;
    };
    // The scale is the smaller of the two ratios to 1920 x 1080. For 1440 x 1080 it is min(0.75,
    // 1) = 0.75: Expand then shows 1080 / 0.75 = 1440 units of height, while Letterbox fills 810
    // pixels and leaves bars of (1080 - 810) / 2 = 135.
    const Case cases[] = {
        {{1920, 1080}, FitMode::Expand, 1.0, {1920, 1080}, {0, 0, 1920, 1080}},
        {{1280, 720}, FitMode::Expand, 2.0 / 3.0, {1920, 1080}, {0, 0, 1280, 720}},
        {{2560, 1080}, FitMode::Expand, 1.0, {2560, 1080}, {0, 0, 2560, 1080}},   // wide: more field shows
        {{1440, 1080}, FitMode::Expand, 0.75, {1920, 1440}, {0, 0, 1440, 1080}},  // 4:3: taller field
        {{2560, 1080}, FitMode::Letterbox, 1.0, {1920, 1080}, {320, 0, 1920, 1080}},
        {{1440, 1080}, FitMode::Letterbox, 0.75, {1920, 1080}, {0, 135, 1440, 810}},
    };
    for (const Case& c : cases) {
        const ViewFit f = fit_design_space(c.window, c.mode);
        EXPECT_NEAR(f.transform.x.x, c.scale, 1e-9);
        EXPECT_NEAR(f.transform.y.y, c.scale, 1e-9);
        EXPECT_TRUE(f.visible_size.is_equal_approx(c.visible)) << f.visible_size.x << "x" << f.visible_size.y;
        EXPECT_EQ(f.viewport_px, c.viewport);
        EXPECT_TRUE(f.transform.xform({0, 0}).is_equal_approx(c.viewport.position));
    }
    const ViewFit zero = fit_design_space({0, 0}, FitMode::Expand);
    EXPECT_EQ(zero.visible_size, DESIGN_SIZE) << "a minimised window does not divide by zero";
}

}  // namespace
