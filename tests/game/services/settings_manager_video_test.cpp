/*
 * Runs a SettingsManager inside a scene tree against a recording window backend, then compares
 * what reached the window, what was saved as JSON and which signals fired. The fixture owns a
 * temporary user directory, the tree and the backend; a test wires them together, steps the tree
 * once to finish start-up, then drives changes through setters or key presses. Order matters:
 * stored settings must be written before the manager is added, and key presses take effect through
 * a tree step.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/json_store.h"
#include "engine/ui/label.h"
#include "game/services/settings_manager.h"
#include "support/temp_dir.h"

using namespace game;
using nlohmann::json;

namespace {

// A window on a desk of monitors, recording what it was asked to do.
class FakeVideo : public VideoBackend {
public:
    int monitor_count() const override { return static_cast<int>(areas.size()); }
    int current_monitor() const override { return monitor; }
    // at() throws for an index outside the list, so a manager that passes an unchecked stored
    // monitor index fails the test instead of reading stray memory.
    PixelRect usable_area(int m) const override { return areas.at(static_cast<std::size_t>(m)); }
    PixelRect full_area(int m) const override { return areas.at(static_cast<std::size_t>(m)); }
    int primary_monitor() const override { return 0; }
    PixelSize window_size() const override { return {rect.w, rect.h}; }
    // Mode changes leave rect alone, so rect holds the last rectangle asked for even while mode is
    // a full-screen one.
    void set_windowed() override {
        mode = "windowed";
        calls.push_back("windowed");
    }
    void move_to_monitor(int m) override {
        monitor = m;
        calls.push_back("move " + std::to_string(m));
    }
    void set_fullscreen(bool exclusive) override {
        mode = exclusive ? "fullscreen" : "borderless";
        calls.push_back(mode);
    }
    void set_window_rect(const PixelRect& r) override {
        rect = r;
        calls.push_back("rect");
    }
    // This setter and the three after it keep only the last value and add nothing to calls. An
    // empty calls list therefore rules out mode, monitor and rectangle changes, but not a new
    // minimum size, vsync, frame cap or mouse confinement.
    void set_min_size(PixelSize s) override { min_size = s; }
    void set_vsync(VsyncMode m) override { vsync = m; }
    void set_max_fps(int fps) override { max_fps = fps; }
    void set_mouse_confined(bool c) override { confined = c; }

    // Two monitors side by side with different sizes: an x of 1920 or more lies on the second, and
    // a rectangle centred on the wrong one gives different numbers.
    std::vector<PixelRect> areas = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    int monitor = 0;
    std::string mode = "windowed";
    PixelRect rect = {100, 100, 1280, 720};
    PixelSize min_size;
    VsyncMode vsync = VsyncMode::Off;
    // Starts at -1 so that a cap of 0 sent by the manager can be told from no call at all.
    int max_fps = -1;
    bool confined = false;
    std::vector<std::string> calls;
};

class SettingsManagerVideoTest : public ::testing::Test {
protected:
    // Wiring that passes the video support check. A test that needs less changes the returned copy
    // before handing it over.
    SettingsWiring desktop() {
        SettingsWiring w;
        w.features.pc = true;
        w.has_display = true;
        w.video = &video;
        return w;
    }
    // A stored file has to exist before this call, and calls already holds the start-up entries
    // when it returns.
    SettingsManager& start(SettingsWiring w) {
        auto& s = tree.root().add_child<SettingsManager>(dir, std::move(w));
        tree.step(1.0 / 60.0);  // the video settings follow at the end of the start-up frame
        return s;
    }
    SettingsManager& start() { return start(desktop()); }
    // Sends a key-down with no matching release, then steps the tree so the queued event is
    // delivered before the caller checks anything.
    void press(SDL_Keycode key, engine::KeyModifiers mods = {}, bool echo = false) {
        tree.push_input(std::make_unique<engine::KeyEvent>(key, true, mods, echo));
        tree.step(1.0 / 60.0);
    }
    // Needs a save file that exists and parses, since both results are dereferenced directly; call
    // it after a change that saves.
    json saved() const { return *engine::parse_json(*dir.read(SettingsManager::SAVE_PATH)); }

    // Members initialise in declaration order, so tmp must stay above dir, which takes its path.
    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SceneTree tree;
    FakeVideo video;
};

// Each case after the first spoils one condition. The last shows that a script flag counts even
// after the "--" separator.
TEST_F(SettingsManagerVideoTest, VideoIsSupportedOnlyOnADesktopBuildWithADisplayAndNoScript) {
    struct Case {
        bool pc;
        bool display;
        std::vector<std::string> args;
        bool supported;
    };
    const Case cases[] = {
        {true, true, {"game"}, true},
        {false, true, {"game"}, false},
        {true, false, {"game"}, false},
        {true, true, {"game", "-s"}, false},
        {true, true, {"game", "--", "--script"}, false},
    };
    for (const auto& c : cases) {
        engine::BuildFeatures f;
        f.pc = c.pc;
        EXPECT_EQ(SettingsManager::video_supported(f, engine::CommandLine::from(c.args), c.display), c.supported);
    }
}

// The room is the usable area less 32 pixels at the top. For 800x600 on 2560x1440 the width rises
// to 960, x is (2560 - 960) / 2 = 800 and y is 32 + (1408 - 600) / 2 = 436. The minimum wins over
// the room: on 900x500 the size stays 960x540 and the origin turns negative.
TEST_F(SettingsManagerVideoTest, WindowedRectIsRaisedToTheMinimumThenLoweredToTheRoomAndCentred) {
    struct Case {
        PixelSize wanted;
        PixelRect usable;
        PixelRect expected;
    };
    const Case cases[] = {
        {{4000, 3000}, {0, 0, 2560, 1440}, {0, 32, 2560, 1408}},
        {{800, 600}, {0, 0, 2560, 1440}, {800, 436, 960, 600}},
        {{1280, 720}, {1920, 40, 1920, 1040}, {2240, 216, 1280, 720}},
        // A monitor smaller than the minimum: raised, then placed off-centre by the cut.
        {{800, 400}, {0, 0, 900, 500}, {-30, -4, 960, 540}},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsManager::windowed_rect(c.wanted, c.usable), c.expected);
}

TEST_F(SettingsManagerVideoTest, StartAppliesTheStoredVideoAtTheEndOfTheFirstFrame) {
    ASSERT_TRUE(dir.write_atomic(SettingsManager::SAVE_PATH,
                                 R"({"window_size": [1600, 900], "window_screen": 1, "vsync": "adaptive",
                                     "max_fps": 144, "confine_mouse": true})"));
    // Added by hand instead of through start(), to look at the backend between adding the node and
    // the first step.
    auto& s = tree.root().add_child<SettingsManager>(dir, desktop());
    EXPECT_EQ(video.min_size, SettingsManager::MIN_WINDOW);
    EXPECT_TRUE(video.calls.empty()) << "the window waits for the first screen";
    tree.step(1.0 / 60.0);
    EXPECT_EQ(video.monitor, 1);
    // Centred on the second monitor: (2560 - 1600) / 2 = 480 and (1408 - 900) / 2 = 254.
    EXPECT_EQ(video.rect, (PixelRect{1920 + 480, 32 + 254, 1600, 900}));
    EXPECT_EQ(video.vsync, VsyncMode::Adaptive);
    EXPECT_EQ(video.max_fps, 144);
    EXPECT_TRUE(video.confined);
    EXPECT_FALSE(dir.read(SettingsManager::SAVE_PATH)->empty());
    EXPECT_DOUBLE_EQ(s.effective_hud_scale(), 1.0);
}

// Covers three moments of attaching: before the first frame, detached, and again after start-up.
// The exact calls list in the first part proves that attaching and start-up do not both apply the
// mode.
TEST_F(SettingsManagerVideoTest, WindowHandedOverLaterIsAppliedOnceAndLetGoOfIsLeftAlone) {
    ASSERT_TRUE(dir.write_atomic(SettingsManager::SAVE_PATH, R"({"window_mode": "fullscreen", "max_fps": 60})"));
    SettingsWiring w = desktop();
    w.video = nullptr;
    auto& s = tree.root().add_child<SettingsManager>(dir, std::move(w));
    // Before the first frame (as the game does): start-up applies it, once.
    s.attach_video(&video, nullptr);
    EXPECT_EQ(video.min_size, SettingsManager::MIN_WINDOW);
    EXPECT_TRUE(video.calls.empty());
    tree.step(1.0 / 60.0);
    EXPECT_EQ(video.calls, std::vector<std::string>{"fullscreen"});
    EXPECT_EQ(video.max_fps, 60);

    s.attach_video(nullptr, nullptr);
    video.calls.clear();
    // The stored mode is full screen, so the key switches to windowed even with no window
    // attached.
    press(SDLK_F11);
    s.set_max_fps(30);
    EXPECT_EQ(s.window_mode, "windowed") << "the values still change and save";
    EXPECT_TRUE(video.calls.empty());
    EXPECT_EQ(video.max_fps, 60);

    // After start-up: applied at once.
    s.attach_video(&video, nullptr);
    // No tree step comes between attaching and this check; waiting for the end of a frame belongs
    // to start-up only.
    EXPECT_EQ(video.mode, "windowed");
    EXPECT_EQ(video.max_fps, 30);
}

TEST_F(SettingsManagerVideoTest, FullScreenKeysSwitchToTheLastFullScreenKindAndBack) {
    auto& s = start();
    s.set_window_size({1600, 900});
    int changes = 0;
    s.video_changed.connect([&] { ++changes; });

    press(SDLK_F11);
    EXPECT_EQ(s.window_mode, "borderless") << "a fresh install goes to borderless";
    EXPECT_EQ(video.mode, "borderless");
    press(SDLK_RETURN, {.alt = true});
    EXPECT_EQ(s.window_mode, "windowed");
    // On the first monitor: (1920 - 1600) / 2 = 160 and (1048 - 900) / 2 = 74.
    EXPECT_EQ(video.rect, (PixelRect{160, 32 + 74, 1600, 900})) << "the stored windowed size comes back";
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(saved()["window_mode"], "windowed");

    // Passing through exclusive full screen and back is enough to change what the next F11 picks.
    s.set_window_mode("fullscreen");
    s.set_window_mode("windowed");
    press(SDLK_F11);
    EXPECT_EQ(video.mode, "fullscreen") << "after exclusive full screen was chosen once";
    EXPECT_EQ(saved()["last_fullscreen_mode"], "fullscreen");
    press(SDLK_KP_ENTER, {.ctrl = true, .alt = true});
    EXPECT_EQ(s.window_mode, "windowed") << "Ctrl+Alt+Enter toggles";

    const auto before = changes;
    press(SDLK_F11, {.shift = true});
    press(SDLK_F11, {.alt = true});
    press(SDLK_RETURN);
    press(SDLK_F11, {}, /*echo=*/true);
    // The pause lasts as long as the hold, so it is released only after the key press has been
    // stepped.
    engine::PauseHold hold = tree.hold_pause();
    press(SDLK_F11);
    hold.release();
    EXPECT_EQ(s.window_mode, "windowed");
    EXPECT_EQ(changes, before) << "modified, repeated, plain Enter and paused presses do nothing";
}

