// The developer menu in a real window, driven by keys and the pointer as a tester would:
// F1 opens it over the camp map, its Nav page jumps to the shop (whose back returns to the
// camp) and to stage 3, its God mode switch keeps the battle's lives up, its overlay
// switches draw the ranges and health over the field and show the statistics box, and Esc
// closes it without reaching the battle.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/scene_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/window.h"
#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/label.h"
#include "game/app/dev_menu_hooks.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle_ui/gold_purse.h"
#include "game/camp/home_base.h"
#include "game/devmenu/dev_battle.h"
#include "game/devmenu/dev_menu.h"
#include "game/devmenu/dev_menu_probe.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/shop_manager.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"
#include "support/temp_dir.h"

using namespace game;

namespace {

class DevMenuWindowTest : public test_support::GameWindowTest {
protected:
    void SetUp() override {
        GameWindowTest::SetUp();
        if (IsSkipped()) return;
        engine::BuildFeatures features;
        features.debug_build = true;
        menu = install_dev_menu(tree, services().screen_context(), features, &content_);
        // As the game's window hands it the canvas's count.
        if (menu) menu->set_draw_call_source([this] { return window_ ? window_->canvas().draw_calls() : 0; });
        if (menu) hook_dev_menu_pages(*menu);
        // The test's frames are not drawn: the screenshot's picture draws the frame first,
        // as the game's loop has drawn it by then.
        if (menu)
            menu->set_screen_capture([this] {
                engine::GlCanvas& canvas = window_->begin_frame(engine::Color::hex(0x000000));
                renderer_.draw(tree.root(), canvas);
                window_->end_frame();
                return window_->screenshot();
            });
        frames(1);
    }
    // The button captioned text in the grid that follows the section captioned section.
    engine::Button* button_after(std::string_view page, std::string_view section, std::string_view text) const {
        engine::VBoxContainer* column = menu->page(page);
        bool after = false;
        for (const auto& child : column->children()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child.get())) after = label->text() == section;
            if (!after || !dynamic_cast<engine::GridContainer*>(child.get())) continue;
            for (const auto& cell : child->children())
                if (auto* b = dynamic_cast<engine::Button*>(cell.get()); b && b->text() == text) return b;
        }
        return nullptr;
    }
    engine::Button* switch_on(std::string_view page, std::string_view caption) const {
        for (const auto& child : menu->page(page)->children())
            if (auto* b = dynamic_cast<engine::Button*>(child.get()); b && b->text() == caption) return b;
        return nullptr;
    }
    void press(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->is_visible_in_tree());
        click(centre_of(*b));
        frames(2);
    }
    void dismiss_tips() {
        while (services().tutorials().dismiss_active("got_it")) frames(2);
    }

    DevMenu* menu = nullptr;
    engine::SceneRenderer renderer_;
};

