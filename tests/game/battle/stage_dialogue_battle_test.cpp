// The briefing in a real battle: stage scenes opened through the services' screen switcher,
// with the widgets the game builds. The stage screen opens it
// on a first play, it holds the battle's pause, and the stage counts as seen.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/io/os_services.h"
#include "engine/render/texture_cache.h"
#include "game/app/app_runner.h"
#include "game/battle/stage_dialogue.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

class StageDialogueBattleTest : public ::testing::Test {
protected:
    // The tree is given addresses of content and pictures, and the services are built on the tree.
    // Members are destroyed in reverse order of declaration, so the services go first, then the
    // tree, then what the tree's context points to. Keep that order when adding a member.
    StageDialogueBattleTest() {
        tree.set_context({.content = &content, .textures = &pictures});
        services = std::make_unique<Services>(tree, engine::UserDir(tmp.path()), Platform{os, content});
        add_input_stages(tree, {1920, 1080});
    }

    // The screen switcher must accept the path, then two frames run before the current scene is
    // read, so the caller gets the opened battle and not the one it replaces. Node pointers from
    // an earlier call must not be used afterwards.
    engine::Node* open_stage(int stage) {
        EXPECT_TRUE(services->screens().change_to_scene("scenes/levels/stage_" + std::to_string(stage)).accepted());
        tree.step(FRAME);
        tree.step(FRAME);
        return tree.current_scene();
    }
    // Press and release are queued together and handled within a single frame.
    void key(std::int32_t code) {
        tree.push_input(std::make_unique<engine::KeyEvent>(code, true));
        tree.push_input(std::make_unique<engine::KeyEvent>(code, false));
        tree.step(FRAME);
    }

    test_support::TempDir tmp;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::TextureCache pictures{content};
    engine::SceneTree tree;
    std::unique_ptr<Services> services;
};

TEST_F(StageDialogueBattleTest, AFirstPlayOpensTheBriefingOverThePausedBattle) {
    engine::Node* battle = open_stage(1);
    ASSERT_NE(battle, nullptr);
    auto* briefing = battle->find<StageDialogue>("StageDialogue", false);
    ASSERT_NE(briefing, nullptr) << "the stage screen opened the briefing";
    // Closing the briefing destroys its node, so the raw pointer is good only until Esc. The
    // reference turns null instead, which lets the test ask whether the node is gone.
    engine::NodeRef<StageDialogue> ref(briefing);
    EXPECT_EQ(briefing->pages.size(), 3u);
    EXPECT_TRUE(briefing->owns_pause());
    EXPECT_TRUE(tree.paused());
    EXPECT_TRUE(services->levels().has_seen_stage_tutorial(1)) << "it took the pause, so the stage counts as seen";

    key(SDLK_ESCAPE);
    tree.step(FRAME);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(tree.paused()) << "Esc on the first page lets the battle run";
    EXPECT_TRUE(services->levels().has_seen_stage_tutorial(1));

    // The next play of the stage has no briefing.
    battle = open_stage(1);
    EXPECT_EQ(battle->find_node("StageDialogue", false), nullptr);
    EXPECT_FALSE(tree.paused());
}

TEST_F(StageDialogueBattleTest, StagesWithoutPagesOpenNothingAndRecordNothing) {
    for (int stage : {7, 12}) {
        engine::Node* battle = open_stage(stage);
        ASSERT_NE(battle, nullptr) << stage;
        EXPECT_EQ(battle->find_node("StageDialogue", false), nullptr) << stage;
        EXPECT_FALSE(tree.paused()) << stage;
        // The seen flag is tied to a briefing that took the pause, so a stage that had nothing to
        // show must not be marked.
        EXPECT_FALSE(services->levels().has_seen_stage_tutorial(stage)) << stage;
    }
}

TEST_F(StageDialogueBattleTest, LeavingTheBattleWhileTheBriefingShowsLeavesTheGameUnpaused) {
    // Stage 16 has a briefing and stage 7 has none, so a pause found after the switch could only
    // be left over from the first battle.
    open_stage(16);
    ASSERT_TRUE(tree.paused());
    EXPECT_TRUE(services->screens().change_to_scene("scenes/levels/stage_7").accepted());
    tree.step(FRAME);
    tree.step(FRAME);
    EXPECT_FALSE(tree.paused());
}

}  // namespace
