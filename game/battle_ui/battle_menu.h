// The pause menu: the "☰  Menu" button in the battle's HUD and, while open, a dark shade
// over the frozen battle with an iron panel of what can be done from a paused battle, and
// the question before going back to the camp map. Side screens open over the paused
// battle through the battle itself and bring the menu back when they close.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "engine/core/pause_hold.h"

namespace engine {
class Button;
class ColorRect;
class Control;
class InputRouter;
class Label;
class PanelContainer;
class VBoxContainer;
}  // namespace engine

namespace game {

class Battle;
class DesktopHotkeys;

// What the screen hands the pause menu besides its battle.
struct BattleMenuHooks {
    // The HUD container: the menu button goes in it, and the screen's "SettingsButton" and
    // "BackToMapButton" stand in it until the menu takes them.
    engine::Control* hud = nullptr;
    // The stage's title; "Defend the Road" when empty.
    std::string map_title;
    // Clears the battlefield's open panels before the menu shows: the build menu and the
    // tower card close, an aimed ability or supply is cancelled, the ability drawer closes
    // and an unfolded supply list folds.
    std::function<void()> close_field_panels;
    // Replays the stage briefing.
    std::function<void()> show_briefing;
    // Shows a side screen over the paused battle and returns it, or nullptr when refused.
    // When the screen asks to go back, the screen reopens the menu and focuses the button
    // named return_button.
    std::function<engine::Node*(std::string_view screen, std::string_view return_button)> open_screen;
    // The Maelstrom's extras: a boon ledger row when given, and a warning that replaces the
    // return question's detail line, read afresh each time.
    std::function<void()> open_boon_ledger;
    std::function<std::optional<std::string>()> leave_warning;
};

// What a battle's screen offers the pause menu beyond a campaign stage's: the Maelstrom's boon
// ledger (with the control to refocus when it closes; none) and the return question's warning.
class RiftMenuExtras {
public:
    virtual ~RiftMenuExtras() = default;
    virtual void open_boon_ledger(engine::Control* return_focus) = 0;
    virtual std::string leave_warning() const = 0;
};

class BattleMenu : public engine::Node {
public:
    static constexpr int LAYER = 25;
    static constexpr std::string_view DEFAULT_TITLE = "Defend the Road";
    static constexpr std::string_view DEFAULT_DETAIL = "Leave this battle? You will need to start the stage again.";
    static constexpr engine::Color SHADE{0.025, 0.018, 0.012, 0.55};
    // Rowan's advice is offered on the campaign's first stages only.
    static constexpr int LAST_ADVICE_STAGE = 5;

    // input: the router it takes its keys from first (Esc, the shortcuts) once it enters;
    // none leaves it to the tree's ordinary input.
    explicit BattleMenu(engine::NodeRef<engine::InputRouter> input = {});
    ~BattleMenu() override;

    // Builds the menu for its battle, which outlives it, in the screen that owns it (as a
    // child). The screen's "SettingsButton" and "BackToMapButton" must stand in its HUD already.
    void setup(Battle& battle, BattleMenuHooks hooks);

    bool is_open() const;
    // Opens the menu; does nothing while the battle is over, a Nuclear Bomb is pending or
    // the battle is paused by something else.
    void open();
    // Closes the menu and resumes the battle; nothing when closed.
    void close();
    // Shows the return-to-map question, opening the menu first when needed.
    void confirm_return();
    // One step back: from the question to the list, from the list to closed.
    void dismiss();
    bool question_shown() const;

    engine::Button* menu_button() const { return menu_button_.get(); }
    engine::VBoxContainer* column() const { return column_.get(); }
    engine::CanvasLayer& layer() const { return *layer_; }
    engine::Control* surface() const { return surface_.get(); }
    engine::PanelContainer* panel() const { return panel_.get(); }
    engine::VBoxContainer* confirmation() const { return confirmation_.get(); }
    engine::Label* detail() const { return detail_.get(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void build();
    void build_list();
    void build_question();
    engine::Label& add_section(const std::string& caption);
    engine::Button& add_action(const std::string& caption, std::string name);
    void adopt(std::string_view name);
    DesktopHotkeys* hotkeys() const;
    void open_codex();
    void open_feedback();
    engine::Node* open_screen(std::string_view screen, std::string_view button);
    bool handle_input(engine::InputEvent& ev);

    Battle* battle_ = nullptr;
    BattleMenuHooks hooks_;
    engine::NodeRef<engine::CanvasLayer> layer_;
    engine::NodeRef<engine::Button> menu_button_;
    engine::NodeRef<engine::Control> surface_;
    engine::NodeRef<engine::ColorRect> shade_;
    engine::NodeRef<engine::PanelContainer> panel_;
    engine::NodeRef<engine::VBoxContainer> column_;
    engine::NodeRef<engine::VBoxContainer> confirmation_;
    engine::NodeRef<engine::Label> detail_;
    // Held while the menu is open.
    engine::PauseHold hold_;
    engine::NodeRef<engine::InputRouter> input_;
    bool early_input_ = false;
};

}  // namespace game