TEST_F(DevMenuWindowTest, ATesterJumpsAroundCheatsInABattleAndSeesTheOverlay) {
    ASSERT_NE(menu, nullptr);
    LevelManager& levels = services().levels();
    levels.mark_stage_tutorial_seen(3);
    ASSERT_TRUE(services().screens().open(screen_names::HOME_BASE).accepted());
    ASSERT_NE(wait_for_screen<HomeBase>(), nullptr);
    frames(20);
    dismiss_tips();

    key(SDLK_F1);
    frames(2);
    ASSERT_TRUE(menu->panel_visible());
    EXPECT_EQ(menu->shown_page(), "Nav");
    EXPECT_EQ(menu->kit().readout_of("scene")->text(), "Current scene: home_base");

    // Nav: Shop, and the shop's way back leads to the camp.
    press(button_after("Nav", "Screens", "Shop"));
    frames(4);
    EXPECT_EQ(services().screens().current_name(), "shop");
    EXPECT_TRUE(menu->panel_visible()) << "the panel stays open across the change";
    key(SDLK_ESCAPE);
    frames(1);
    EXPECT_FALSE(menu->panel_visible()) << "Esc closed the panel first";
    EXPECT_EQ(services().screens().current_name(), "shop") << "and nothing else";
    key(SDLK_ESCAPE);
    ASSERT_NE(wait_for_screen<HomeBase>(), nullptr) << "the shop's back returns to the camp";
    frames(10);
    dismiss_tips();

    // Nav: stage 3 from the scanned stages.
    key(SDLK_BACKQUOTE);
    frames(2);
    ASSERT_TRUE(menu->panel_visible());
    press(button_after("Nav", "Stages (scanned from scenes/levels)", "3"));
    auto* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->level_number(), 3);
    frames(10);
    dismiss_tips();
    EXPECT_EQ(menu->hooked_level(), level);

    // Level: the cheats.
    press(menu->tab("Level"));
    EXPECT_EQ(menu->shown_page(), "Level");
    frames(16);
    EXPECT_TRUE(menu->kit().readout_of("level")->text().starts_with("stage_3 · level 3 · wave "))
        << menu->kit().readout_of("level")->text();
    press(switch_on("Level", "God mode"));
    press(switch_on("Level", "Infinite gold"));
    EXPECT_TRUE(menu->god_mode);
    EXPECT_TRUE(menu->infinite_gold);
    Battle& battle = level->battle();
    battle.escape();
    EXPECT_LT(battle.state().lives, battle.state().starting_lives);
    frames(1);
    EXPECT_EQ(battle.state().lives, battle.state().starting_lives) << "god mode gave the life back";
    EXPECT_EQ(battle.gold(), DevMenu::PURSE_TOP);

    // Towers and walkers for the overlay to show.
    const auto plots = level->plots();
    ASSERT_GE(plots.size(), 3u);
    level->on_plot_clicked(*plots[1].plot);
    level->on_tower_option_pressed(0);
    level->on_plot_clicked(*plots[2].plot);
    level->on_tower_option_pressed(2);
    frames(2);
    ASSERT_EQ(dev_battle::towers(level).size(), 2u);
    // The first wave walks in.
    level->on_start_wave_button_pressed();
    frames(150);
    ASSERT_FALSE(dev_battle::enemies(level).empty());

    // Debug: the overlay's layers and the statistics box.
    press(menu->tab("Debug"));
    press(switch_on("Debug", "Tower ranges"));
    press(switch_on("Debug", "Enemy HP / progress"));
    press(switch_on("Debug", "Stats HUD"));
    ASSERT_NE(menu->overlay(), nullptr);
    EXPECT_EQ(menu->overlay()->parent(), level);
    ASSERT_TRUE(menu->stats_box()->is_visible_in_tree());
    frames(40);
    EXPECT_TRUE(menu->stats_label()->text().starts_with("FPS ")) << menu->stats_label()->text();
    EXPECT_NE(menu->stats_label()->text().find("towers 2"), std::string::npos) << menu->stats_label()->text();

    press(menu->tab("Nav"));
    frames(20);
    // The picture is kept in the folder GLOAMRIDE_DEVMENU_PICTURES_DIR names (docs/ for
    // docs/devmenu_nav.png); a plain run only checks that it can be taken.
    test_support::TempDir out;
    ASSERT_TRUE(screenshot(out.path() / "devmenu_nav.png"));
    if (const char* dir = std::getenv("GLOAMRIDE_DEVMENU_PICTURES_DIR")) {
        ASSERT_TRUE(screenshot(std::filesystem::path(dir) / "devmenu_nav.png"));
    }

    // Esc closes the panel and does not open the battle's pause menu.
    key(SDLK_ESCAPE);
    frames(2);
    EXPECT_FALSE(menu->panel_visible());
    EXPECT_FALSE(tree.paused()) << "the battle did not hear the Esc";
    EXPECT_NE(menu->overlay(), nullptr) << "the overlay stays while its layers are on";
    EXPECT_TRUE(menu->stats_box()->is_visible_in_tree());
}

