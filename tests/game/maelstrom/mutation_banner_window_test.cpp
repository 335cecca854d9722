// The mutation banner and the HUD chips over a real battle, in a window (run under xvfb-run):
// stage 2 opened from the camp map with a campfire favour carried, a mutation set announced
// over it and its chip at the head of the status bar. The pointer finds the favour's tooltip on
// its chip and nothing on the mutation chip, and a click through the banner still opens a
// plot's build menu. Set GLOAMRIDE_MUTATION_BANNER_SCREENSHOT_OUT to keep the picture
// (docs/mutation_banner.png is made this way).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/tower_plot.h"
#include "game/camp/home_base.h"
#include "game/kit/hud_scale.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/mutation_banner.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"

using namespace game;
namespace md = game::rift_mutation_data;

namespace {

class MutationBannerWindowTest : public test_support::GameWindowTest {};

TEST_F(MutationBannerWindowTest, TheBannerAndBothChipsOverABattleLetThePlayerThrough) {
    LevelManager& levels = services().levels();
    for (int stage : {1, 2}) levels.mark_stage_tutorial_seen(stage);
    levels.complete_level(1, 3);
    levels.carry_favour("apothecarys_draught");
    ASSERT_TRUE(services().screens().open("home_base").accepted());
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr);
    frames(30);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    click(centre_of(*map->stage_button(2)));
    StageScreen* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    frames(10);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    frames(200);  // the nameplate's intro has come and gone

    engine::Control* hud = level->hud_layer();
    auto* bar = hud->get_node_as<engine::Control>("Hud");
    ASSERT_NE(bar, nullptr);
    auto* favour = bar->get_node_as<engine::PanelContainer>("FavourChip");
    ASSERT_NE(favour, nullptr);
    ASSERT_TRUE(favour->is_visible_in_tree());

    const std::vector<md::Mutation> set{md::by_id("fog"), md::by_id("haste")};
    std::unique_ptr<engine::PanelContainer> made = make_chip();
    engine::PanelContainer& chip = *made;
    bar->add_child_node(std::move(made));
    bar->move_child(chip, 0);
    update_chip(&chip, set, 4);
    auto& banner = hud->add_child<MutationBanner>();
    banner.show_mutations(set);
    frames(40);  // faded in and grown

    EXPECT_EQ(chip.index_in_parent(), 0);
    EXPECT_EQ(favour->index_in_parent(), 1);
    EXPECT_EQ(chip.get_node_as<engine::Label>("Readout/Names")->text(), "FOG + HASTE");
    EXPECT_EQ(banner.title().text(), "FOG  +  HASTE");
    ASSERT_TRUE(banner.band().is_visible_in_tree());
    // Natural height, centred on the bar's line.
    const engine::Rect2 bar_rect = bar->global_rect(), chip_rect = chip.global_rect();
    EXPECT_EQ(chip_rect.size.y, chip.combined_minimum_size().y);
    EXPECT_NEAR(chip_rect.position.y + chip_rect.size.y / 2, bar_rect.position.y + bar_rect.size.y / 2, 1.0);

    const char* keep = std::getenv("GLOAMRIDE_MUTATION_BANNER_SCREENSHOT_OUT");
    ASSERT_TRUE(screenshot(keep ? std::filesystem::path(keep)
                                : std::filesystem::path(GLOAMRIDE_TEST_BINARY_DIR) / "shots" / "mutation_banner.png"));

    // The favour's chip takes the pointer for its tooltip; the mutation chip lets it through.
    move_pointer(centre_of(*favour));
    frames(45);
    ASSERT_TRUE(gui->tooltip_visible());
    EXPECT_EQ(gui->tooltip_text(), "One extra life on the next march.");
    move_pointer(centre_of(chip));
    frames(45);
    EXPECT_FALSE(gui->tooltip_visible()) << gui->tooltip_text();

    // A plot under the full-screen banner still takes its click.
    const auto plots = level->plots();
    ASSERT_FALSE(plots.empty());
    auto* plot = dynamic_cast<TowerPlot*>(plots.front().plot);
    ASSERT_NE(plot, nullptr);
    click(HudScale::to_screen_point(*plot, {}));
    frames(5);
    EXPECT_TRUE(level->tower_menu_visible()) << "the banner passed the click to the field";
    EXPECT_TRUE(banner.band().is_visible_in_tree()) << "and is still showing";
}

}  // namespace
