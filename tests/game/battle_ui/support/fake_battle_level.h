// A small campaign battle for the battle interface's tests: a real `Battle` on a tiny field
// (a straight road, no placement spots, the services' recording fake), a HUD with the
// buttons and widgets the pause menu and the tips use, plots the tests place by the road,
// and a log of what the menu asked of it. The pause menu reads the battle itself, so the
// tests reach its states through the battle's commands; the tips still read the fields here.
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
#include "game/battle_ui/battle_tips_host.h"
#include "game/stage/stage_fixture.h"

namespace test_support {

class FakeBattleLevel : public engine::Node2D, public game::BattleTipsHost {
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
    // Builds a tower on the plot (the plot is switched off).
    engine::Node2D& build_tower(game::TowerPlot& plot);
    // Opens or closes the build menu and the tower card as the driver would.
    void set_tower_menu_open(bool open);
    void set_tower_card_open(bool open);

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

    // ---- BattleTipsHost ----
    engine::Node& level_node() override { return *this; }
    int level_number() const override { return stage; }
    bool level_over() const override { return over; }
    bool is_replay() const override { return replay; }
    int wave_index() const override { return waves_started; }
    bool wave_in_progress() const override { return wave_running; }
    int salvage_carried_in() const override { return salvage_in; }
    int first_tower_cost() const override { return 50; }
    engine::Path2D* road() const override { return road_.get(); }
    engine::Node2D* first_tower() const override { return towers_.empty() ? nullptr : towers_.front().get(); }
    bool tower_menu_open() const override { return menu_->visible(); }
    engine::Control* tower_menu() const override { return menu_.get(); }
    engine::Control* first_build_slot() const override { return build1_.get(); }
    bool tower_card_open() const override { return card_->visible(); }
    engine::Control* tower_card() const override { return card_.get(); }
    bool tower_card_folded() const override { return card_folded; }
    bool tower_card_rank_capped() const override { return rank_capped; }
    std::optional<engine::Rect2> tower_card_upgrade_rect() const override;
    engine::Control* start_wave_button() const override { return start_.get(); }
    engine::Control* auto_wave_toggle() const override { return auto_.get(); }
    engine::Control* pause_menu_button() const override;
    engine::Control* supplies_toggle() const override { return maelstrom ? nullptr : supplies_.get(); }
    engine::Control* gold_purse() const override { return purse_.get(); }
    engine::Control* favour_chip() const override { return favour ? favour_.get() : nullptr; }
    engine::Control* abilities_toggle() const override { return abilities_equipped ? abilities_.get() : nullptr; }
    bool briefing_showing() const override { return briefing; }
    void hold_countdown(bool held) override { countdown_held = held; }

    int stage = 1;
    std::string title;
    // The tips' view of the battle's end; the menu reads the battle's own.
    bool over = false, maelstrom = false, replay = false;
    bool refuse_screens = false;
    std::optional<std::string> warning;
    int waves_started = 0;
    bool wave_running = false;
    int salvage_in = 0;
    bool favour = false, abilities_equipped = false, briefing = false;
    bool card_folded = false, rank_capped = false;
    bool countdown_held = false;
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
    std::vector<engine::NodeRef<engine::Node2D>> towers_;
};

}  // namespace test_support
