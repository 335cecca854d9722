/*
 * Builds the game around a test window and takes it down again, with the services and input stages
 * attached to the fixture's tree before a test sends input.
 */
#include "game/support/game_window.h"

#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"

namespace test_support {

void GameWindowTest::SetUp() {
    WindowFixture::SetUp();
    // A skip in the base set-up only returns from that function, so it has to be checked here.
    if (IsSkipped()) return;
    if (shown_ && !open_window(1280, 720, false)) GTEST_SKIP() << "no OpenGL 3.3 context";
    window_->set_fit_mode(game::WINDOW_FIT);
    auto ctx = context();
    ctx.audio = &audio;
    tree.set_context(ctx);
    os_ = std::make_unique<engine::SystemOsServices>(engine::CommandLine{});
    game::Platform platform{*os_, content_};
    platform.audio = &audio;
    // A shown window is the player's: the video settings and their keys act on it.
    platform.has_display = shown_;
    services_ = std::make_unique<game::Services>(tree, engine::UserDir(user.path()), platform);
    gui = &game::add_input_stages(tree, {1920, 1080});
    gui->set_text_measure(&fonts_);
    game::declare_shader_globals(window_->canvas().globals());
    tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
    hands_ = std::make_unique<window_play::WindowHands>(*window_, tree);
}

void GameWindowTest::TearDown() {
    if (services_) {
        // The font measure is destroyed before the tree, so the input stage must let go of it
        // first.
        if (gui) gui->set_text_measure(nullptr);
        services_.reset();
    }
    hands_.reset();
    WindowFixture::TearDown();
}

}  // namespace test_support
