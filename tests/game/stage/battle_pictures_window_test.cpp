// The battle as a player meets it, in a real window: each stage reached from the camp map by a
// click, towers built and waves called through the pointer, the boss stage played by a scripted
// player. Each picture is checked for what it is meant to show before it is kept. Set
// GLOAMRIDE_BATTLE_PICTURES_DIR to a folder to keep them there (docs/ for the battle pictures
// in docs/ and docs/battle_ui/, which are made this way).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/boss_health_bar.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/camp/home_base.h"
#include "game/kit/hud_scale.h"
#include "game/kit/tutorial_manager.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/settings_manager.h"
#include "game/services/settings_translations.h"
#include "game/services/shop_manager.h"
#include "game/stage/battle_script.h"
#include "game/stage/stage_screen.h"
#include "game/support/battle_window.h"
#include "game/support/text_fit.h"
#include "support/temp_dir.h"

using namespace game;
using engine::Vec2;

namespace {

class BattlePicturesWindowTest : public test_support::BattleWindowTest {
protected:
    // The stage, opened from the camp map by a click with every stage before it cleared and
    // the tips seen.
    StageScreen* open_stage(int number) {
        LevelManager& levels = services().levels();
        for (int stage = 1; stage <= number; ++stage) levels.mark_stage_tutorial_seen(stage);
        for (int stage = 1; stage < number; ++stage) levels.complete_level(stage, 3);
        if (!services().screens().open("home_base").accepted()) return nullptr;
        HomeBase* map = wait_for_screen<HomeBase>();
        if (!map) return nullptr;
        frames(30);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        click(centre_of(*map->stage_button(number)));
        StageScreen* level = wait_for_screen<StageScreen>();
        if (!level) return nullptr;
        frames(10);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        return level;
    }
    static battle_ui::BattleStatusBar& status_bar(const StageScreen& level) {
        return *level.hud_layer()->find<battle_ui::BattleStatusBar>("Hud", false);
    }
    // A control's rectangle on screen, in design space.
    static engine::Rect2 screen_rect(const engine::CanvasItem& item, engine::Rect2 local) {
        const Vec2 from = on_screen(item, local.position);
        return {from, on_screen(item, local.end()) - from};
    }
    // No text of the battle (the HUD, the open drawers and menus, the cards) overruns its box
    // in any language that has interface texts.
    void expect_fits(const StageScreen& level, const std::string& state) {
        SettingsManager& settings = *find_service<SettingsManager>(tree.root());
        std::vector<std::string> overruns;
        for (std::string_view code : settings_translations::TRANSLATED_CODES) {
            settings.set_language(std::string(code));
            frames(2);
            EXPECT_GT(test_support::collect_overruns(level, std::string(code) + " " + state, overruns), 3) << state;
        }
        settings.set_language("en");
        frames(2);
        for (const std::string& o : overruns) ADD_FAILURE() << o;
    }
    void keep(const std::string& name) { BattleWindowTest::keep(name, "GLOAMRIDE_BATTLE_PICTURES_DIR"); }
};

TEST_F(BattlePicturesWindowTest, StageOneMidWaveWithTheBuildMenuTheTowerCardAndTheSupplies) {
    StageScreen* level = open_stage(1);
    ASSERT_NE(level, nullptr);
    const std::vector<std::size_t> top_down = plots_top_down(*level);
    const std::size_t top = top_down.front();
    build(*level, top, 0);
    build(*level, 8, 0);
    build(*level, 3, 0);
    ASSERT_EQ(level->battle().tower_plots().size(), 3u);
    click(centre_of(*level->start_wave_button()));
    frames(660);
    ASSERT_TRUE(level->battle().state().wave_in_progress);
    EXPECT_EQ(level->wave_label()->text(), "Wave 01 / 03");
    EXPECT_TRUE(level->battle_items()->toggle_button()->is_visible_in_tree());
    EXPECT_TRUE(level->player_abilities()->menu_toggle()->is_visible_in_tree());
    expect_fits(*level, "mid-wave");
    keep("battle.png");

    // The build menu on a bare plot in the middle of the field, during the wave.
    const std::size_t bare = top_down[top_down.size() / 2];
    ASSERT_EQ(tower_on(*level, bare), nullptr);
    click(on_screen(plot(*level, bare)));
    frames(30);
    ASSERT_TRUE(level->tower_menu()->visible());
    expect_fits(*level, "build menu");
    keep("battle_hud.png");
    key(SDLK_ESCAPE);
    frames(2);
    ASSERT_FALSE(level->tower_menu()->visible());

    // The card of the tower nearest the top: under the lives and the waves, never over them.
    BasicTower* high = tower_on(*level, top);
    ASSERT_NE(high, nullptr);
    click(on_screen(*high, {0, -20}));
    frames(20);
    battle_ui::TowerStatsPanel* card = level->tower_stats_panel();
    ASSERT_TRUE(card->visible());
    ASSERT_EQ(card->tower(), high);
    const battle_ui::BattleStatusBar& bar = status_bar(*level);
    EXPECT_FALSE(screen_rect(*card, {{}, card->size()}).intersects(screen_rect(bar, bar.face_rect())))
        << "the card covers the top bar";
    move_pointer({1900, 560});
    frames(2);
    keep("battle_hud_stage.png");
    key(SDLK_ESCAPE);
    frames(2);

    // The supplies drawer aiming an Area Bomb; every supply's lines inside their button.
    ShopManager& shop = services().shop();
    shop.state.owned["area_freeze"] = 2;
    shop.state.owned["dynamite"] = 3;
    shop.state.owned["nuclear_bomb"] = 1;
    shop.inventory_changed.emit();
    battle_ui::BattleItems& items = *level->battle_items();
    click(centre_of(*items.toggle_button()));
    // The supply buttons take a press once they have stood on screen, as a hand finds them.
    frames(20);
    ASSERT_TRUE(items.drawer_open());
    click(centre_of(*items.button("dynamite")));
    ASSERT_TRUE(items.targeting());
    move_pointer(on_screen(plot(*level, 8), {0, 90}));
    frames(5);
    expect_fits(*level, "supplies");
    keep("supplies_aiming.png");
    key(SDLK_ESCAPE);
    frames(2);
    ASSERT_FALSE(items.targeting());

    // The pause menu and its return question.
    BattleMenu& menu = *level->battle_menu();
    click(centre_of(*menu.menu_button()));
    frames(20);
    ASSERT_TRUE(menu.is_open());
    expect_fits(*level, "pause menu");
    menu.confirm_return();
    frames(20);
    ASSERT_TRUE(menu.question_shown());
    expect_fits(*level, "return question");
}

TEST_F(BattlePicturesWindowTest, TheBossWalksOnStageFive) {
    StageScreen* level = open_stage(5);
    ASSERT_NE(level, nullptr);
    std::string why;
    std::optional<BattleScript> script = parse_battle_script(R"({"version": 1, "call_waves_early": true,
        "actions": [{"wave": 0, "plot": 0, "build": 0}, {"wave": 0, "plot": 2, "build": 0},
                    {"wave": 0, "plot": 3, "build": 0}, {"wave": 0, "plot": 4, "build": 0},
                    {"wave": 1, "plot": 5, "build": 2}, {"wave": 1, "plot": 1, "build": 0},
                    {"wave": 1, "plot": 6, "build": 1}, {"wave": 2, "plot": 0, "upgrade": true},
                    {"wave": 2, "plot": 2, "upgrade": true}, {"wave": 2, "plot": 7, "build": 2}]})",
                                                             why);
    ASSERT_TRUE(script) << why;
    tree.root().add_child<ScriptedPlayer>(*script);
    // Until the boss has walked a while onto the road.
    double boss_sec = 0;
    for (int i = 0; i < 60 * 60 * 6 && boss_sec < 6.0 && !level->battle().state().level_over; ++i) {
        frames(1);
        if (level->active_boss()) boss_sec += FRAME;
    }
    ASSERT_NE(level->active_boss(), nullptr) << "the boss came";
    EXPECT_EQ(level->battle().state().wave_index, level->battle().state().total_waves) << "in the last wave";
    EXPECT_EQ(level->wave_label()->text(), "ZONE BOSS");
    EXPECT_TRUE(level->boss_hud()->visible());
    EXPECT_FALSE(level->start_wave_button()->is_visible_in_tree()) << "no countdown while the boss walks";
    expect_fits(*level, "boss");
    keep("battle_hud_boss.png");
}

TEST_F(BattlePicturesWindowTest, StageThreeIsLostAndItsSalvageKept) {
    StageScreen* level = open_stage(3);
    ASSERT_NE(level, nullptr);
    build(*level, 0, 0);
    build(*level, 1, 0);
    // Every wave called at once by its key, until the road is lost.
    for (int i = 0; i < 60 * 60 * 6 && !level->battle().state().level_over; ++i) {
        if (level->start_wave_ready()) key(SDLK_SPACE);
        frames(1);
    }
    ASSERT_EQ(level->outcome(), BattleOutcome::Defeat);
    frames(90);
    auto* card = level->find<DefeatScreen>("DefeatScreen");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->return_button()->is_visible_in_tree());
    EXPECT_NE(card->refund_label()->text().find("gold"), std::string::npos) << card->refund_label()->text();
    expect_fits(*level, "defeat");
    keep("battle_ui/defeat_salvage.png");
}

}  // namespace
