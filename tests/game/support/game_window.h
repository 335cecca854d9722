// The whole game in a real window for the screen tests (run under xvfb-run): the services
// on a temporary user folder, the input stages, and input sent the way a player's is,
// through the window's hands (SDL events read back as the game's own loop reads them).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/io/os_services.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/runtime_setup.h"
#include "game/services/services.h"
#include "support/temp_dir.h"
#include "support/window_fixture.h"
#include "tools/window_play/window_hands.h"

namespace test_support {

class GameWindowTest : public WindowFixture {
protected:
    // A hidden 1920 x 1080 window; shown: a shown window of 1280 x 720, which can change its
    // size and mode as the player's can.
    explicit GameWindowTest(bool shown = false) : WindowFixture(shown ? 0 : 1920, 1080), shown_(shown) {}

    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override;
    void TearDown() override;

    // Runs frames: SDL's queue is read, translated and handed to the tree before each step.
    void frames(int count = 1, double dt = FRAME) { hands_->frames(count, dt); }
    // A left press and release at a design-space point (the window is 1920 x 1080).
    void click(engine::Vec2 at) { hands_->click(at); }
    void move_pointer(engine::Vec2 to) { hands_->move_pointer(to); }
    void key(SDL_Keycode code) { hands_->key(code); }
    void type(std::string_view text) { hands_->type(text); }
    // The centre of a control on screen, in design space.
    static engine::Vec2 centre_of(const engine::Control& control) {
        return window_play::WindowHands::centre_of(control);
    }
    // Runs a frame, draws it and writes it; false when it could not. Other frames are not drawn.
    bool screenshot(const std::filesystem::path& path) { return hands_->screenshot(path); }

    game::Services& services() { return *services_; }
    engine::Node* screen() const { return tree.current_scene(); }
    // Runs frames until the current screen is a T, at most max_frames; null when it never was.
    template <class T>
    T* wait_for_screen(int max_frames = 120) {
        T* found = dynamic_cast<T*>(screen());
        for (int i = 0; i < max_frames && !found; ++i) {
            frames(1);
            found = dynamic_cast<T*>(screen());
        }
        return found;
    }

    TempDir user;
    // Before the tree, so that it outlives the players still in the tree when the test ends.
    engine::AudioServer audio{game::bus_layout()};
    engine::SceneTree tree;
    engine::Gui* gui = nullptr;

private:
    std::unique_ptr<engine::SystemOsServices> os_;
    std::unique_ptr<game::Services> services_;
    engine::FontTextMeasure fonts_;
    std::unique_ptr<window_play::WindowHands> hands_;
    bool shown_ = false;
};

}  // namespace test_support
