// A small campaign battle for the battle interface's tests: a real `Battle` on a tiny field
// (a straight road, no placement spots, the services' recording fake), a HUD with the
// buttons and widgets the pause menu and the tips use, plots the tests place by the road,
// and a log of what the menu asked of it. The pause menu and the tips read the battle itself,
// so the tests reach its states through the battle; of the screen the tips see only the widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/geom/path_2d.h"
#include "engine/ui/button.h"
#include "engine/ui/control.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/battle_tips.h"
#include "game/stage/stage_fixture.h"

namespace test_support {

class FakeBattleLevel : public engine::Node2D {
public:
    explicit FakeBattleLevel(int stage = 1);
    ~FakeBattleLevel() override;

    // Begins the battle on the field once the level is the current screen; `maelstrom` gives
    // it rules that pay in Rift Shards, and the menu the Maelstrom's extras.
    void begin_battle(bool maelstrom = false);
    // A Nuclear Bomb in stock, used: the strike is pending until its sequence ends.
    void launch_nuclear();

    // The road runs from (0, 500) to (1900, 500); plots are placed by the tests.
    game::TowerPlot& add_plot(std::string name, engine::Vec2 at);
    // Builds a Basic Tower on the plot through the battle, paid for.
    engine::Node2D& build_tower(game::TowerPlot& plot);
    // Opens or closes the build menu and the tower card as the driver would.
    void set_tower_menu_open(bool open);
    void set_tower_card_open(bool open);
    // The build menu's first slot and the tower card, as the tips point at them.
    engine::Control* first_build_slot() const { return build1_.get(); }
    engine::Control* tower_card() const { return card_.get(); }

    // What a screen hands its pause menu besides the battle.
    game::BattleMenuHooks menu_hooks();
    engine::Control& hud_layer() { return *hud_; }
    void close_field_panels();
    engine::Node* open_battle_screen(std::string_view screen, std::string_view return_button);

    // The battle is over or a Nuclear Bomb's strike is pending: the screen refuses its menu.
    bool battle_over() const;

    // The overlay screen open now, and its closing (what the driver does on back_requested).
    engine::Control* overlay() const;
    void close_overlay();

    // What the screen hands the tips: the widgets here, answering the flags below.
    game::BattleTipsWidgets tips_widgets();
    // The state the tips read, set on the battle (the wave started, the salvage brought in).
    void set_waves(int started, bool running);
    void set_salvage_carried_in(int gold);
    // The battle ends as a defeat.
    void lose();
    bool countdown_held() const { return battle && battle->break_held(); }

    int stage = 1;
    std::string title;
    bool maelstrom = false;
    bool refuse_screens = false;
    std::optional<std::string> warning;
    bool favour = false, abilities_equipped = false, briefing = false;
    bool card_folded = false, rank_capped = false;
    std::vector<std::string> log;

    std::vector<std::string> services_log;
    battle_test::RecordingServices services{services_log};
    std::unique_ptr<game::Battle> battle;

private:
    engine::NodeRef<engine::Control> hud_;
    engine::NodeRef<engine::Path2D> road_;
    engine::NodeRef<engine::Control> menu_;
    engine::NodeRef<engine::Button> build1_;
    engine::NodeRef<engine::Control> card_;
    engine::NodeRef<engine::Button> upgrade_;
    engine::NodeRef<engine::Button> start_;
    engine::NodeRef<engine::Button> auto_;
    engine::NodeRef<engine::Button> supplies_;
    engine::NodeRef<engine::Control> purse_;
    engine::NodeRef<engine::Control> favour_;
    engine::NodeRef<engine::Button> abilities_;
    engine::NodeRef<engine::CanvasLayer> overlay_layer_;
    engine::PauseHold overlay_hold_;
};

}  // namespace test_support
