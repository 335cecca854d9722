// The video settings driving a real window under Xvfb: the full-screen keys through the
// tree, and the brightness cover reworking a drawn frame.
#include "game/services/window_video_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/render/scene_renderer.h"
#include "game/app/runtime_setup.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"

using namespace game;

namespace {

// One tree step at 60 frames a second. The last test relies on it being the exact amount a step
// adds to motion_time.
constexpr double FRAME_SEC = 1.0 / 60.0;

// A node that passes its draw call to a function, so a test can paint without a class of its own.
// The function runs each time the renderer draws the node, so whatever it captures by reference
// must live until the last frame() call.
class DrawHook : public engine::Node2D {
public:
    explicit DrawHook(std::function<void(engine::Canvas&)> fn) : fn_(std::move(fn)) {}
    void draw(engine::Canvas& canvas) override { fn_(canvas); }

private:
    std::function<void(engine::Canvas&)> fn_;
};

// Runs the settings service against a real window. open() must come first, because it builds the
// backend and the shader sink that start_settings() hands over by raw pointer. After that step()
// advances the tree and lets the window catch up, while frame() draws the tree as it stands and
// reads the pixels back.
class WindowVideoBackendTest : public test_support::WindowFixture {
protected:
    // Each test opens its own window; the tree draws with the fixture's content and caches.
    WindowVideoBackendTest() : WindowFixture(0, 0) { tree_.set_context(context()); }
    void TearDown() override {
        // The settings node lives in tree_, which is declared before backend_ and globals_ and so
        // is destroyed after them. Detaching here leaves it without pointers to either. A test
        // that skipped before start_settings() has no settings node, hence the null check.
        if (settings_) settings_->attach_video(nullptr, nullptr);
        WindowFixture::TearDown();
    }

    // Returns false when no window can be opened, and the tests then skip. The hidden window is
    // 960 by 540, exactly half the 1920 by 1080 design space, so its last pixel is (959, 539). The
    // tests that change the window mode use the visible one.
    bool open(bool hidden) {
        if (!open_window(hidden ? 960 : 1280, hidden ? 540 : 720, hidden)) return false;
        backend_ = std::make_unique<WindowVideoBackend>(*window_);
        // As the game's window loop does: its shader values first, then the sink over them.
        declare_shader_globals(window_->canvas().globals());
        globals_ = std::make_unique<CanvasGlobalsSink>(window_->canvas().globals());
        return true;
    }
    // The settings service as the game starts it: created with the tree, handed the window
    // before the first frame.
    SettingsManager& start_settings() {
        SettingsWiring w;
        w.features.pc = true;
        w.has_display = true;
        settings_ = &tree_.root().add_child<SettingsManager>(dir_, std::move(w));
        settings_->attach_video(backend_.get(), globals_.get());
        // This is the start-up frame, at whose end the stored window settings are applied, so
        // callers get a window that already follows them.
        step();
        return *settings_;
    }
    void step() {
        tree_.step(FRAME_SEC);
        // Lets the X server's answers (new sizes, full screen) reach SDL.
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) window_->handle_event(ev);
    }
    // Key down and key up each get a frame of their own, with the same modifiers held for both.
    // One press therefore costs two steps, and only one of its two events may switch the mode.
    void press(SDL_Keycode key, engine::KeyModifiers mods = {}) {
        tree_.push_input(std::make_unique<engine::KeyEvent>(key, true, mods));
        step();
        tree_.push_input(std::make_unique<engine::KeyEvent>(key, false, mods));
        step();
    }
    PixelSize window_size() const { return backend_->window_size(); }
    // Draws without stepping the tree, so a change that needs a frame to settle must be followed
    // by step() before this is called.
    engine::Image frame() {
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color(0, 0, 0));
        renderer_.draw(tree_.root(), canvas);
        window_->end_frame();
        return window_->screenshot();
    }

    test_support::TempDir tmp_;
    // Built from tmp_.path(), so it has to stay declared after tmp_.
    engine::UserDir dir_{tmp_.path()};
    engine::SceneTree tree_;
    std::unique_ptr<WindowVideoBackend> backend_;
    std::unique_ptr<CanvasGlobalsSink> globals_;
    engine::SceneRenderer renderer_;
    // Owned by the tree. Null until start_settings() runs.
    SettingsManager* settings_ = nullptr;
};

