// The descent's run layers in a window (run under xvfb-run): a descent under the first tide,
// towers built with the mouse, wave 6 started with Space so that the first mutation rolls, the
// banner over the battle with creatures on both arms, the boon and mutation chips at the head of
// the status bar and the tide's line on the nameplate. A click on the boon chip opens the ledger
// over the paused battle and Esc closes it; the offer after wave 8 closes on its Continue button.
// Set GLOAMRIDE_RIFT_LAYERS_SCREENSHOT_OUT to keep the picture (docs/rift_run_layers.png).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/kit/hud_scale.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/mutation_banner.h"
#include "game/maelstrom/rift_boon_ledger.h"
#include "game/maelstrom/rift_boon_picker.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/screen_switcher.h"
#include "game/support/game_window.h"

using namespace game;

namespace {

class RiftRunLayersWindowTest : public test_support::GameWindowTest {};

TEST_F(RiftRunLayersWindowTest, ABattleWithBothChipsTheTideLineAndTheBannerAndItsLedgerAndOffer) {
    services().tides().set_forced(1);
    // The descent's first-time tips would take the pointer and the focus; they have their own test.
    services().tutorials().seen[std::string(TutorialManager::ALL)] = true;
    ASSERT_TRUE(services().screens().change_to_scene(RIFT_SCENE).accepted());
    RiftScreen* level = wait_for_screen<RiftScreen>();
    ASSERT_NE(level, nullptr);
    frames(2);
    // The first mutation comes with wave 6: the descent is set five waves deep, towers stand on
    // four plots and Space starts the wave while the nameplate still shows.
    const auto plots = level->plots();
    for (int index : {0, 3, 6, 9}) {
        level->on_plot_clicked(*plots[static_cast<std::size_t>(index)].plot);
        level->on_tower_option_pressed(index % 2 == 0 ? 0 : 2);
    }
    ASSERT_EQ(level->battle().tower_plots().size(), 4u);
    level->battle().edit_state().wave_index = 5;
    key(SDLK_SPACE);
    frames(2);
    ASSERT_TRUE(level->battle().state().wave_in_progress);
    EXPECT_EQ(level->battle().state().wave_index, 6);
    frames(110);  // the nameplate has landed, the banner has grown, creatures walk both arms

    engine::Control* bar = level->hud_layer()->get_node_as<engine::Control>("Hud");
    ASSERT_NE(bar, nullptr);
    engine::PanelContainer& boons = *level->boon_chip();
    engine::PanelContainer& mutations = *level->mutation_chip();
    EXPECT_EQ(boons.index_in_parent(), 0);
    EXPECT_EQ(mutations.index_in_parent(), 1);
    ASSERT_TRUE(mutations.is_visible_in_tree());
    EXPECT_EQ(mutations.get_node_as<engine::Label>("Readout/Caption")->text(), "MUTATION  \u00b7  5 WAVES LEFT");
    ASSERT_TRUE(level->mutation_banner()->band().is_visible_in_tree());
    ASSERT_NE(level->tide_label(), nullptr);
    EXPECT_TRUE(level->tide_label()->is_visible_in_tree());
    EXPECT_EQ(level->tide_label()->text(), "TIDE I  \u00b7  THE TIDE OF ASH");

    const char* keep = std::getenv("GLOAMRIDE_RIFT_LAYERS_SCREENSHOT_OUT");
    ASSERT_TRUE(screenshot(keep ? std::filesystem::path(keep)
                                : std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "rift_run_layers.png"));

    // The boon chip brightens under the pointer and opens the ledger over the paused battle.
    move_pointer(centre_of(boons));
    frames(3);
    EXPECT_GT(boons.modulate().r, 1.0);
    click(centre_of(boons));
    frames(3);
    ASSERT_NE(level->boon_ledger(), nullptr);
    EXPECT_TRUE(tree.paused());
    key(SDLK_ESCAPE);
    frames(3);
    EXPECT_EQ(level->boon_ledger(), nullptr);
    EXPECT_FALSE(tree.paused());

    // A tower built with the mouse takes the all-towers AUTO.
    level->rift().auto_overcharge_all = true;
    level->battle().add_gold(100);
    auto* plot = dynamic_cast<TowerPlot*>(plots[1].plot);
    ASSERT_NE(plot, nullptr);
    click(HudScale::to_screen_point(*plot, {}));
    frames(30);  // the ring has opened
    ASSERT_TRUE(level->tower_menu_visible());
    click(centre_of(*level->tower_menu()->card(0)));
    frames(5);
    ASSERT_EQ(level->battle().tower_plots().size(), 5u);
    EXPECT_TRUE(level->battle().tower_plots().back().first->auto_overcharge);

    // The tower card's AUTO pip, pressed with the mouse, turns AUTO on for that tower alone.
    level->rift().auto_overcharge_all = false;
    for (const auto& [tower, on] : level->battle().tower_plots()) tower->auto_overcharge = false;
    BasicTower* tower = level->battle().tower_plots().front().first;
    click(HudScale::to_screen_point(*tower, {}));
    frames(30);
    battle_ui::TowerStatsPanel* card = level->tower_stats_panel();
    ASSERT_TRUE(card && card->visible());
    ASSERT_EQ(card->tower(), tower);
    click(card->global_position() + card->button_rects().auto_pip.center() * card->scale().x);
    frames(3);
    EXPECT_TRUE(tower->auto_overcharge);
    EXPECT_FALSE(level->rift().auto_overcharge_all) << "the other towers have no AUTO";
    EXPECT_EQ(level->battle().tower_plots()[1].first->auto_overcharge, false);

    // The offer after wave 8 pauses the battle and closes on its button.
    level->battle().edit_state().wave_index = 8;
    level->rift().waves_survived = 8;
    level->rift().boon_offer_due = true;
    level->offer_boons();
    frames(3);
    RiftBoonPicker* picker = level->boon_picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(tree.paused());
    frames(20);  // the card has faded in
    ASSERT_NE(picker->continue_button(), nullptr);
    click(centre_of(*picker->continue_button()));
    frames(3);
    EXPECT_EQ(level->boon_picker(), nullptr);
    EXPECT_FALSE(level->rift().boon_offer_due);
    EXPECT_FALSE(tree.paused());
}

}  // namespace
