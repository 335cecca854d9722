// Start-up and the main loop of the game program, kept out of main.cpp so tests can drive it.
#pragma once

#include "engine/core/math.h"
#include "engine/render/view_fit.h"

namespace engine {
class Gui;
class InputEvent;
class SceneTree;
class Window;
}  // namespace engine

namespace game {

// How the 1920 x 1080 design space fits the window: scaled to the window and centred, with even
// bars on the long side where the window's shape differs. The camp map and the battle are
// drawn for exactly that space, so showing more of one side would leave a band beside them.
inline constexpr engine::FitMode WINDOW_FIT = engine::FitMode::Letterbox;

// Parses the command line, builds the services and runs until the game quits; returns the exit code.
int run_app(int argc, char** argv);

// Puts the input router and the interface under the tree's root, so that every event pushed
// into the tree reaches the controls first; the interface lays screens out in viewport and
// wears the game's theme.
engine::Gui& add_input_stages(engine::SceneTree& tree, engine::Vec2 viewport);

// Fits the interface to the window as it really is this frame (its size read again, not the
// size last asked for): the Gui's viewport becomes the design-space area that shows, and the
// transform from window points to design space is returned.
engine::Transform2D fit_interface_to_window(const engine::Window& window, engine::Gui* gui);

// Carries a pointer event's window pixels into the design space the screens are laid out
// in (window_to_design: the inverse of the window's fit). Other events stay as they are.
void map_pointer_to_design(engine::InputEvent& ev, const engine::Transform2D& window_to_design);

}  // namespace game