TEST_F(WindowVideoBackendTest, FullScreenKeysLeaveAndRestoreTheWindowedSize) {
    if (!open(false)) GTEST_SKIP() << "no OpenGL 3.3 context";
    SettingsManager& settings = start_settings();
    const PixelRect usable = backend_->usable_area(backend_->current_monitor());
    ASSERT_GT(usable.w, 0);
    const PixelRect full = backend_->full_area(backend_->current_monitor());
    EXPECT_GE(full.w, usable.w) << "the whole monitor holds its usable area";
    EXPECT_GE(full.h, usable.h);
    EXPECT_GE(backend_->primary_monitor(), 0);
    // Monitors are counted from 0, so the primary one must lie below the count.
    EXPECT_LT(backend_->primary_monitor(), backend_->monitor_count());
    const PixelSize start = window_size();
    EXPECT_EQ(start, (PixelSize{1280, 720})) << "the size it opened with, kept while window_size is 0";

    struct Case {
        const char* name;
        PixelSize stored;  // set before the round trip; {0, 0}: none
        SDL_Keycode leave, back;
        engine::KeyModifiers leave_mods, back_mods;
    };
    const engine::KeyModifiers none{}, alt{.alt = true}, ctrl_alt{.ctrl = true, .alt = true};
    const Case cases[] = {
        {"F11 twice, current size", {0, 0}, SDLK_F11, SDLK_F11, none, none},
        {"Alt+Enter twice, stored size", {1600, 900}, SDLK_RETURN, SDLK_RETURN, alt, alt},
        {"F11 then Ctrl+Alt+keypad Enter", {1024, 640}, SDLK_F11, SDLK_KP_ENTER, none, ctrl_alt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored.w > 0) settings.set_window_size(c.stored);
        // Read after the stored size is applied, so it is the size the round trip must come back
        // to: 1280 by 720 in the first case, then 1600 by 900, then 1024 by 640.
        const PixelSize windowed = window_size();
        if (c.stored.w > 0) {
            EXPECT_EQ(windowed, c.stored);
        }
        int changes = 0;
        // Connected after set_window_size(), so only the key presses are counted. The slot
        // captures a counter that lives for one pass of the loop, which is why it is disconnected
        // at the end of the pass.
        auto counted = settings.video_changed.connect([&] { ++changes; });

        press(c.leave, c.leave_mods);
        EXPECT_EQ(settings.window_mode, "borderless");
        EXPECT_EQ(window_->mode(), engine::WindowMode::Borderless);
        press(c.back, c.back_mods);
        EXPECT_EQ(settings.window_mode, "windowed");
        EXPECT_EQ(window_->mode(), engine::WindowMode::Windowed);
        EXPECT_EQ(window_size(), windowed) << "back to the windowed size";
        EXPECT_EQ(changes, 2) << "each key press went through set_window_mode";
        settings.video_changed.disconnect(counted);
    }

    // Shift+F11 is not a full-screen key: nothing changes.
    press(SDLK_F11, {.shift = true});
    // The last case ended windowed, so a toggle by this key would show up as borderless.
    EXPECT_EQ(window_->mode(), engine::WindowMode::Windowed);
}

TEST_F(WindowVideoBackendTest, StartUpAppliesTheStoredWindowAndLettingGoStopsTheWindowChanges) {
    if (!open(false)) GTEST_SKIP() << "no OpenGL 3.3 context";
    // The file has to be in place before start_settings() creates the manager over the same
    // folder.
    ASSERT_TRUE(dir_.write_atomic(std::string(SettingsManager::SAVE_PATH),
                                  R"({"window_mode": "borderless", "max_fps": 90, "confine_mouse": false})"));
    SettingsManager& settings = start_settings();
    EXPECT_EQ(window_->mode(), engine::WindowMode::Borderless) << "applied at the end of the start-up frame";
    EXPECT_EQ(window_->max_fps(), 90);

    settings.attach_video(nullptr, nullptr);
    // With no window attached these two calls change only the values in memory. The second
    // attach_video() below then has something new to apply, and it does so without a step.
    settings.set_window_mode("windowed");
    settings.set_max_fps(30);
    EXPECT_EQ(window_->mode(), engine::WindowMode::Borderless) << "a window let go of is left alone";
    EXPECT_EQ(window_->max_fps(), 90);

    // Handed back after start-up: the settings in memory are applied at once.
    settings.attach_video(backend_.get(), globals_.get());
    EXPECT_EQ(window_->mode(), engine::WindowMode::Windowed);
    EXPECT_EQ(window_->max_fps(), 30);
}