TEST_F(DevMenuWindowTest, ATesterFillsStageOneMaxesItsTowersAndFinishesItsWaves) {
    ASSERT_NE(menu, nullptr);
    services().levels().mark_stage_tutorial_seen(1);
    ASSERT_TRUE(services().screens().change_to_scene("scenes/levels/stage_1").accepted());
    auto* level = wait_for_screen<StageScreen>();
    ASSERT_NE(level, nullptr);
    frames(10);
    dismiss_tips();
    Battle& battle = level->battle();
    const int purse = battle.gold();

    key(SDLK_F1);
    frames(2);
    ASSERT_TRUE(menu->panel_visible());
    press(menu->tab("Towers"));
    press(button_after("Towers", "Fill every free plot (no cost)", "Basic"));
    ASSERT_EQ(dev_battle::towers(level).size(), battle.plot_nodes().size());
    press(button_after("Towers", "Fill every free plot (no cost)", "Max every tower"));
    for (BasicTower* tower : dev_battle::towers(level)) EXPECT_EQ(tower->upgrade_level, tower->rank_cap);
    EXPECT_EQ(battle.gold(), purse) << "neither the fill nor the ranks cost anything";
    frames(20);
    EXPECT_TRUE(menu->kit().readout_of("towers")->text().ends_with(" · 0 free plot(s)"))
        << menu->kit().readout_of("towers")->text();
    test_support::TempDir out;
    ASSERT_TRUE(screenshot(out.path() / "devmenu_towers.png"));
    if (const char* dir = std::getenv("GLOAMRIDE_DEVMENU_PICTURES_DIR")) {
        ASSERT_TRUE(screenshot(std::filesystem::path(dir) / "devmenu_towers.png"));
    }

    // Level: every wave started and finished from the panel.
    press(menu->tab("Level"));
    for (int press_count = 0; press_count < 12 && !battle.state().level_over; ++press_count) {
        press(button_after("Level", "Flow", battle.state().wave_in_progress ? "Finish wave" : "Start wave now"));
        frames(3);
    }
    EXPECT_EQ(level->outcome(), BattleOutcome::Victory);
}

TEST_F(DevMenuWindowTest, ATesterGrantsDiamondsMutesTheMusicAndTakesAScreenshot) {
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(services().screens().open(screen_names::HOME_BASE).accepted());
    auto* camp = wait_for_screen<HomeBase>();
    ASSERT_NE(camp, nullptr);
    frames(20);
    dismiss_tips();
    auto* purse = dynamic_cast<battle_ui::GoldPurse*>(camp->find_node("DiamondPurse", true));
    ASSERT_NE(purse, nullptr);
    const long long before = services().shop().diamonds();
    const double shown_before = purse->shown_value();

    // Economy: a free pack, and the camp's purse counts it up.
    key(SDLK_F1);
    frames(2);
    ASSERT_TRUE(menu->panel_visible());
    press(menu->tab("Economy"));
    EXPECT_EQ(menu->shown_page(), "Economy");
    press(dev_menu_probe::find_button(*menu->page("Economy"), "+1500"));
    EXPECT_EQ(services().shop().diamonds(), before + 1500);
    frames(90);
    EXPECT_GT(purse->shown_value(), shown_before) << "the purse rose";
    EXPECT_TRUE(menu->kit().readout_of("economy_status")->text().starts_with("Granted diamonds_1500 (order "))
        << menu->kit().readout_of("economy_status")->text();
    // The pointer off the buttons: no tooltip in the picture.
    move_pointer({1320, 24});
    frames(30);
    test_support::TempDir out;
    ASSERT_TRUE(screenshot(out.path() / "devmenu_economy.png"));
    if (const char* dir = std::getenv("GLOAMRIDE_DEVMENU_PICTURES_DIR")) {
        ASSERT_TRUE(screenshot(std::filesystem::path(dir) / "devmenu_economy.png"));
    }

    // Audio: the music bus muted and back.
    press(menu->tab("Audio"));
    engine::Button* music = switch_on("Audio", "Music");
    press(music);
    EXPECT_TRUE(audio.is_bus_mute("Music"));
    EXPECT_FALSE(audio.is_bus_mute("SFX"));
    press(music);
    EXPECT_FALSE(audio.is_bus_mute("Music"));

    // Debug: a screenshot lands in the data folder as a picture that opens.
    press(menu->tab("Debug"));
    engine::Button* shot = nullptr;
    for (const auto& child : menu->page("Debug")->children())
        if (auto* grid = dynamic_cast<engine::GridContainer*>(child.get()))
            for (const auto& cell : grid->children())
                if (auto* b = dynamic_cast<engine::Button*>(cell.get()); b && b->text().starts_with("Screenshot to "))
                    shot = b;
    ASSERT_NE(shot, nullptr);
    ASSERT_TRUE(shot->is_visible_in_tree());
    click(centre_of(*shot));
    frames(1);
    EXPECT_FALSE(menu->panel_visible()) << "the panel stays out of the picture";
    frames(6);
    EXPECT_TRUE(menu->panel_visible()) << "and comes back";
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(user.path()))
        if (entry.path().filename().string().starts_with("dev_shot_")) pictures.push_back(entry.path());
    ASSERT_EQ(pictures.size(), 1u);
    const std::optional<engine::Image> picture = engine::load_png(pictures[0]);
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(picture->width, 0);
    EXPECT_GT(picture->height, 0);
}

}  // namespace