TEST_F(SettingsManagerVideoTest, WindowFollowsItsMonitorAndFallsBackWhenTheIndexIsGone) {
    auto& s = start();
    // Only indices 0 and 1 exist here. Keeping the 3 in the file lets the choice survive a monitor
    // that is absent for now.
    s.set_window_screen(3);
    EXPECT_EQ(video.monitor, 0) << "an index the system does not have keeps the window where it is";
    EXPECT_EQ(saved()["window_screen"], 3) << "the stored index stays";
    s.set_window_mode("borderless");
    video.calls.clear();
    s.set_window_screen(1);
    // A full-screen window is taken back to windowed before it moves, then made full screen again
    // on the new monitor; no rectangle is sent in between.
    EXPECT_EQ(video.calls, (std::vector<std::string>{"windowed", "move 1", "borderless"}));
}

TEST_F(SettingsManagerVideoTest, SettersIgnoreUnknownModesAndSignalOnceOtherwise) {
    auto& s = start();
    int changes = 0;
    std::vector<double> scales;
    s.video_changed.connect([&] { ++changes; });
    s.hud_scale_changed.connect([&](double v) { scales.push_back(v); });
    // Mode names are case-sensitive, so the capital F makes this an unknown one. A rejected value
    // neither signals nor creates the save file.
    s.set_window_mode("Fullscreen");
    s.set_vsync("sometimes");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(dir.exists(SettingsManager::SAVE_PATH));

    s.set_vsync("off");
    EXPECT_EQ(video.vsync, VsyncMode::Off);
    // A negative cap is raised to 0, and the clamped value is both stored and sent.
    s.set_max_fps(-30);
    EXPECT_EQ(s.max_fps, 0);
    EXPECT_EQ(video.max_fps, 0);
    s.set_hud_scale(2.0);
    EXPECT_DOUBLE_EQ(s.hud_scale, 1.25);
    EXPECT_EQ(scales, std::vector<double>{1.25});
    s.set_confine_mouse(true);
    EXPECT_TRUE(video.confined);
    // One signal for each accepted setter: vsync, frame cap, HUD scale and mouse confinement. HUD
    // scale fires its own signal as well.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(saved()["hud_scale"], 1.25);
}

