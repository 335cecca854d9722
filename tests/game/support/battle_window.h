// The battle in a real window as a player's hands meet it: a plot's and a tower's place on
// screen, building by a click on a plot and on a build card, and pictures kept where a test's
// variable names a folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/build_card.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/kit/hud_scale.h"
#include "game/stage/stage_screen.h"
#include "game/support/game_window.h"
#include "support/temp_dir.h"

namespace test_support {

class BattleWindowTest : public GameWindowTest {
protected:
    static game::TowerPlot& plot(const game::StageScreen& level, std::size_t index) {
        return dynamic_cast<game::TowerPlot&>(*level.plots().at(index).plot);
    }
    static engine::Vec2 on_screen(const engine::CanvasItem& item, engine::Vec2 local = {}) {
        return game::HudScale::to_screen_point(item, local);
    }
    // A click on the plot, then on the build card of the tower in that slot.
    void build(game::StageScreen& level, std::size_t at, int slot) {
        click(on_screen(plot(level, at)));
        frames(20);
        ASSERT_TRUE(level.tower_menu()->visible());
        click(on_screen(*level.tower_menu()->card(slot), game::battle_ui::BuildCard::SIZE / 2.0));
        frames(2);
        ASSERT_FALSE(level.tower_menu()->visible());
    }
    static game::BasicTower* tower_on(const game::StageScreen& level, std::size_t at) {
        const auto plots = level.plots();
        return at < plots.size() ? dynamic_cast<game::BasicTower*>(plots[at].tower) : nullptr;
    }
    // The plots from the top of the screen down.
    static std::vector<std::size_t> plots_top_down(const game::StageScreen& level) {
        std::vector<std::size_t> order(level.plots().size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return on_screen(plot(level, a)).y < on_screen(plot(level, b)).y;
        });
        return order;
    }
    // Takes a picture; also into the folder `dir_variable` names, when it names one. The name may
    // hold a folder ("battle_ui/…").
    void keep(const std::string& name, const char* dir_variable) {
        TempDir out;
        std::filesystem::create_directories((out.path() / name).parent_path());
        ASSERT_TRUE(screenshot(out.path() / name));
        if (const char* dir = std::getenv(dir_variable)) {
            std::filesystem::create_directories((std::filesystem::path(dir) / name).parent_path());
            ASSERT_TRUE(screenshot(std::filesystem::path(dir) / name));
        }
    }
};

}  // namespace test_support
