// A player's hands on the game in a real window: SDL events pushed into SDL's own queue and
// read back through the same translation and design-space mapping as the game's main loop,
// then the tree stepped. The screen tests and the campaign soak both play through it.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/sdl_input.h"
#include "engine/render/scene_renderer.h"

namespace engine {
class Control;
class Gui;
class SceneTree;
class Window;
}  // namespace engine

namespace window_play {

// Single SDL events as a player's hands make them, pushed into SDL's own queue; whoever reads
// the queue next gets them, as from the device.
void push_motion(engine::Vec2 at);
void push_button(engine::Vec2 at, bool down, Uint8 button = SDL_BUTTON_LEFT);
void push_key(SDL_Keycode code, bool down);
// Typed text, as the platform's text input hands it to a focused field.
void push_text(std::string_view text);

class WindowHands {
public:
    static constexpr double FRAME_SEC = 1.0 / 60.0;

    // Both must outlive the hands.
    WindowHands(engine::Window& window, engine::SceneTree& tree);

    // Runs frames: SDL's queue is read, translated and handed to the tree before each step.
    // With drawing on, each frame is drawn and presented as the game's loop does.
    void frames(int count = 1, double dt = FRAME_SEC);
    // A left press and release at a design-space point (the window is 1920 x 1080).
    void click(engine::Vec2 at);
    void move_pointer(engine::Vec2 to);
    void key(SDL_Keycode code);
    void type(std::string_view text);
    // The centre of a control on screen, in design space.
    static engine::Vec2 centre_of(const engine::Control& control);
    // Runs a frame, draws it and writes it; false when it could not.
    bool screenshot(const std::filesystem::path& path);

    // Off by default: under a software renderer drawing is most of a frame's cost, and a test
    // that only plays needs none until it takes a picture.
    void set_draw_every_frame(bool on) { draw_every_frame_ = on; }
    // The wall time of every frame run since the last call (input, step, drawing, present).
    std::vector<double> take_frame_times_ms();

private:
    void draw();
    // The tree's interface, whose viewport follows the window.
    engine::Gui* gui() const;

    engine::Window& window_;
    engine::SceneTree& tree_;
    engine::SdlInput input_;
    engine::SceneRenderer renderer_;
    bool draw_every_frame_ = false;
    std::vector<double> frame_times_ms_;
};

}  // namespace window_play
