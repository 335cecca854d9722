// What the player has picked on the battlefield and the two panels that show it: an open plot
// with the build menu beside it, or a tower with its card (and its selection ring). One is
// picked at a time; picking one closes the other. The stage screen routes the panels'
// requests to the battle's commands; this only shows and forgets the pick.
#pragma once

#include <memory>

#include "engine/core/canvas_item.h"
#include "engine/core/weak_handle.h"
#include "game/battle/battle.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Control;
}

namespace game {

class BasicTower;
class TowerPlot;
class UiSettings;

class FieldSelection {
public:
    // world: the battle's drawing root (the plots' parent); the battle outlives this.
    FieldSelection(engine::Node2D& world, Battle& battle) : world_(world), battle_(battle) {}

    // The build menu ("TowerMenu") in hud, with the battle's options and the portraits from
    // widgets' content; a placeholder of that name is replaced.
    battle_ui::TowerBuyMenu& make_menu(engine::Control& hud, const StageWidgets& widgets);
    // The tower card ("TowerStatsPanel") in hud; it keeps its place and size among ui's panel
    // layouts, and follows a change of the run's modifiers.
    battle_ui::TowerStatsPanel& make_card(engine::Control& hud, UiSettings& ui, bool touch);

    // Picks the plot and opens the build menu beside it (the card closes).
    void pick_plot(TowerPlot& plot);
    // Picks the tower and opens its card (the build menu closes); the tower already picked is
    // let go instead.
    void pick_tower(BasicTower& tower);
    void close_menu();
    void close_card();
    void close_all() {
        close_menu();
        close_card();
    }
    void refresh_card();

    TowerPlot* plot() const { return plot_.get(); }
    BasicTower* tower() const { return tower_.get(); }
    battle_ui::TowerBuyMenu* menu() const { return menu_.get(); }
    battle_ui::TowerStatsPanel* card() const { return card_.get(); }
    bool menu_visible() const { return menu_ && menu_->visible(); }
    bool card_visible() const { return card_ && card_->visible(); }

private:
    engine::Node2D& world_;
    Battle& battle_;
    engine::NodeRef<engine::Control> hud_;
    engine::NodeRef<battle_ui::TowerBuyMenu> menu_;
    engine::NodeRef<battle_ui::TowerStatsPanel> card_;
    engine::NodeRef<TowerPlot> plot_;
    engine::NodeRef<BasicTower> tower_;
};

}  // namespace game