TEST_F(SettingsManagerVideoTest, ScriptRunTouchesNoWindowAndKeepsTheHudAtOne) {
    ASSERT_TRUE(dir.write_atomic(SettingsManager::SAVE_PATH, R"({"hud_scale": 1.2, "brightness": 0.7})"));
    SettingsWiring w = desktop();
    w.command_line = engine::CommandLine::from({"game", "--script"});
    auto& s = start(w);
    EXPECT_TRUE(video.calls.empty());
    EXPECT_DOUBLE_EQ(s.effective_hud_scale(), 1.0);
    EXPECT_EQ(s.brightness_cover(), nullptr);
    std::vector<double> scales;
    s.hud_scale_changed.connect([&](double v) { scales.push_back(v); });
    s.set_hud_scale(0.8);
    // The signal carries the effective scale, which a script run holds at 1.0, not the 0.8 just
    // stored.
    EXPECT_EQ(scales, std::vector<double>{1.0});
    EXPECT_EQ(saved()["hud_scale"], 0.8) << "stored and saved all the same";
    press(SDLK_F11);
    EXPECT_EQ(s.window_mode, "windowed");
    s.set_max_fps(60);
    EXPECT_EQ(video.max_fps, 60) << "the frame cap is still applied";
    EXPECT_TRUE(video.calls.empty());
}

