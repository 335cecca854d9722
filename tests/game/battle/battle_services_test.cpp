// The game's form of the driver's services: favours come from the campfire's table, and a
// battle without the services (a benchmark, a tool) gets answers that change nothing.
#include "game/battle/battle_services.h"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "game/services/level_manager.h"
#include "game/services/services.h"
#include "game/services/shop_manager.h"
#include "support/temp_dir.h"

using game::BattleServices;

// The tree has no services in it, and the favours are still found, so the lookup does not depend
// on them. The two favours differ in their instant lives, 1 and 0, which shows that the value is
// read for each one and not fixed.
TEST(BattleServicesTest, FavoursComeFromTheCampfireTableWithTheirInstantLives) {
    engine::SceneTree tree;
    auto services = game::tree_battle_services(tree.root());
    const auto draught = services->favour_by_id("apothecarys_draught");
    ASSERT_TRUE(draught);
    EXPECT_EQ(draught->guest, "merrik_sporeveil");
    EXPECT_EQ(draught->instant_lives, 1);
    EXPECT_EQ(draught->boon.id, "apothecarys_draught");
    const auto bell = services->favour_by_id("the_last_bell");
    ASSERT_TRUE(bell);
    EXPECT_EQ(bell->instant_lives, 0);
    EXPECT_FALSE(services->favour_by_id("no_such_favour"));
    EXPECT_EQ(services->favour_rest_battles(), 3);
}

// Each answer is the one that makes a battle carry on without progress: nothing to use up, no
// salvage to add to the gold, an empty run. The settings view is the exception, as it must exist
// even here.
TEST(BattleServicesTest, WithoutTheServicesNothingIsOwnedBriefedOrWritten) {
    engine::SceneTree tree;
    auto services = game::tree_battle_services(tree.root());
    EXPECT_FALSE(services->is_owned("nuclear_bomb"));
    EXPECT_FALSE(services->consume("nuclear_bomb"));
    EXPECT_TRUE(services->has_seen_stage_tutorial(1)) << "no progress, no briefing";
    EXPECT_EQ(services->get_stage_salvage(1), 0);
    EXPECT_TRUE(services->begin_run(false).empty());
    EXPECT_EQ(services->difficulty(), "normal");
    EXPECT_NE(services->ui_settings(), nullptr);
}

TEST(BattleServicesTest, TheCallsReachTheServicesOfTheTree) {
    // Declared first and so destroyed last: the folder is still there while the services that keep
    // their user files in it are being destroyed.
    test_support::TempDir tmp;
    engine::SystemOsServices os{engine::CommandLine{}};
    engine::Content content;
    engine::SceneTree tree;
    game::Services all(tree, engine::UserDir(tmp.path()), game::Platform{os, content});
    auto services = game::tree_battle_services(tree.root());
    services->set_stage_salvage(4, 60);
    // Read back from the level manager as well as through the battle's services, to show that both
    // look at one store.
    EXPECT_EQ(all.levels().get_stage_salvage(4), 60);
    EXPECT_EQ(services->get_stage_salvage(4), 60);
    services->complete_level(1, 3);
    EXPECT_EQ(services->get_stars(1), 3);
    EXPECT_TRUE(services->is_level_completed(1));
    game::LeaderboardRun run = services->begin_run(false);
    EXPECT_FALSE(run.empty());
    // Both calls change the run passed to them. Each raises its own counter, so after one of each
    // the kills are 1 and not 2: counting a boss does not count a kill.
    services->count_boss(run);
    services->record_kill(run);
    EXPECT_EQ(run.bosses, 1);
    EXPECT_EQ(run.kills, 1);
    EXPECT_EQ(services->ui_settings(), services->ui_settings()) << "one settings view for the whole battle";
}
