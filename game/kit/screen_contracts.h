// What the back router, the Esc handlers and the desktop hotkeys need of the screens
// they serve: the back action, the battle screen's handles and the developer menu. The
// screens implement these (every game::Screen is a RequestsBack); tests use doubles.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/node.h"

namespace engine {
class BaseButton;
}

namespace game {

// A screen whose back action is request_back(): every game::Screen (the battle's screen
// too, whose back chain it runs), a side screen's frame.
class RequestsBack {
public:
    virtual ~RequestsBack() = default;
    virtual void request_back() = 0;
};

// The developer menu, reached as the root's child "DevMenu" (it may be missing).
class DevMenuPanel {
public:
    static constexpr std::string_view NAME = "DevMenu";
    virtual ~DevMenuPanel() = default;
    virtual bool panel_visible() const = 0;
    virtual void toggle() = 0;
};

// Whether the developer menu of from's tree is open.
bool dev_menu_open(const engine::Node& from);
DevMenuPanel* dev_menu(const engine::Node& from);

// One plot of a battle, in the order of the battle's children.
struct BattlePlot {
    engine::Node* plot = nullptr;
    // The tower standing on it, unless that tower is being removed.
    engine::Node* tower = nullptr;
    // Empty, visible and taking pointer input.
    bool open = false;
};

// The battle screen (campaign or Maelstrom) as the hotkeys drive it; Esc goes to its one
// back action, as the screen's RequestsBack (a game::Screen).
class BattleScreen {
public:
    virtual ~BattleScreen() = default;
    virtual bool level_over() const = 0;
    virtual bool nuclear_pending() const = 0;
    // The Nuclear Bomb's confirmation is up.
    virtual bool item_confirmation_visible() const = 0;
    // A supply or an ability is being aimed.
    virtual bool supply_targeting() const = 0;
    virtual bool ability_targeting() const = 0;
    // The supplies drawer's button; null where there is no drawer (the Maelstrom).
    virtual engine::BaseButton* battle_items_toggle() const = 0;
    virtual engine::BaseButton* ability_menu_toggle() const = 0;
    virtual engine::BaseButton* speed_button() const = 0;
    // The start-wave button is visible and not disabled.
    virtual bool start_wave_ready() const = 0;
    virtual engine::Node* selected_plot() const = 0;
    virtual engine::Node* selected_tower() const = 0;
    virtual bool tower_menu_visible() const = 0;
    virtual bool endless_battle() const = 0;
    virtual std::vector<BattlePlot> plots() const = 0;

    virtual void on_start_wave_button_pressed() = 0;
    virtual void on_tower_option_pressed(int index) = 0;
    virtual void on_upgrade_requested(engine::Node& tower) = 0;
    virtual void on_sell_requested(engine::Node& tower) = 0;
    // A campaign battle refuses it.
    virtual void on_overcharge_requested(engine::Node& tower) = 0;
    virtual void on_plot_clicked(engine::Node& plot) = 0;
    virtual void on_tower_clicked(engine::Node& tower) = 0;
    // Asks for confirmation to return to the map.
    virtual void back_to_map() = 0;

    // The Maelstrom's extras; a campaign battle offers none of them.
    virtual bool offers_surge() const { return false; }
    virtual int surge_all_ready(const std::vector<engine::Node*>& group) {
        (void)group;
        return 0;
    }
    // The roster's picked towers; nullopt while there is no roster.
    virtual std::optional<std::vector<engine::Node*>> roster_picked() const { return std::nullopt; }
    virtual bool offers_boon_ledger() const { return false; }
    virtual void open_boon_ledger() {}
};

}  // namespace game
