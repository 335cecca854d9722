#include "game/front/video_settings.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/render/recording_canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/option_button.h"
#include "engine/ui/range.h"
#include "game/app/app_runner.h"
#include "game/kit/side_screen.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

// A window on a desk of monitors, recording what it was asked to do.
class FakeVideo : public VideoBackend {
public:
    int monitor_count() const override { return static_cast<int>(areas.size()); }
    int current_monitor() const override { return monitor; }
    // An index outside the list throws from at(), which fails the test instead of handing back a
    // made-up area.
    PixelRect usable_area(int m) const override { return areas.at(static_cast<std::size_t>(m)); }
    // The whole monitors, task bars included; the usable areas when not given.
    PixelRect full_area(int m) const override { return (full.empty() ? areas : full).at(static_cast<std::size_t>(m)); }
    int primary_monitor() const override { return primary; }
    PixelSize window_size() const override { return {rect.w, rect.h}; }
    void set_windowed() override { mode = "windowed"; }
    // Only the index is recorded; the window's rectangle stays as it was until set_window_rect is
    // called.
    void move_to_monitor(int m) override { monitor = m; }
    // Both kinds of full screen arrive through this one call, and the flag alone tells them apart
    // in mode.
    void set_fullscreen(bool exclusive) override { mode = exclusive ? "fullscreen" : "borderless"; }
    void set_window_rect(const PixelRect& r) override { rect = r; }
    void set_min_size(PixelSize) override {}
    void set_vsync(VsyncMode m) override { vsync = m; }
    void set_max_fps(int fps) override { max_fps = fps; }
    void set_mouse_confined(bool c) override { confined = c; }

    // The second monitor begins at x = 1920, where the first ends, as on one shared desktop.
    std::vector<PixelRect> areas = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}};
    std::vector<PixelRect> full;
    int primary = 0;
    int monitor = 0;
    std::string mode = "windowed";
    PixelRect rect = {100, 100, 1280, 720};
    VsyncMode vsync = VsyncMode::Off;
    // Starts at -1, which is none of the caps tested here, so a later 144 must have come from a
    // call.
    int max_fps = -1;
    bool confined = false;
};

class VideoSettingsTest : public ::testing::Test {
public:
    VideoSettings& open(std::vector<PixelRect> areas = {{0, 0, 1920, 1080}, {1920, 0, 2560, 1440}},
                        nlohmann::json stored = nlohmann::json::object()) {
        video.areas = std::move(areas);
        // Written only when there is something to store; otherwise no settings file is made and
        // the manager starts from its defaults.
        if (!stored.empty()) store_settings(stored);
        SettingsWiring w;
        w.features.pc = true;
        w.has_display = true;
        w.video = &video;
        // The tree owns the manager; settings is a borrowed pointer that is good for as long as
        // the tree keeps it.
        settings = &tree.root().add_child<SettingsManager>(dir, std::move(w));
        tree.step(1.0 / 60.0);
        auto& panel = dynamic_cast<VideoSettings&>(
            tree.set_current_scene(std::make_unique<VideoSettings>(ScreenContext{.settings = settings})));
        tree.step(1.0 / 60.0);
        return panel;
    }
    void store_settings(const nlohmann::json& stored) { dir.write_atomic(SettingsManager::SAVE_PATH, stored.dump()); }
    std::vector<std::string> items(const engine::OptionButton& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.item_count(); ++i) out.push_back(list.item_text(i));
        return out;
    }
    std::string chosen(const engine::OptionButton& list) {
        // A list without a selection has a negative index, which item_text must not be given; the
        // marker keeps that case apart from any item's text.
        return list.selected() < 0 ? std::string("(none)") : list.item_text(list.selected());
    }

    test_support::TempDir tmp;
    engine::UserDir dir{tmp.path()};
    engine::SceneTree tree;
    FakeVideo video;
    SettingsManager* settings = nullptr;
};

