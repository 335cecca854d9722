// The stage screen: the root of every campaign stage scene. It reads the scene's props, owns
// the `Battle` (the model: state, gold, waves, towers, supplies, outcome), builds the HUD around
// it, follows the battle's events, routes the clicks on plots and towers to the battle's
// commands, runs the back chain and shows the screens over the paused battle. It is a
// game::Screen shown Full, made by the "test_level" scene type with the run's services.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/weak_handle.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/battle_services.h"
#include "game/battle/stage_dialogue.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_menu.h"
#include "game/battle_ui/battle_speed_button.h"
#include "game/battle_ui/battle_status_bar.h"
#include "game/battle_ui/battle_wave_plate.h"
#include "game/battle_ui/boss_health_bar.h"
#include "game/battle_ui/gold_purse.h"
#include "game/battle_ui/lives_meter.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/start_wave_button.h"
#include "game/battle_ui/tower_buy_menu.h"
#include "game/battle_ui/tower_stats_panel.h"
#include "game/data/balance.h"
#include "game/data/run_modifiers.h"
#include "game/kit/screen.h"
#include "game/kit/screen_contracts.h"
#include "game/stage/field_selection.h"
#include "game/stage/over_battle_screens.h"
#include "game/stage/stage_hud.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Button;
class CanvasLayer;
class Label;
class OverlapWorld;
class PathFollower;
class Path2D;
class Timer;
}  // namespace engine

