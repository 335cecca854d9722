// The Maelstrom in a real window, as its window tests reach it: the camp map of a profile that
// has won the campaign, its Maelstrom panel's entrance clicked, and the arms its creatures walk.
#pragma once

#include <set>
#include <string>

#include "engine/ui/button.h"
#include "game/battle/basic_enemy.h"
#include "game/camp/home_base.h"
#include "game/kit/tutorial_manager.h"
#include "game/maelstrom/rift_screen.h"
#include "game/maelstrom/rift_zone.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/support/battle_window.h"

namespace rift_test {

using game::BasicEnemy;
using game::HomeBase;
using game::LevelManager;
using game::RiftScreen;
using game::RiftZone;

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
    // The dock has folded itself away under the panel's lower band, as the view rests on it.
    static void expect_dock_folded(const HomeBase& map) {
        EXPECT_FALSE(map.dock_shown()) << "the dock leaves the Maelstrom's entrance free";
    }
    // The zone arrow steps east until the Maelstrom panel's entrance is on screen; the panel, or
    // null when it never comes into view.
    RiftZone* scroll_to_panel(HomeBase& map) {
        auto* panel = map.find_first<RiftZone>();
        if (!panel || !panel->enter_button()) return nullptr;
        for (int step = 0; step < 12 && !on_screen_now(*panel->enter_button()); ++step) {
            auto* next = map.find<engine::Button>("NextZone");
            if (!next || !next->is_visible_in_tree()) break;
            click(centre_of(*next));
            frames(60);
        }
        return on_screen_now(*panel->enter_button()) ? panel : nullptr;
    }
    RiftScreen* enter_from(HomeBase& map) {
        RiftZone* panel = scroll_to_panel(map);
        if (!panel) return nullptr;
        expect_dock_folded(map);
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

}  // namespace rift_test
