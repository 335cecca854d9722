// The Maelstrom as a player meets it, in a real window: the descent opened from the camp map's
// Maelstrom panel by a click, towers built with the mouse and waves called with Space, the descent
// lost and the camp reached again through the results card, or, under a tide, a fresh descent
// opened by Descend Again. Set GLOAMRIDE_BATTLE_PICTURES_DIR to
// a folder to keep the descent's pictures there (docs/ for docs/maelstrom.png and
// docs/maelstrom_results.png and docs/maelstrom_results_tide.png).
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/battle/basic_enemy.h"
#include "game/camp/home_base.h"
#include "game/camp/rift_zone_panel.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_results.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/support/battle_window.h"

using namespace game;

namespace {

class RiftWindowTest : public test_support::BattleWindowTest {
protected:
    // The camp map of a profile that has won the campaign, stepped east to the Maelstrom's
    // panel by its zone arrow, and the descent opened by the panel's entrance.
    RiftScreen* open_descent() {
        LevelManager& levels = services().levels();
        for (int stage = 1; stage <= LevelManager::FINAL_LEVEL; ++stage) {
            levels.mark_stage_tutorial_seen(stage);
            levels.complete_level(stage, 3);
        }
        if (!levels.is_rift_unlocked()) return nullptr;
        if (!services().screens().open("home_base").accepted()) return nullptr;
        HomeBase* map = wait_for_screen<HomeBase>();
        if (!map) return nullptr;
        frames(30);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        return enter_from(*map);
    }
    RiftScreen* enter_from(HomeBase& map) {
        auto* panel = map.find_first<RiftZonePanel>();
        if (!panel || !panel->enter_button()) return nullptr;
        // The zone arrow steps east until the panel's entrance is on screen.
        for (int step = 0; step < 12 && !on_screen_now(*panel->enter_button()); ++step) {
            auto* next = map.find<engine::Button>("NextZone");
            if (!next || !next->is_visible_in_tree()) break;
            click(centre_of(*next));
            frames(60);
        }
        if (!on_screen_now(*panel->enter_button())) return nullptr;
        click(centre_of(*panel->enter_button()));
        RiftScreen* descent = wait_for_screen<RiftScreen>();
        if (!descent) return nullptr;
        frames(10);
        while (services().tutorials().dismiss_active("got_it")) frames(2);
        return descent;
    }
    static bool on_screen_now(const engine::Control& control) {
        const engine::Vec2 at = centre_of(control);
        return control.is_visible_in_tree() && at.x > 0 && at.x < 1920 && at.y > 0 && at.y < 1080;
    }
    // The arms the creatures on the field walk.
    static std::set<std::string> arms_walked(const RiftScreen& descent) {
        std::set<std::string> arms;
        for (engine::Node2D* node : descent.battle().enemies())
            if (auto* enemy = dynamic_cast<BasicEnemy*>(node);
                enemy && enemy->path_follow && enemy->path_follow->parent())
                arms.insert(enemy->path_follow->parent()->name());
        return arms;
    }
};

TEST_F(RiftWindowTest, ADescentFromTheCampIsBuiltCalledLostAndLeftForTheCamp) {
    RiftScreen* descent = open_descent();
    ASSERT_NE(descent, nullptr);
    EXPECT_EQ(descent->wave_label()->text(), "Wave 01");
    const std::vector<std::size_t> top_down = plots_top_down(*descent);
    build(*descent, top_down[top_down.size() / 2], 0);
    ASSERT_EQ(descent->battle().tower_plots().size(), 1u);
    EXPECT_LT(descent->battle().gold(), 300) << "the tower was paid for in shards";

    key(SDLK_SPACE);
    frames(2);
    ASSERT_TRUE(descent->battle().state().wave_in_progress) << "Space calls the first wave";
    EXPECT_EQ(descent->battle().state().wave_index, 1);

    // Every wave called at once by its key, until the last life is gone.
    for (int i = 0; i < 60 * 60 * 8 && !descent->battle().state().level_over; ++i) {
        if (descent->start_wave_ready()) key(SDLK_SPACE);
        frames(1);
    }
    ASSERT_EQ(descent->outcome(), BattleOutcome::Defeat);
    frames(30);
    RiftResults* results = descent->results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->return_button()->is_visible_in_tree());
    EXPECT_EQ(results->texts().front(), "THE MAELSTROM CLOSES");
    keep("maelstrom_results.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");
    // Space and the battle's keys do nothing to the stopped battle; Esc does not close the card.
    key(SDLK_ESCAPE);
    frames(5);
    EXPECT_EQ(screen(), descent);
    click(centre_of(*results->return_button()));
    HomeBase* map = wait_for_screen<HomeBase>();
    ASSERT_NE(map, nullptr) << "Return to Camp reaches the camp map";
}

