// A real OpenGL window for the tests that draw (run under xvfb-run): SDL's video started
// for the test and stopped after it, the test skipped without a display or a GL 3.3 context.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/runtime_context.h"
#include "engine/io/content.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window.h"

namespace test_support {

class WindowFixture : public ::testing::Test {
protected:
    // SetUp opens a hidden window of this many pixels; with a width of 0 it opens none and
    // the test calls open_window itself.
    explicit WindowFixture(int width = 1920, int height = 1080) : width_(width), height_(height) {}

    void SetUp() override;
    void TearDown() override;

    // Opens window_ without vsync; false when no OpenGL 3.3 context could be had.
    bool open_window(int width, int height, bool hidden = true);

    // What a tree drawn into the window loads from: the build's content and caches over it.
    engine::RuntimeContext context() { return {&content_, nullptr, &textures_, &shaders_}; }

    engine::Content content_;
    engine::TextureCache textures_{content_};
    engine::ShaderCache shaders_{content_};
    std::unique_ptr<engine::Window> window_;

private:
    int width_;
    int height_;
    bool video_started_ = false;
};

}  // namespace test_support
