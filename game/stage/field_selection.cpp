/*
 * Holds the player's pick as weak handles, to a plot or to a tower, and shows or hides the
 * matching panel in the HUD. make_menu and make_card must run before a pick for the panels to
 * appear; without them the pick is still recorded. Picking a plot goes through close_card and
 * picking a tower clears the plot, so the two handles are not set together.
 */
#include "game/stage/field_selection.h"

#include "engine/ui/control.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/tower_portrait.h"
#include "game/data/run_modifiers.h"
#include "game/kit/hud_scale.h"
#include "game/kit/ui_settings.h"

namespace game {

battle_ui::TowerBuyMenu& FieldSelection::make_menu(engine::Control& hud, const StageWidgets& widgets) {
    hud_ = engine::NodeRef<engine::Control>(hud);
    if (auto* placeholder = hud.find_node("TowerMenu", false)) hud.remove_child(*placeholder);
    // Both panels follow the battle from the moment they enter the tree.
    auto made = std::make_unique<battle_ui::TowerBuyMenu>();
    if (widgets.content && widgets.loader)
        made->portrait_reader = [content = widgets.content, loader = widgets.loader](const std::string& scene) {
            return battle_ui::tower_portrait(*content, *loader, scene);
        };
    made->set_name("TowerMenu");
    made->battle = &battle_;
    battle_ui::TowerBuyMenu& menu = *made;
    hud.add_child_node(std::move(made));
    menu.dismissed.connect([this] { close_menu(); }, &menu);
    menu.setup(battle_.tower_options());
    menu.hide();
    menu_ = engine::NodeRef<battle_ui::TowerBuyMenu>(menu);
    return menu;
}

battle_ui::TowerStatsPanel& FieldSelection::make_card(engine::Control& hud, UiSettings& ui, bool touch) {
    hud_ = engine::NodeRef<engine::Control>(hud);
    auto made = std::make_unique<battle_ui::TowerStatsPanel>(ui, touch);
    made->set_name("TowerStatsPanel");
    made->battle = &battle_;
    battle_ui::TowerStatsPanel& card = *made;
    hud.add_child_node(std::move(made));
    card_ = engine::NodeRef<battle_ui::TowerStatsPanel>(card);
    if (RunModifiers* mods = battle_.run_mods()) mods->changed.connect([this] { refresh_card(); }, &card);
    return card;
}

void FieldSelection::pick_plot(TowerPlot& plot) {
    close_card();
    plot_ = engine::NodeRef<TowerPlot>(plot);
    if (menu_ && hud_) {
        // The plot's position is local to world_, so it goes to screen space first and then into
        // the HUD's own space, which may be scaled.
        const engine::Vec2 on_screen = screen_transform(world_).xform(plot.position());
        menu_->show_for(HudScale::to_local_point(*hud_, on_screen));
    }
}

void FieldSelection::pick_tower(BasicTower& tower) {
    if (menu_) menu_->hide();
    plot_ = {};
    // Compared before close_card, which empties tower_; read afterwards, a second pick of the same
    // tower would open the card again instead of letting go.
    const bool again = tower_.get() == &tower;
    close_card();
    if (again) return;
    tower_ = engine::NodeRef<BasicTower>(tower);
    tower.set_selected(true);
    if (card_) card_->show_for(&tower);
}

void FieldSelection::close_menu() {
    if (menu_) menu_->hide();
    plot_ = {};
}

void FieldSelection::close_card() {
    // The ring goes off while the handle still reaches the tower; a tower already freed gives null
    // here.
    if (BasicTower* tower = tower_.get()) tower->set_selected(false);
    tower_ = {};
    if (card_) card_->hide_panel();
}

void FieldSelection::refresh_card() {
    if (card_) card_->refresh();
}

}  // namespace game
