// What the pause menu needs of the battle it pauses: the HUD it stands in, the battle's
// state, and the battle's own actions (the briefing, the overlay screens, leaving).
// The stage driver offers it; tests use a small fake battle.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Control;
class Node;
}  // namespace engine

namespace game {

class PauseMenuHost {
public:
    virtual ~PauseMenuHost() = default;

    // The HUD container: the menu button goes in it, and the battle's "SettingsButton" and
    // "BackToMapButton" stand in it until the menu takes them.
    virtual engine::Control& hud_layer() = 0;
    virtual bool level_over() const = 0;
    virtual bool nuclear_pending() const = 0;
    // The Maelstrom (no briefing replay, its boon ledger, its leave warning).
    virtual bool is_maelstrom() const = 0;
    virtual int level_number() const = 0;
    // The stage's title; "Defend the Road" when the stage names none.
    virtual std::string map_title() const = 0;

    // Clears the battlefield's open panels before the menu shows: the build menu and the
    // tower card close, an aimed ability or supply is cancelled, the ability drawer closes
    // and an unfolded supply list folds.
    virtual void close_field_panels() = 0;
    // Replays the stage briefing (refused by the battle where it has none).
    virtual void show_stage_dialogue() = 0;
    // Shows a side screen over the paused battle and returns it, or nullptr when refused.
    // When the screen asks to go back, the battle reopens the menu and focuses the button
    // named return_button.
    virtual engine::Node* open_battle_screen(std::string_view screen, std::string_view return_button) = 0;
    virtual void leave_battle_for_map() = 0;

    // The Maelstrom's extras.
    virtual bool offers_boon_ledger() const { return false; }
    virtual void open_boon_ledger() {}
    // Replaces the return question's detail line when given; read afresh each time.
    virtual std::optional<std::string> leave_warning() const { return std::nullopt; }
};

}  // namespace game
