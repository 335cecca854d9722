// The battle interface's tests: the game's services on a temp folder, the input stages
// over a full-HD design space, stand-ins for the screens the cards lead to, and a fake
// campaign battle as the current screen.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/ui/gui.h"
#include "game/battle_ui/support/fake_battle_level.h"
#include "game/services/services.h"
#include "support/temp_dir.h"

namespace game {
class SettingsManager;
}

namespace test_support {

struct BattleUiFixture : ::testing::Test {
    // destinations: stand-ins for the camp map and the skills screen are registered.
    explicit BattleUiFixture(bool touch_screen = false, bool destinations = true);

    // Starts a new battle of the stage as the current screen (the old one goes); a Maelstrom
    // battle pays in Rift Shards and offers the Maelstrom's menu extras.
    FakeBattleLevel& start_battle(int stage, bool maelstrom = false);
    void step(int frames = 1);
    // Real input through the tree's router, then one frame.
    void key(std::int32_t keycode, engine::KeyModifiers mods = {}, bool echo = false);
    void click(engine::Vec2 at);
    void click(const engine::Control& control) { click(control.global_rect().center()); }
    // The control that has the keyboard focus, by name ("" when none).
    std::string focused() const;
    game::SettingsManager& settings() const;
    // The name of the current screen.
    std::string screen_name() const;

    TempDir temp;
    engine::SceneTree tree;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    std::unique_ptr<game::Services> services;
    engine::Gui* gui = nullptr;
    FakeBattleLevel* level = nullptr;
};

}  // namespace test_support
