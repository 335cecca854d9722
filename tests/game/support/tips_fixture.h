// Game tests' set-up around the tips: a profile manager and a tutorial manager on a temp
// folder, tips asked for whatever the run, under a full-HD Gui.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/ui/gui.h"
#include "game/kit/tutorial_manager.h"
#include "game/kit/ui_settings.h"
#include "game/services/profile_manager.h"
#include "support/temp_dir.h"

namespace test_support {

struct TipsFixture : ::testing::Test {
    TipsFixture() {
        gui.set_viewport_size({1920, 1080});
        profiles.attach_store(game::ProfileManager::StoreSlot::Tutorial, tips);
        tips.force_enabled = true;
        tips.load_game();
    }

    TempDir temp;
    engine::UserDir user{temp.path()};
    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    game::MemoryUiSettings settings;
    game::ProfileManager& profiles = tree.root().add_child<game::ProfileManager>(user);
    game::TutorialManager& tips = tree.root().add_child<game::TutorialManager>(profiles, user, settings);
};

}  // namespace test_support
