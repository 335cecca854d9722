// The GL driver loaded ahead on a worker: the window opened after it (or while it still
// runs) draws as any other, and the warm-up stays away where it cannot help.
#include "engine/render/gl_driver_warmup.h"

#include <gtest/gtest.h>

#include "engine/render/window.h"
#include "support/window_fixture.h"

namespace {

using namespace engine;

TEST(GlDriverWarmupTest, RunsOnlyForAnX11Display) {
    struct Case {
        const char* display;
        const char* video_driver;
        bool applies;
    };
    const Case cases[] = {
        {":0", nullptr, true}, {":0", "", true},         {":0", "x11", true},        {nullptr, nullptr, false},
        {"", nullptr, false},  {":0", "wayland", false}, {":0", "offscreen", false}, {nullptr, "x11", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.display ? c.display : "(none)") << " / "
                                        << (c.video_driver ? c.video_driver : "(none)"));
        EXPECT_EQ(gl_warmup_applies(c.display, c.video_driver), c.applies);
    }
}

class GlDriverWarmupWindowTest : public test_support::WindowFixture {
protected:
    GlDriverWarmupWindowTest() : WindowFixture(0, 0) {}

    // One frame of a plain colour, read back from the window.
    Color drawn(Color colour) {
        window_->begin_frame(colour);
        window_->end_frame();
        return window_->screenshot().color_at(10, 10);
    }
};

TEST_F(GlDriverWarmupWindowTest, TheWindowDrawsWhetherTheWarmUpHasFinishedOrNot) {
    for (const bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "window opened after the warm-up" : "window opened while it runs");
        auto warmup = GlDriverWarmup::start();
        ASSERT_NE(warmup, nullptr) << "a display is named";
        if (waited) {
            EXPECT_TRUE(warmup->wait()) << "the display offers a GL configuration";
        }
        ASSERT_TRUE(open_window(64, 48));
        // As the start does: the warm-up's own connection goes once the window has its context.
        warmup.reset();
        const Color c = drawn(Color(0.0, 1.0, 0.0));
        EXPECT_NEAR(c.g, 1.0, 0.02);
        EXPECT_NEAR(c.r, 0.0, 0.02);
        window_.reset();
    }
}

}  // namespace
