// The game laid out for the window's real size (run under xvfb-run, where no window manager
// runs): a full-screen switch that leaves the window as it was, and windows of 1280 x 720,
// 1920 x 1048 and 2560 x 1440, each with the title's corner controls on screen. Set
// GLOAMRIDE_WINDOW_SIZE_SCREENSHOT_DIR to keep a picture of each size.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/view_fit.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/app/app_runner.h"
#include "game/front/front_screens.h"
#include "game/front/title_screen.h"
#include "game/services/find_service.h"
#include "game/services/settings_manager.h"
#include "game/services/window_video_backend.h"
#include "game/support/game_window.h"

namespace {

class WindowSizeWindowTest : public test_support::GameWindowTest {
public:
    WindowSizeWindowTest() : GameWindowTest(true) {}
};

TEST_F(WindowSizeWindowTest, TheTitleIsLaidOutForTheWindowsRealSizeAtEverySize) {
    game::SettingsManager& settings = *game::find_service<game::SettingsManager>(tree.root());
    settings.set_language("en");
    settings.cave_intro_completed = true;
    game::WindowVideoBackend video(*window_);
    settings.attach_video(&video, nullptr);
    game::open_first_screen(services().screens());
    frames(6);
    auto* title = dynamic_cast<game::TitleScreen*>(screen());
    ASSERT_NE(title, nullptr);
    const auto* version = title->find<engine::Label>("VersionLabel");
    const auto* terms = title->find<engine::Button>("TermsButton");
    const auto* play = title->find<engine::Button>("Play");
    ASSERT_TRUE(version && terms && play);

    const auto corners_on_screen = [&](engine::Vec2 window_px, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(window_->size(), window_px) << "the window's real size";
        const engine::ViewFit fit = engine::fit_design_space(window_px, window_->fit_mode());
        EXPECT_EQ(gui->viewport_size(), fit.visible_size) << "laid out for that size";
        for (const engine::Control* c :
             {static_cast<const engine::Control*>(version), static_cast<const engine::Control*>(terms),
              static_cast<const engine::Control*>(play)}) {
            const engine::Rect2 r = c->global_rect();
            const engine::Vec2 a = fit.transform.xform(r.position);
            const engine::Vec2 b = fit.transform.xform(r.end());
            EXPECT_GE(a.x, -0.5) << c->name();
            EXPECT_GE(a.y, -0.5) << c->name();
            EXPECT_LE(b.x, window_px.x + 0.5) << c->name();
            EXPECT_LE(b.y, window_px.y + 0.5) << c->name();
        }
        // The terms button keeps its 36 px from the bottom-right corner of the picture, and the
        // picture fills the window or sits in even bars.
        const engine::Vec2 terms_end = fit.transform.xform(terms->global_rect().end());
        const double scale = fit.transform.scale().x;
        const engine::Rect2 shown = fit.viewport_px;
        EXPECT_NEAR(terms_end.x, shown.end().x - 36 * scale, 2.0);
        EXPECT_NEAR(terms_end.y, shown.end().y - 36 * scale, 2.0);
        EXPECT_NEAR(shown.position.x, window_px.x - shown.end().x, 1.0) << "bars left and right alike";
        EXPECT_NEAR(shown.position.y, window_px.y - shown.end().y, 1.0) << "bars above and below alike";
        EXPECT_TRUE(std::abs(shown.size.x - window_px.x) < 1.0 || std::abs(shown.size.y - window_px.y) < 1.0)
            << "the picture meets two of the window's edges";
        if (const char* dir = std::getenv("GLOAMRIDE_WINDOW_SIZE_SCREENSHOT_DIR")) {
            // One frame shown first: the driver takes the window's new size at a swap.
            EXPECT_TRUE(screenshot(std::filesystem::path(dir) / "last.png"));
            window_->present();
            EXPECT_TRUE(screenshot(std::filesystem::path(dir) /
                                   fmt::format("title_{}x{}.png", int(window_px.x), int(window_px.y))));
        }
    };

    corners_on_screen({1280, 720}, "opened at 1280 x 720");
    // F11 asks for full screen; with no window manager to grant it the window stays 1280 x 720.
    key(SDLK_F11);
    frames(6);
    EXPECT_EQ(settings.window_mode, "borderless");
    corners_on_screen({1280, 720}, "full screen refused by the desktop");
    key(SDLK_F11);
    frames(6);
    EXPECT_EQ(settings.window_mode, "windowed");
    for (const engine::Vec2 size : {engine::Vec2{1920, 1048}, engine::Vec2{2560, 1440}, engine::Vec2{1280, 720}}) {
        window_->set_size(int(size.x), int(size.y));
        frames(6);
        corners_on_screen(size, "resized");
    }
    settings.attach_video(nullptr, nullptr);
}

}  // namespace