TEST_F(RiftWindowTest, UnderATideALostDescentIsDescendedAgainFromWaveOne) {
    services().tides().set_forced(2);
    RiftScreen* descent = open_descent();
    ASSERT_NE(descent, nullptr);
    const std::vector<std::size_t> top_down = plots_top_down(*descent);
    // What the purse buys, so that the descent carves a first mark under the tide.
    for (std::size_t i = 0; i < top_down.size() && descent->battle().gold() >= 100; i += 2)
        build(*descent, top_down[i], static_cast<int>(i / 2) % 4);
    ASSERT_GE(descent->battle().tower_plots().size(), 2u);
    for (int i = 0; i < 60 * 60 * 8 && !descent->battle().state().level_over; ++i) {
        if (descent->start_wave_ready()) key(SDLK_SPACE);
        frames(1);
    }
    ASSERT_EQ(descent->outcome(), BattleOutcome::Defeat);
    const int waves_lost_at = descent->battle().state().wave_index;
    frames(30);
    RiftResults* results = descent->results();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->descend_button()->is_visible_in_tree());
    keep("maelstrom_results_tide.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");

    click(centre_of(*results->descend_button()));
    RiftScreen* again = nullptr;
    for (int i = 0; i < 240 && !again; ++i) {
        frames(1);
        auto* now = dynamic_cast<RiftScreen*>(screen());
        if (now && now != descent && !now->results()) again = now;
    }
    ASSERT_NE(again, nullptr) << "Descend Again opens a new descent (lost at wave " << waves_lost_at << ")";
    frames(10);
    while (services().tutorials().dismiss_active("got_it")) frames(2);
    EXPECT_EQ(again->wave_label()->text(), "Wave 01");
    EXPECT_EQ(again->battle().state().wave_index, 0);
    EXPECT_FALSE(again->battle().state().level_over);
    EXPECT_TRUE(again->battle().tower_plots().empty()) << "a fresh descent starts with no towers";
}

TEST_F(RiftWindowTest, MidWaveWithTowersOnBothArmsAndCreaturesOnBoth) {
    RiftScreen* descent = open_descent();
    ASSERT_NE(descent, nullptr);
    const std::vector<std::size_t> top_down = plots_top_down(*descent);
    for (std::size_t i = 0; i < top_down.size() && descent->battle().gold() >= 100; i += 3)
        build(*descent, top_down[i], static_cast<int>(i / 3) % 4);
    ASSERT_GE(descent->battle().tower_plots().size(), 2u);
    key(SDLK_SPACE);
    // Into the wave until creatures walk both arms.
    for (int i = 0; i < 60 * 40 && arms_walked(*descent).size() < 2; ++i) frames(1);
    frames(240);
    ASSERT_TRUE(descent->battle().state().wave_in_progress);
    EXPECT_EQ(arms_walked(*descent).size(), 2u) << "creatures on both arms";
    move_pointer({1900, 560});
    frames(2);
    keep("maelstrom.png", "GLOAMRIDE_BATTLE_PICTURES_DIR");
}

}  // namespace