TEST_F(SettingsManagerVideoTest, BrightnessCoverExistsOnlyAwayFromOne) {
    auto& s = start();
    EXPECT_EQ(s.brightness_cover(), nullptr);
    s.set_brightness(1.25);
    BrightnessCover* cover = s.brightness_cover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->name(), "Cover");
    EXPECT_EQ(cover->mouse_filter(), engine::MouseFilter::Ignore);
    auto* layer = dynamic_cast<engine::CanvasLayer*>(cover->parent());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "Brightness");
    EXPECT_EQ(layer->layer(), SettingsManager::BRIGHTNESS_LAYER);
    EXPECT_DOUBLE_EQ(cover->brightness(), 1.25);
    // Clamped to 1.5, and the existing cover is updated in place, so a pointer to it stays good
    // between values other than 1.
    s.set_brightness(9.0);
    EXPECT_EQ(s.brightness_cover(), cover) << "made once";
    EXPECT_DOUBLE_EQ(cover->brightness(), 1.5);
    // The accessor gives null at once; the layer node is looked for only after a step, so removal
    // may wait for the frame to end.
    s.set_brightness(1.0);
    EXPECT_EQ(s.brightness_cover(), nullptr);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(s.find_node("Brightness", false), nullptr);
}

// The curve is channel^(1 / brightness): 0.5 at brightness 0.5 gives 0.5^2 = 0.25. Black and white
// stay fixed, and a negative channel is treated as 0.
TEST_F(SettingsManagerVideoTest, BrightnessCorrectionRaisesEachChannel) {
    struct Case {
        double channel, brightness, expected;
    };
    const Case cases[] = {
        {0.5, 1.25, std::pow(0.5, 0.8)}, {0.5, 0.5, 0.25}, {0.0, 1.5, 0.0}, {1.0, 0.5, 1.0}, {-0.2, 1.5, 0.0},
    };
    for (const auto& c : cases) EXPECT_NEAR(BrightnessCover::correct(c.channel, c.brightness), c.expected, 1e-12);
}

TEST_F(SettingsManagerVideoTest, FrameCounterCountsRealFramesAndKeepsItsTextWhilePaused) {
    auto& s = start();
    s.set_show_fps(true);
    engine::Label* label = s.fps_label();
    ASSERT_NE(label, nullptr);
    auto* layer = dynamic_cast<engine::CanvasLayer*>(label->parent());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->name(), "FpsCounter");
    EXPECT_EQ(layer->layer(), SettingsManager::FPS_COUNTER_LAYER);
    EXPECT_EQ(label->mouse_filter(), engine::MouseFilter::Ignore);
    // Sixty steps of 1/60 s make one real second. Counting scaled time would spread them over
    // three seconds and show 20.
    tree.set_time_scale(3.0);
    for (int i = 0; i < 60; ++i) tree.step(1.0 / 60.0);
    EXPECT_EQ(label->text(), "60 FPS");
    engine::PauseHold hold = tree.hold_pause();
    // These steps last three seconds at 20 frames a second, so a counter still running would have
    // replaced the text.
    for (int i = 0; i < 60; ++i) tree.step(1.0 / 20.0);
    EXPECT_EQ(label->text(), "60 FPS");
    hold.release();
    s.set_show_fps(false);
    EXPECT_EQ(s.fps_label(), nullptr);
    EXPECT_EQ(saved()["show_fps"], false);
}

}  // namespace
