// The abilities, the supplies drawer, the supply flash and the Nuclear Bomb in a packaged
// stage run by its real driver, the other widgets being the driver's stand-ins.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "game/battle/basic_enemy.h"
#include "game/battle_ui/aim_overlay.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/item_blast.h"
#include "game/battle_ui/nuclear_blast.h"
#include "game/battle_ui/player_abilities.h"
#include "game/kit/hud_scale.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_fixture.h"
#include "support/temp_dir.h"

using battle_test::RecordingServices;
using battle_test::Stage;

namespace {

namespace ui = game::battle_ui;

// Runs a whole stage and works its ability and supply widgets by direct calls and signals instead
// of pointer events, then checks what reached the battle. Each test calls start for a stage
// stocked with one dynamite and one nuclear bomb, starts a wave, and uses a widget. The supply
// tests read what is left from the recording services' stock, not from the shop the widgets are
// given.
struct AbilityWidgetsInBattle : ::testing::Test {
    std::unique_ptr<Stage> start(int number = 1) {
        return std::make_unique<Stage>(number, [this](game::StageScreen& level, RecordingServices& s) {
            s.stock["dynamite"] = 1;
            s.stock["nuclear_bomb"] = 1;
            level.widgets.shop = &shop;
        });
    }

    test_support::TempDir temp;
    engine::UserDir dir{temp.path()};
    game::ProfileManager profiles{dir};
    engine::SceneTree shop_tree;
    // Owned by shop_tree, which is separate from the stage's tree and must be declared first. Each
    // test's stage is a local, so it is gone before the shop it points at.
    game::ShopManager& shop = shop_tree.root().add_child<game::ShopManager>(profiles, dir, game::ShopFeatures{});
};

TEST_F(AbilityWidgetsInBattle, AnAreaBombDroppedOnAnEnemyHitsItAndFlashes) {
    auto stage = start();
    auto* drawer = stage->level->find<ui::BattleItems>("BattleItems");
    ASSERT_NE(drawer, nullptr);
    stage->level->battle().start_wave_now();
    ASSERT_TRUE(stage->run_until([&] { return !stage->level->battle().enemies().empty(); }));
    auto* enemy = static_cast<game::BasicEnemy*>(stage->level->battle().enemies().front());
    // Enough health to survive the bomb, which makes the damage measurable: 1000 less 250 leaves
    // the 750 expected below.
    enemy->max_health = enemy->current_health = 1000.0;
    drawer->choose("dynamite");
    ASSERT_TRUE(drawer->targeting());
    const engine::Vec2 seen =
        game::screen_transform(static_cast<engine::Node2D&>(*stage->level)).xform(enemy->position());
    // drop takes a point in the overlay's own coordinates, so the enemy's place goes from the
    // level to the screen and then into the scaled overlay.
    drawer->drop(game::HudScale::to_local_point(*drawer->target_overlay(), seen));
    EXPECT_EQ(stage->services->stock["dynamite"], 0);
    EXPECT_NEAR(enemy->current_health, 750.0, 1e-6);
    EXPECT_NE(stage->level->find_first<ui::ItemBlast>(), nullptr);
}

TEST_F(AbilityWidgetsInBattle, LastStandSparesTheLivesOfItsBlocks) {
    auto stage = start();
    auto* abilities = dynamic_cast<ui::PlayerAbilities*>(stage->level->player_abilities());
    ASSERT_NE(abilities, nullptr);
    abilities->loadout = {"last_stand"};
    abilities->ranks["last_stand"] = 1;
    stage->level->battle().start_wave_now();
    stage->run(1.0 / 60);
    abilities->select_ability("last_stand");
    // Read once the shield is up, as the base for both escapes: with 20 lives the first leaves 20
    // and the second 19.
    const int lives = stage->level->battle().state().lives;
    stage->level->battle().escape();
    EXPECT_EQ(stage->level->battle().state().lives, lives) << "the block spares the life";
    stage->level->battle().escape();
    EXPECT_EQ(stage->level->battle().state().lives, lives - 1) << "one block at rank 1";
}

TEST_F(AbilityWidgetsInBattle, TheNuclearBombIsAskedForThenWinsTheStage) {
    auto stage = start();
    auto* drawer = stage->level->find<ui::BattleItems>("BattleItems");
    ASSERT_NE(drawer, nullptr);
    stage->level->battle().start_wave_now();
    ASSERT_TRUE(stage->run_until([&] { return !stage->level->battle().enemies().empty(); }));
    drawer->choose("nuclear_bomb");
    ASSERT_TRUE(drawer->confirm_bomb()->visible());
    EXPECT_FALSE(stage->level->nuclear_pending()) << "the battle goes on beneath the question";
    // Emits the button's signal directly, so neither the pointer nor the wait for a newly shown
    // control plays a part.
    drawer->confirm_bomb()->use_button()->pressed.emit();
    ASSERT_TRUE(stage->level->nuclear_pending());
    auto* blast = stage->level->find_first<ui::NuclearBlast>();
    ASSERT_NE(blast, nullptr);
    ASSERT_NE(blast->interface_layer, nullptr);
    stage->run(1.0 / 60);
    EXPECT_FALSE(blast->interface_layer->visible());
    EXPECT_TRUE(drawer->button("dynamite")->disabled()) << "every supply stands down while the bomb falls";
    // 185 frames, a little over three seconds, after which the enemies must have been dealt with.
    stage->run(1.0 / 60, 60 * 3 + 5);
    // A beaten enemy may still be listed while it waits to be deleted, so either state passes. The
    // empty test comes first because front needs an element.
    EXPECT_TRUE(stage->level->battle().enemies().empty() ||
                stage->level->battle().enemies().front()->is_queued_for_deletion());
    // 310 frames more bring the total to 496, about 8.3 seconds, by which time the stage must be
    // over and won.
    stage->run(1.0 / 60, 60 * 5 + 10);
    EXPECT_TRUE(stage->level->level_over());
    EXPECT_TRUE(stage->services->completed) << "the stage is won";
    EXPECT_EQ(stage->services->stock["nuclear_bomb"], 0);
}

}  // namespace