TEST_F(VideoSettingsTest, EveryRowActsOnTheWindowAndShowsWhatItHolds) {
    VideoSettings& panel = open();
    EXPECT_EQ(items(panel.window_mode_list()),
              (std::vector<std::string>{"Windowed", "Borderless Fullscreen", "Fullscreen"}));
    ASSERT_NE(panel.monitor_list(), nullptr);
    EXPECT_EQ(items(*panel.monitor_list()),
              (std::vector<std::string>{"1  ·  1920 x 1080 (main)", "2  ·  2560 x 1440"}));
    EXPECT_EQ(items(panel.fps_list()).back(), "Unlimited");
    EXPECT_EQ(chosen(panel.fps_list()), "Unlimited");
    EXPECT_EQ(panel.brightness_value().text(), "100%");
    EXPECT_EQ(panel.hud_value().text(), "100%");

    // Emitting the signal stands for a player's pick but does not select the item by itself. The
    // list shows Adaptive afterwards only because the panel takes its selection back from the
    // setting.
    panel.vsync_list().item_selected.emit(2);
    EXPECT_EQ(video.vsync, VsyncMode::Adaptive);
    EXPECT_EQ(chosen(panel.vsync_list()), "Adaptive");
    panel.fps_list().item_selected.emit(4);
    EXPECT_EQ(video.max_fps, 144);
    // Moving the slider has to reach the setting and the label together: 1.25 is stored as it is
    // and shown as 125%.
    panel.brightness_slider().set_value(1.25);
    EXPECT_DOUBLE_EQ(settings->brightness, 1.25);
    EXPECT_EQ(panel.brightness_value().text(), "125%");
    panel.hud_slider().set_value(0.75);
    EXPECT_DOUBLE_EQ(settings->hud_scale, 0.75);
    EXPECT_EQ(panel.hud_value().text(), "75%");
    panel.mouse_lock().set_pressed(true);
    EXPECT_TRUE(video.confined);
    panel.fps_counter().set_pressed(true);
    EXPECT_TRUE(settings->show_fps);

    panel.monitor_list()->item_selected.emit(1);
    EXPECT_EQ(video.monitor, 1);
    EXPECT_EQ(chosen(*panel.monitor_list()), "2  ·  2560 x 1440");
    // The resolution list is rebuilt on a change of monitor: 2560 x 1440 would not fit the 1920 x
    // 1080 one.
    EXPECT_EQ(items(panel.resolution_list()).back(), "2560 x 1440") << "the sizes that fit the new monitor";

    panel.window_mode_list().item_selected.emit(1);
    EXPECT_EQ(video.mode, "borderless");
    // In full screen the list shrinks to the monitor's own size and is disabled, and the note
    // explains why. Going back to windowed has to undo this.
    EXPECT_EQ(items(panel.resolution_list()), std::vector<std::string>{"2560 x 1440"});
    EXPECT_TRUE(panel.resolution_list().disabled());
    EXPECT_EQ(panel.resolution_note().text(),
              "Fullscreen uses your monitor's resolution. Pick Windowed to choose a size.");

    // A change made elsewhere (the F11 switch) shows at once.
    settings->set_window_mode("windowed");
    EXPECT_EQ(chosen(panel.window_mode_list()), "Windowed");
    EXPECT_FALSE(panel.resolution_list().disabled());
}

TEST_F(VideoSettingsTest, MonitorsShowTheirWholeSizeTaskBarsIncludedAndTheSystemsPrimaryIsMain) {
    // A task bar takes 40 px off the first monitor, and the system's primary is the second.
    video.full = {{0, 0, 1920, 1080}, {-2560, 0, 2560, 1440}};
    video.primary = 1;
    // These are the usable areas, 40 px shorter than the whole monitors set above. The second lies
    // at a negative x, left of the first, and is the primary one, so the main mark can follow
    // neither list order nor position.
    VideoSettings& panel = open({{0, 0, 1920, 1040}, {-2560, 0, 2560, 1400}});
    ASSERT_NE(panel.monitor_list(), nullptr);
    EXPECT_EQ(items(*panel.monitor_list()),
              (std::vector<std::string>{"1  ·  1920 x 1080", "2  ·  2560 x 1440 (main)"}));
    // The window is still on the first monitor. Its full height of 1080 exceeds the usable 1040,
    // yet that size has to be offered.
    EXPECT_EQ(items(panel.resolution_list()).back(), "1920 x 1080")
        << "the monitor's own size is among the windowed choices";

    panel.window_mode_list().item_selected.emit(2);
    EXPECT_EQ(items(panel.resolution_list()), std::vector<std::string>{"1920 x 1080"})
        << "full screen reads the monitor's own size, not the area beside the task bar";
}

