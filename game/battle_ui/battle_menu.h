// The pause menu: the "☰  Menu" button in the battle's HUD and, while open, a dark shade
// over the frozen battle with an iron panel of what can be done from a paused battle, and
// the question before going back to the camp map. Side screens open over the paused
// battle through the battle itself and bring the menu back when they close.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/core/node.h"
#include "engine/core/pause_hold.h"
#include "game/battle_ui/pause_menu_host.h"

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

class DesktopHotkeys;
class PauseMenuHost;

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

    // Builds the menu for its battle, which owns it (as a child) and outlives it. The
    // battle's "SettingsButton" and "BackToMapButton" must stand in its HUD already.
    void setup(PauseMenuHost& level);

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
    void open_screen(std::string_view screen, std::string_view button);
    bool handle_input(engine::InputEvent& ev);

    PauseMenuHost* level_ = nullptr;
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
