// Interface tests' set-up: a Gui over a full-screen screen control that lets presses
// through, and the clicks and key taps a test sends it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/math.h"
#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"

namespace test_support {

// A left press and release at p; true when the press was taken.
bool click(engine::Gui& gui, engine::Vec2 p);
// A key pressed and released; true when the press was taken.
bool tap_key(engine::Gui& gui, SDL_Keycode k, bool shift = false);

// The tree, its Gui and the screen control, for a test that wants several side by side.
struct GuiStage {
    explicit GuiStage(engine::Vec2 viewport = {800, 600});

    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::Control& screen = tree.root().add_child<engine::Control>();
};

struct GuiFixture : ::testing::Test, GuiStage {
    explicit GuiFixture(engine::Vec2 viewport = {800, 600}) : GuiStage(viewport) {}

    bool click(engine::Vec2 p) { return test_support::click(gui, p); }
    bool key(SDL_Keycode k, bool shift = false) { return tap_key(gui, k, shift); }
};

}  // namespace test_support
