// The BATTLE SUPPLIES drawer of a campaign battle: the ITEMS toggle, a movable panel of the
// five supplies with their owned counts, aiming the two area supplies, the Nuclear Bomb's
// confirmation and the status line that reports every use. Every use is a request to the
// battle, which spends the supply and applies it.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.h"
#include "game/battle_ui/drawer_hooks.h"

namespace engine {
class BaseButton;
class Button;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace engine

namespace game {

class Battle;
class AimOverlay;
class PanelMover;
class ShopManager;
class UiSettings;

namespace battle_ui {

class BattleItemConfirmation;

class BattleItems : public engine::Control {
public:
    static constexpr const char* TOGGLE_CLOSED = "ITEMS  +";
    static constexpr const char* TOGGLE_OPEN = "ITEMS  \u2212";
    static constexpr const char* FIRST_MESSAGE = "Choose a supply to turn the tide.";
    static constexpr const char* CANCELLED = "Target cancelled. Item kept.";
    static constexpr const char* CANNOT_USE = "Cannot use that item right now.";
    static constexpr const char* UNAVAILABLE = "Item unavailable.";

    // The drawer's order, and each supply's fixed second line.
    struct Row {
        std::string_view id;
        std::string_view detail;
        bool aimed;
    };
    static constexpr std::array<Row, 5> ROWS{{
        {"emergency_health", "+5 lives \u00b7 Use instantly", false},
        {"area_freeze", "Freeze nearby enemies \u00b7 Choose an area", true},
        {"dynamite", "Blast nearby enemies \u00b7 Choose an area", true},
        {"freeze", "Freeze all enemies \u00b7 During a wave", false},
        {"nuclear_bomb", "Win a regular stage \u00b7 Single use\nCannot be used on boss stages", false},
    }};

    // Without a shop every supply shows none owned.
    BattleItems(UiSettings& settings, ShopManager* shop);
    ~BattleItems() override;

    // Builds the controls in the HUD of `hooks` (the node must already be in it) and refreshes;
    // every use is the battle's use_item. A second call, or hooks without a world or a HUD,
    // does nothing.
    void setup(Battle& battle, DrawerHooks hooks);
    // Rewrites every supply button.
    void refresh();
    // Opens the drawer when closed, closes it when open.
    void toggle_items();
    // Ends aiming, keeping the supply.
    void cancel_target();
    bool targeting() const { return targeting_; }
    // Esc reaching the drawer: cancels aiming, else closes it; false when neither.
    bool handle_escape();
    // Pressing a supply's button.
    void choose(std::string_view id);
    // A drop on the aiming overlay, in its own coordinates.
    void drop(engine::Vec2 overlay_point);
    // Moves the ring, in the overlay's coordinates.
    void aim(engine::Vec2 overlay_point);

    std::string target_item = "dynamite";
    engine::Vec2 target_position;

    engine::Button* toggle_button() const;
    engine::PanelContainer* supply_panel() const;
    engine::VBoxContainer* item_list() const;
    AimOverlay* target_overlay() const;
    BattleItemConfirmation* confirm_bomb() const;
    engine::Label* message() const;
    engine::Button* button(std::string_view id) const;
    bool drawer_open() const;

    // The ring's radius on the overlay for the supply being aimed.
    double ring_radius() const;

protected:
    void process(double dt_sec) override;
    void unhandled_input(engine::InputEvent& ev) override;

private:
    void use_now(std::string_view id);
    void set_message(std::string text);
    void draw_ring(engine::Canvas& canvas) const;
    std::string name_of(std::string_view id) const;

    UiSettings& settings_;
    ShopManager* shop_ = nullptr;
    Battle* battle_ = nullptr;
    DrawerHooks hooks_;
    bool targeting_ = false;
    engine::NodeRef<engine::Button> toggle_button_;
    engine::NodeRef<engine::PanelContainer> supply_panel_;
    engine::NodeRef<engine::VBoxContainer> item_list_;
    engine::NodeRef<PanelMover> supply_mover_;
    engine::NodeRef<AimOverlay> target_overlay_;
    engine::NodeRef<BattleItemConfirmation> confirm_bomb_;
    engine::NodeRef<engine::Label> message_;
    std::map<std::string, engine::NodeRef<engine::Button>, std::less<>> buttons_;
};

}  // namespace battle_ui
}  // namespace game
