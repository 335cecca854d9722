// The HUD tests' set-up: a tree with a Gui over a 1920 x 1080 view, a fake level as the
// current scene and a full-screen HUD layer under it that lets the pointer through.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "game/battle_ui/support/fake_level.h"

namespace hud_test {

struct HudFixture : ::testing::Test {
    HudFixture() {
        gui.set_viewport_size({1920, 1080});
        level = &dynamic_cast<FakeLevel&>(tree.set_current_scene(std::make_unique<FakeLevel>()));
        hud = &level->add_child<engine::Control>("HudLayer");
        hud->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        hud->set_mouse_filter(engine::MouseFilter::Ignore);
    }

    // Adds the widget to the HUD layer and runs one frame so that it has entered and settled.
    template <class T>
    T& add(std::unique_ptr<T> widget) {
        T& w = *widget;
        hud->add_child_node(std::move(widget));
        step();
        return w;
    }
    void step(double dt_sec = 1.0 / 60, int frames = 1) {
        for (int i = 0; i < frames; ++i) tree.step(dt_sec);
    }

    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    FakeLevel* level = nullptr;
    engine::Control* hud = nullptr;
};

}  // namespace hud_test
