// Every packaged shader builds on a real GL context with the game's shader globals: a
// shader that fails to compile would silently draw the plain picture in the game.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/sprite.h"
#include "engine/render/window.h"
#include "game/app/runtime_setup.h"
#include "support/window_fixture.h"

namespace {

class ShadersWindowTest : public test_support::WindowFixture {
public:
    ShadersWindowTest() : WindowFixture(256, 256) {}
};

TEST_F(ShadersWindowTest, EveryPackagedShaderBuilds) {
    game::declare_shader_globals(window_->canvas().globals());
    const std::filesystem::path folder = std::filesystem::path(GLOAMRIDE_SOURCE_DIR) / "content" / "resources";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".glsl") continue;
        const std::string name = entry.path().stem().string();
        if (name.starts_with("test_")) continue;  // fixtures of the shader tests, some broken on purpose
        SCOPED_TRACE(name);
        engine::SceneTree tree;
        tree.set_context(context());
        auto& sprite = tree.root().add_child<engine::Sprite>("Probe");
        sprite.set_texture(engine::make_radial_gradient_texture(16, engine::Gradient{}));
        sprite.set_material(shaders_.material("resources/" + name));
        ASSERT_TRUE(sprite.material()->shader()) << "the shader loads";
        engine::log::Capture log;
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color::hex(0x000000));
        engine::SceneRenderer().draw(tree.root(), canvas);
        window_->end_frame();
        EXPECT_FALSE(log.contains("failed to build")) << "the shader compiles and links";
        EXPECT_FALSE(sprite.material()->shader()->broken());
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

}  // namespace
