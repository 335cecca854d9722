// The stage driver as the pause menu reads it: the driver's view of the battle, its
// neighbours the menu clears before it shows, and the side screens the menu opens over
// the paused battle.
#pragma once

#include <functional>
#include <string_view>

#include "game/battle/battle_widgets.h"
#include "game/battle_ui/pause_menu_host.h"

namespace game {

// Makes the side screen of a name ("encyclopedia", "achievements", "rankings", "feedback").
using OverlayScreenMaker = std::function<BattleOverlayScreen(std::string_view screen)>;

// The plain stand-in of each side screen, until the real ones are given to the kit.
BattleOverlayScreen make_stand_in_overlay(std::string_view screen);

class LevelMenuHost : public PauseMenuHost {
public:
    // level owns the menu that owns this host, so it outlives it.
    explicit LevelMenuHost(BattleLevel& level, OverlayScreenMaker make_screen = make_stand_in_overlay);

    engine::Control& hud_layer() override;
    bool level_over() const override { return level_.level_over(); }
    bool nuclear_pending() const override { return level_.nuclear_pending(); }
    bool is_maelstrom() const override;
    int level_number() const override { return level_.level_number(); }
    std::string map_title() const override { return level_.map_title(); }
    void close_field_panels() override;
    void show_stage_dialogue() override { level_.show_stage_dialogue(); }
    engine::Node* open_battle_screen(std::string_view screen, std::string_view return_button) override;
    void leave_battle_for_map() override { level_.leave_battle_for_map(); }
    bool offers_boon_ledger() const override;
    void open_boon_ledger() override;
    std::optional<std::string> leave_warning() const override;

private:
    BattleLevel& level_;
    OverlayScreenMaker make_screen_;
    // Where the driver offers no hud layer (it always does once built).
    engine::Control empty_hud_;
};

}  // namespace game
