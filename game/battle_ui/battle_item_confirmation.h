// The Nuclear Bomb's last question before anything is spent: a shaded card over the whole
// HUD with KEEP SUPPLY (focused first, so a stray Enter keeps the bomb) and USE NUCLEAR
// BOMB. The battle goes on beneath it; Esc keeps the bomb and gives the focus back.
#pragma once

#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "engine/ui/control.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game::battle_ui {

class BattleItemConfirmation : public engine::Control {
public:
    static constexpr std::string_view NAME = "ItemConfirmation";
    BattleItemConfirmation();

    // Fills the two lines, remembers the focused control, shows the card, focuses KEEP SUPPLY.
    void open();
    // Hides it and gives the focus back to the control that had it, if it is still shown.
    void dismiss();

    engine::Signal<> confirmed;

    engine::Button* cancel_button() const { return cancel_button_.get(); }
    engine::Button* use_button() const { return use_button_.get(); }
    engine::Label* effect_label() const { return effect_label_.get(); }
    engine::Label* restriction_label() const { return restriction_label_.get(); }
    engine::Control* previous_focus() const { return previous_focus_.get(); }

    bool shortcut_input(const engine::GuiEvent& ev) override;

private:
    engine::NodeRef<engine::Button> cancel_button_;
    engine::NodeRef<engine::Button> use_button_;
    engine::NodeRef<engine::Label> effect_label_;
    engine::NodeRef<engine::Label> restriction_label_;
    engine::NodeRef<engine::Control> previous_focus_;
};

}  // namespace game::battle_ui
