/*
 * Brings up SDL video and the window before a test and takes both down after it, skipping the test
 * at the first step that fails.
 */
#include "support/window_fixture.h"

#include <SDL.h>

#include <cstdlib>

namespace test_support {

void WindowFixture::SetUp() {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video: " << SDL_GetError();
    // TearDown runs after a skip too, and this flag lets it quit only what was started.
    video_started_ = true;
    if (width_ > 0 && !open_window(width_, height_)) GTEST_SKIP() << "no OpenGL 3.3 context";
}

void WindowFixture::TearDown() {
    // The window must go before the video subsystem it depends on.
    window_.reset();
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_started_ = false;
}

bool WindowFixture::open_window(int width, int height, bool hidden) {
    engine::WindowSettings s;
    s.width = width;
    s.height = height;
    s.hidden = hidden;
    s.vsync = engine::VsyncMode::Off;
    window_ = engine::Window::open(s);
    return window_ != nullptr;
}

}  // namespace test_support