namespace game {

class BasicEnemy;
class EnemyEntranceArrow;
class HudScale;
class TowerPlot;
class ZoneBoss;

class StageScreen : public engine::Node2D,
                    public Screen,
                    public BattleScreen,
                    public StageNumberSource,
                    public ModifierAsker {
public:
    static constexpr int FAVOUR_ITEM_INDEX = 0;

    // context: the services it works with (none leaves it without a switcher and the field
    // without the input router).
    explicit StageScreen(StageSettings settings = {}, ScreenContext context = {}, std::string name = "StageScreen");
    ~StageScreen() override;

    // Read from the scene's named values "zone" and "map_title" when it enters, else these.
    std::string zone = "TARNWICK FRONTIER";
    std::string title = "Defend the Road";

    // ---- what the scene type (or a test) hands in before it enters ----
    // Null: the services found in the tree.
    std::unique_ptr<BattleServices> services;
    // What the widgets are built with besides the battle's services.
    StageWidgets widgets;

    // The model this screen shows.
    Battle& battle() { return *battle_; }
    const Battle& battle() const { return *battle_; }
    // The purse pays in Rift Shards (the endless battle).
    bool pays_in_shards() const { return battle_->rules().currency() == BattleCurrency::RiftShards; }

    // ---- the widgets it built ----
    engine::Control* hud_layer() const;
    battle_ui::GoldPurse* gold_purse() const { return hud_plates_ ? hud_plates_->gold_purse() : nullptr; }
    battle_ui::TowerBuyMenu* tower_menu() const { return selection_.menu(); }
    battle_ui::TowerStatsPanel* tower_stats_panel() const { return selection_.card(); }
    engine::Button* start_wave_button() const { return start_wave_button_.get(); }
    battle_ui::AutoWaveToggle* auto_wave_toggle() const { return auto_toggle_.get(); }
    BattleMenu* battle_menu() const { return battle_menu_.get(); }
    battle_ui::PlayerAbilities* player_abilities() const { return abilities_.get(); }
    engine::Control* favour_chip() const { return hud_plates_ ? hud_plates_->favour_chip() : nullptr; }
    // The briefing while it is up and not being removed.
    StageDialogue* stage_dialogue() const;

    // ---- what the widgets ask ----
    void close_tower_menu() { selection_.close_menu(); }
    void close_tower_stats() { selection_.close_card(); }
    // What the pause menu clears before it shows: the build menu, the tower card, an aimed
    // ability or supply, the ability drawer and an unfolded supply list.
    void close_field_panels();
    // What the ability bar and the supplies drawer are handed besides the battle.
    DrawerHooks drawer_hooks();
    void show_stage_dialogue();
    // The hearts and the wave readout redrawn after the lives were set directly (the
    // developer menu's god mode refills them that way, as no event of the battle does).
    void show_lives() { update_lives_label(); }
    // Opens a screen over the paused battle (see OverBattleScreens::open).
    engine::Control* open_battle_screen(BattleOverlayScreen screen, std::string_view return_button) {
        return over_battle_.open(std::move(screen), return_button);
    }
    OverBattleScreens& over_battle() { return over_battle_; }
    // The player leaves for the map (the battle ends as left).
    void leave_battle_for_map();

    // ---- StageNumberSource: what the towers read ----
    int level_number() const override { return battle_->settings().level_number; }

    // ---- BattleScreen: what the hotkeys read and ask ----
    bool level_over() const override { return battle_->state().level_over; }
    bool nuclear_pending() const override { return battle_->state().nuclear_pending; }
    bool item_confirmation_visible() const override;
    bool supply_targeting() const override;
    bool ability_targeting() const override;
    engine::BaseButton* battle_items_toggle() const override;
    engine::BaseButton* ability_menu_toggle() const override;
    engine::BaseButton* speed_button() const override;
    bool start_wave_ready() const override;
    engine::Node* selected_plot() const override;
    engine::Node* selected_tower() const override;
    bool tower_menu_visible() const override { return selection_.menu_visible(); }
    bool endless_battle() const override { return pays_in_shards(); }
    std::vector<BattlePlot> plots() const override;
    void on_start_wave_button_pressed() override { battle_->start_wave_now(); }
    void on_tower_option_pressed(int index) override;
    void on_upgrade_requested(engine::Node& tower) override;
    void on_sell_requested(engine::Node& tower) override;
    void on_overcharge_requested(engine::Node& tower) override;
    void on_plot_clicked(engine::Node& plot) override;
    void on_tower_clicked(engine::Node& tower) override;
    void back_to_map() override;

    // ---- the clicks ----
    void on_tower_clicked(BasicTower& tower);
    void on_plot_clicked(TowerPlot& plot);
    void on_upgrade_requested(BasicTower& tower);
    void on_sell_requested(BasicTower& tower);
    void on_overcharge_requested(BasicTower& tower);

    // ---- what the screen holds ----
    engine::Timer* spawn_timer() const { return spawn_timer_.get(); }
    engine::Timer* auto_start_timer() const { return auto_timer_.get(); }
    engine::Node2D* placement_spots() const { return spots_.get(); }
    engine::OverlapWorld* overlap_world() const { return world_.get(); }
    battle_ui::StartWaveButton* start_wave_face() const { return start_face_.get(); }
    battle_ui::LivesMeter* lives_meter() const { return hud_plates_ ? hud_plates_->lives_meter() : nullptr; }
    engine::Label* wave_label() const { return hud_plates_ ? hud_plates_->wave_label() : nullptr; }
    engine::Label* wave_detail() const { return hud_plates_ ? hud_plates_->wave_detail() : nullptr; }
    battle_ui::BossHealthBar* boss_hud() const { return boss_hud_.get(); }
    battle_ui::BattleItems* battle_items() const { return items_.get(); }
    ZoneBoss* active_boss() const { return battle_->active_boss(); }
    engine::CanvasLayer* battle_settings() const { return over_battle_.layer(); }
    TowerPlot* selected_plot_node() const { return selection_.plot(); }
    BasicTower* selected_tower_node() const { return selection_.tower(); }
    const std::vector<engine::NodeRef<EnemyEntranceArrow>>& entrance_arrows() const { return arrows_; }
    BattleServices& battle_services();
    BattleOutcome outcome() const { return battle_->outcome(); }
    int kills() const { return battle_->kills(); }

protected:
    // The back chain: the screen over the battle, the briefing, a tip, the pause menu, an aimed
    // supply or ability, an open drawer, the build menu or tower card; else the pause menu opens.
    void on_back() override;
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;
    void unhandled_input(engine::InputEvent& ev) override;
    // The wave readout and the hearts as the battle stands now.
    virtual void update_lives_label();
    // The battle ended: the card of its outcome (a left battle goes back to the map).
    virtual void on_ended(BattleOutcome outcome);
    void show_start_wave_plate(bool shown);

private:
    // start-up pieces
    void start_up();
    void take_references();
    void install_hud_scale();
    void follow_battle();
    void build_hud();
    void make_controls();
    void build_wave_widgets();
    // what the battle's events change
    void on_lives_changed(int lives, bool granted);
    void on_wave_started();
    void on_break_started(double wait, bool button_shown);
    void on_nuclear_launched();
    void show_supply_blast(engine::Vec2 at, double radius, engine::Color tint);

    std::unique_ptr<Battle> battle_;
    OverBattleScreens over_battle_;
    FieldSelection selection_;
    std::unique_ptr<BattleServices> own_services_;
    bool started_ = false;

    engine::NodeRef<engine::Timer> spawn_timer_;
    engine::NodeRef<engine::Timer> auto_timer_;
    engine::NodeRef<engine::Node2D> spots_;
    engine::NodeRef<engine::CanvasLayer> ui_layer_;
    engine::NodeRef<HudScale> hud_;
    engine::NodeRef<engine::OverlapWorld> world_;
    engine::NodeRef<engine::Button> start_wave_button_;
    engine::NodeRef<battle_ui::StartWaveButton> start_face_;
    engine::NodeRef<battle_ui::AutoWaveToggle> auto_toggle_;
    engine::NodeRef<battle_ui::BattleSpeedButton> speed_button_;
    std::unique_ptr<StageHud> hud_plates_;
    engine::NodeRef<battle_ui::BossHealthBar> boss_hud_;
    engine::NodeRef<battle_ui::BattleItems> items_;
    engine::NodeRef<battle_ui::PlayerAbilities> abilities_;
    engine::NodeRef<BattleMenu> battle_menu_;
    engine::NodeRef<StageDialogue> briefing_;
    std::vector<engine::NodeRef<EnemyEntranceArrow>> arrows_;
};

}  // namespace game