TEST_F(VideoSettingsTest, TheResolutionListHoldsTheStoredSizeAndSaysWhenTheWindowIsTrimmed) {
    // The stored window is larger than the only monitor, and 75 is a frame cap the list does not
    // carry. Both have to survive loading and be shown honestly.
    VideoSettings& panel = open({{0, 0, 1920, 1080}}, {{"window_size", {2560, 1440}}, {"max_fps", 75}});
    EXPECT_EQ(panel.monitor_list(), nullptr) << "one monitor, no Monitor row";
    const auto sizes = items(panel.resolution_list());
    // By area 2560 x 1440 is 3,686,400 pixels against 2,073,600 for 1920 x 1080, so the stored
    // size comes last.
    EXPECT_EQ(sizes.back(), "2560 x 1440") << "sorted in by area after the sizes that fit";
    EXPECT_EQ(sizes.front(), "1280 x 720");
    EXPECT_EQ(chosen(panel.resolution_list()), "2560 x 1440");
    // The expected text is built from the rectangle the window was really given, so the note must
    // agree with the window, whatever size the trimming arrives at.
    EXPECT_EQ(panel.resolution_note().text(), "Trimmed to " + std::to_string(video.rect.w) + " x " +
                                                  std::to_string(video.rect.h) + " to fit this monitor.");
    EXPECT_TRUE(panel.resolution_note().visible());
    EXPECT_EQ(chosen(panel.fps_list()), "(none)") << "a stored cap no item carries selects nothing, not 30 FPS";

    // The first item, 1280 x 720, fits the monitor, so the window takes it untrimmed and the note
    // has nothing left to say.
    panel.resolution_list().item_selected.emit(0);
    EXPECT_EQ(settings->window_size, (PixelSize{1280, 720}));
    EXPECT_EQ(video.rect.w, 1280);
    EXPECT_FALSE(panel.resolution_note().visible());
}

TEST_F(VideoSettingsTest, ListsCutAnOverrunningChoiceWithAnEllipsisAndCentreIt) {
    VideoSettings& panel = open();
    engine::OptionButton& mode = panel.window_mode_list();
    mode.select(1);
    EXPECT_EQ(mode.drawn_text(), "Borderless Fullscreen") << "whole in 520 px";
    EXPECT_LE(mode.combined_minimum_size().x, 520.0) << "not widened past its set width";
    // The minimum goes before the size is cut, since a minimum of 520 px would stand against a
    // width of 200. Both are put back together below.
    mode.set_custom_minimum_size({});
    mode.set_size({200, 64});
    EXPECT_TRUE(mode.drawn_text().ends_with("…")) << mode.drawn_text();
    mode.set_custom_minimum_size({520, 64});
    mode.set_size({520, 64});
    engine::RecordingCanvas canvas;
    mode.draw(canvas);
    // Guards the loop: if no text were recorded, the position checks would never run and the test
    // would pass without having looked at anything.
    bool drawn = false;
    for (const auto& r : canvas.records()) {
        if (r.command.kind != engine::DrawKind::Text) continue;
        drawn = true;
        // Centred in the room left of the arrow, so a little left of the box's centre.
        EXPECT_LT(r.command.bounds.position.x, 260.0 - r.command.bounds.size.x / 2);
        // For a text 280 px wide, exact centring in the 520 px box would start it at 260 - 140 =
        // 120. It has to start left of that, but beyond 100, which a left-aligned text would not
        // reach.
        EXPECT_GT(r.command.bounds.position.x, 100.0);
    }
    EXPECT_TRUE(drawn);
}

TEST_F(VideoSettingsTest, BackAndEscCloseItBesideTheSettings) {
    // The pushed key and mouse events are to travel the same route as in the game, so the input
    // stages are in place before any panel opens.
    add_input_stages(tree, {1920, 1080});
    VideoSettings& shown = open();
    auto& opener = dynamic_cast<engine::Control&>(shown);
    for (const bool esc : {false, true}) {
        auto panel = std::make_unique<VideoSettings>(ScreenContext{.settings = settings});
        // The reference is taken before the pointer is moved away; from then on the side screen
        // owns the panel, and beside may be used only while that lives.
        VideoSettings& beside = *panel;
        SideScreen* side = open_side_screen(std::move(panel), opener);
        ASSERT_NE(side, nullptr);
        int closed = 0;
        side->closed.connect([&] { ++closed; });
        tree.step(1.0 / 60.0);
        EXPECT_EQ(beside.presentation(), Presentation::Side);
        // Pressed as a player presses them: the key, or a click on the button.
        if (esc) {
            tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_ESCAPE, true, engine::KeyModifiers{}));
            tree.push_input(std::make_unique<engine::KeyEvent>(SDLK_ESCAPE, false, engine::KeyModifiers{}));
        } else {
            const engine::Vec2 at = beside.back_button().global_rect().center();
            // The pointer is moved onto the button first, so that the press lands on a button
            // already under it.
            tree.push_input(std::make_unique<engine::MouseMotionEvent>(at, engine::Vec2{1, 0}));
            tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, true, at));
            tree.push_input(std::make_unique<engine::MouseButtonEvent>(engine::MouseButton::Left, false, at));
        }
        tree.step(1.0 / 60.0);
        // Exactly one, so a close that is announced twice fails as surely as one that never comes.
        EXPECT_EQ(closed, 1) << (esc ? "Esc" : "BACK");
        // Another frame passes before the next round opens its own panel over the same opener.
        tree.step(1.0 / 60.0);
    }
}

}  // namespace
