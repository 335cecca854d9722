// The keyboard shortcuts of the battle screen and of any Screen that declares its own (the
// camp map), and their movable keyboard guide, the "Field Guide". Stands down while a text
// field has the focus, the game is paused, the battle is over or the developer menu is open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "game/kit/screen.h"

namespace engine {
class BaseButton;
class Button;
class KeyEvent;
class PanelContainer;
}  // namespace engine

namespace game {

class BattleScreen;
class PanelMover;
class UiSettings;

class DesktopHotkeys : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 15;
    static constexpr std::string_view PANEL_ID = "field_guide";

    explicit DesktopHotkeys(UiSettings& settings);

    // Keyboard features are on: not a touch device.
    static bool enabled(const engine::Node& from);

    // The guide's key list for a battle screen (with the Maelstrom's lines) or a screen's shortcuts.
    static std::string battle_keys(bool rift);
    static std::string screen_keys(const std::vector<Shortcut>& shortcuts);

    // The guide; the pause menu hides it when it opens.
    engine::PanelContainer* help_panel() const { return help_panel_.get(); }
    engine::BaseButton* help_button() const { return help_button_.get(); }
    PanelMover* mover() const { return mover_.get(); }
    void toggle_help();

    // A key event; true when it was consumed.
    bool handle_key(const engine::KeyEvent& key);

protected:
    void on_enter_tree() override;
    void input(engine::InputEvent& ev) override;

private:
    void build();
    bool stands_down(const engine::KeyEvent& key) const;
    bool is_screen_key(std::int32_t code) const;
    void battle_key(BattleScreen& battle, const engine::KeyEvent& key);
    const Shortcut* shortcut_of(std::int32_t code) const;
    void cycle_plots(BattleScreen& battle, bool backwards);

    UiSettings& settings_;
    BattleScreen* battle_ = nullptr;
    Screen* screen_ = nullptr;
    std::vector<Shortcut> shortcuts_;
    engine::NodeRef<engine::PanelContainer> help_panel_;
    engine::NodeRef<engine::BaseButton> help_button_;
    engine::NodeRef<PanelMover> mover_;
    bool built_ = false;
    bool early_input_ = false;
};

}  // namespace game