TEST_F(WindowVideoBackendTest, BrightnessCoverCorrectsEveryChannelOfTheFrameBehindIt) {
    if (!open(true)) GTEST_SKIP() << "no OpenGL 3.3 context";
    SettingsManager& settings = start_settings();
    // A flat picture over the whole design space, three different channel values.
    const engine::Color flat(0.2, 0.5, 0.8);
    tree_.root().add_child<DrawHook>([&](engine::Canvas& c) { c.draw_rect({0, 0, 1920, 1080}, flat); });

    const engine::Image plain = frame();
    // The expected colours are worked out from this pixel as read back, not from flat, so the
    // rounding of the plain frame to 8 bits does not count as an error of the cover.
    const engine::Color before = plain.color_at(480, 270);
    EXPECT_NEAR(before.r, 0.2, 0.01);
    EXPECT_NEAR(before.b, 0.8, 0.01);

    struct Case {
        double brightness;
        bool cover;
    };
    const Case cases[] = {{1.0, false}, {0.5, true}, {0.75, true}, {1.25, true}, {1.5, true}};
    // Two steps of an 8-bit channel, about 0.008.
    const double tolerance = 2.0 / 255.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brightness);
        settings.set_brightness(c.brightness);
        step();  // a cover that is no longer wanted goes at the end of the frame
        // Brightness 1.0 needs no correction, so there must be no cover node at all rather than
        // one that changes nothing.
        EXPECT_EQ(settings.brightness_cover() != nullptr, c.cover);
        const engine::Image img = frame();
        // Corners and centre: the cover reaches every pixel.
        for (auto [x, y] : {std::pair{480, 270}, std::pair{0, 0}, std::pair{959, 539}}) {
            const engine::Color got = img.color_at(x, y);
            EXPECT_NEAR(got.r, BrightnessCover::correct(before.r, c.brightness), tolerance) << x << "," << y;
            EXPECT_NEAR(got.g, BrightnessCover::correct(before.g, c.brightness), tolerance) << x << "," << y;
            EXPECT_NEAR(got.b, BrightnessCover::correct(before.b, c.brightness), tolerance) << x << "," << y;
            EXPECT_EQ(got.a, 1.0);
        }
    }
    // Below 1 darkens and above 1 lifts (not only "matches the formula").
    settings.set_brightness(0.5);
    step();
    // Green starts near 0.5, so it must fall below about 0.3 here and rise above about 0.6 in the
    // check that follows.
    EXPECT_LT(frame().color_at(480, 270).g, before.g - 0.2);
    settings.set_brightness(1.5);
    step();
    EXPECT_GT(frame().color_at(480, 270).g, before.g + 0.1);
}

TEST_F(WindowVideoBackendTest, SettingsDriveTheCanvasShaderValues) {
    if (!open(true)) GTEST_SKIP() << "no OpenGL 3.3 context";
    SettingsManager& settings = start_settings();
    const engine::ShaderGlobals& g = window_->canvas().globals();
    settings.set_glowing_effects(false);
    settings.set_motion_effects_enabled(false);
    const double still = settings.motion_time;
    step();
    // std::get pins the stored type as well as the value: the glow switch is a double, 0.0 for
    // off, while the motion switch is a bool.
    EXPECT_EQ(std::get<double>(*g.get("glow_enabled")), 0.0);
    EXPECT_EQ(std::get<bool>(*g.get("motion_effects_enabled")), false);
    EXPECT_EQ(std::get<double>(*g.get("motion_time")), still) << "the clock stands still while motion is off";
    settings.set_motion_effects_enabled(true);
    step();
    // One step with motion back on adds one frame to the value the clock stopped at. It neither
    // restarts from zero nor catches up on the frames it missed.
    EXPECT_NEAR(std::get<double>(*g.get("motion_time")), still + FRAME_SEC, 1e-9);
}

}  // namespace
