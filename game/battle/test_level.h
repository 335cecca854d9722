// The stage driver: the root of every campaign stage scene. It runs one battle from the first
// countdown to victory, defeat or leaving: the battle's state, the wave loop, the towers and
// plots, the zone boss's wave, the supplies, the HUD it builds around itself and the clicks and
// back requests it routes. The Maelstrom's driver derives from it; every operation it may
// replace or extend is virtual.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/pause_hold.h"
#include "engine/core/weak_handle.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/battle_services.h"
#include "game/battle/battle_widgets.h"
#include "game/data/balance.h"
#include "game/data/run_modifiers.h"
#include "game/kit/screen_contracts.h"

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

// Makes a fresh node of one packaged scene; empty when the scene could not be read.
using SceneMaker = std::function<std::unique_ptr<engine::Node>()>;
// Opens a packaged scene by path ("scenes/enemies/basic_enemy").
using SceneOpener = std::function<SceneMaker(const std::string& path)>;

// What a stage scene sets on its driver; the defaults stand where it sets nothing.
struct StageSettings {
    int level_number = 1;
    std::string enemy_scene;
    // Creature frame sets by packaged path, handed to spawns in rotation.
    std::vector<std::string> enemy_skins;
    std::string tower_plot_scene;
    bool use_balance_curve = true;
    int enemies_per_wave = 15;
    int starting_gold = 150;
    int starting_lives = 10;
    double wave_pressure = 1.0;  // 0.5..1.5
    bool zone_boss_enabled = true;
    double boss_health_multiplier = 2.5;  // 0.1..4.0
};

// The battle's state; the driver writes it (the developer menu too).
struct BattleState {
    bool level_over = false;
    int wave_index = 0;
    int total_waves = 0;
    bool wave_in_progress = false;
    double wave_break_countdown = BattleLevel::WAVE_BREAK_SECONDS;
    balance::WavePlan current_plan;
    int enemies_to_spawn_this_wave = 0;
    int enemies_spawned_this_wave = 0;
    int enemies_alive = 0;
    int battle_gold = 0;
    int salvage_carried_in = 0;
    int starting_lives = 10;
    int lives = 10;
    int lives_lost_this_run = 0;
    bool is_replay = false;
    bool uses_rift_shards = false;
    int tower_gold_spent = 0;
    int tower_gold_invested = 0;
    LeaderboardRun leaderboard_run;
    double leaderboard_checkpoint_time = 0.0;
    double map_freeze_left = 0.0;
    bool nuclear_pending = false;
    bool boss_cued = false;
    bool boss_spawned = false;
    bool boss_defeated = false;
};

// How a battle ended, for the headless summary.
enum class BattleOutcome { Running, Victory, Defeat, Left };

class TestLevel : public engine::Node2D,
                  public BattleLevel,
                  public BattleScreen,
                  public StageNumberSource,
                  public ModifierAsker {
public:
    static constexpr double LEADERBOARD_CHECKPOINT_SECONDS = 30.0;
    static constexpr double BOSS_ENTRY_SECONDS = 6.0;
    static constexpr int BOSS_ENTRY_TAIL_MIN = 3;
    static constexpr int BOSS_ENTRY_TAIL_MAX = 10;
    static constexpr double BOSS_MUSIC_LEAD_SECONDS = 4.0;
    static constexpr double REINFORCEMENT_SPACING_PX = 36.0;
    static constexpr double DEFEAT_REFUND_RATIO = 0.4;
    static constexpr double NUCLEAR_KILL_DAMAGE = 1e30;
    static constexpr int FAVOUR_ITEM_INDEX = 0;

    // The four towers a battle offers, in build-slot order; filled on construction.
    static std::vector<TowerOption> default_tower_options();
    // 3 with no life lost, 2 while twice the losses stay under the starting lives, else 1.
    static int stars_for(int lives_lost, int starting_lives);
    // The spawns still to come at which the boss is cued, for a wave of count spawns.
    static int boss_cue_tail(int count, double spawn_interval);
    // A sum of gold held to the purse's range: never below 0 nor past the largest int.
    static int clamped_gold(long long amount);

    explicit TestLevel(std::string name = "TestLevel");
    ~TestLevel() override;

    StageSettings settings;
    BattleState state;
    // Read from the scene's named values "zone" and "map_title" when it enters, else these.
    std::string zone = "TARNWICK FRONTIER";
    std::string title = "Defend the Road";

    // ---- what the scene type (or a test) hands in before it enters ----
    SceneOpener scene_opener;
    FrameSetSource frame_sets;
    // Null: the services found in the tree.
    std::unique_ptr<BattleServices> services;
    // Null: the kit installed in the tree, else the stand-ins.
    std::optional<BattleWidgetKit> widget_kit;

    // ---- BattleLevel: what the widgets read and ask ----
    engine::Node2D& level_node() override { return *this; }
    int gold() const override { return state.battle_gold; }
    bool uses_rift_shards() const override { return state.uses_rift_shards; }
    bool level_over() const override { return state.level_over; }
    bool nuclear_pending() const override { return state.nuclear_pending; }
    bool wave_in_progress() const override { return state.wave_in_progress; }
    int wave_index() const override { return state.wave_index; }
    int total_waves() const override { return state.total_waves; }
    int level_number() const override { return settings.level_number; }
    bool is_replay() const override { return state.is_replay; }
    int salvage_carried_in() const override { return state.salvage_carried_in; }
    double map_freeze_left() const override { return state.map_freeze_left; }
    std::string map_title() const override { return title; }
    const std::vector<TowerOption>& tower_options() const override { return tower_options_; }
    std::vector<std::pair<BasicTower*, TowerPlot*>> tower_plots() const override;
    RunModifiers* run_mods() const override { return run_mods_.get(); }
    engine::Path2D* path_2d() const override { return path_.get(); }
    engine::Control* hud_layer() const override;
    TowerBuyMenu* tower_menu() const override { return tower_menu_.get(); }
    TowerStatsPanel* tower_stats_panel() const override { return tower_stats_.get(); }
    engine::Button* start_wave_button() const override { return start_wave_button_.get(); }
    AutoWaveToggle* auto_wave_toggle() const override { return auto_toggle_.get(); }
    BattleMenu* battle_menu() const override { return battle_menu_.get(); }
    PlayerAbilities* player_abilities() const override { return abilities_.get(); }
    void add_gold(int amount) override;
    bool spend_gold(int amount) override;
    void close_tower_menu() override;
    void close_tower_stats() override;
    std::vector<engine::Node2D*> battle_enemies() const override;
    bool use_battle_item(std::string_view id, engine::Vec2 at = {}) override;
    bool is_nuclear_blocked() const override;
    void show_stage_dialogue() override;
    engine::Control* open_battle_screen(BattleOverlayScreen screen, std::string_view return_button) override;
    void leave_battle_for_map() override;

    // ---- BattleScreen: what the hotkeys read and ask ----
    bool item_confirmation_visible() const override;
    bool supply_targeting() const override;
    bool ability_targeting() const override;
    engine::BaseButton* battle_items_toggle() const override;
    engine::BaseButton* ability_menu_toggle() const override;
    engine::BaseButton* speed_button() const override;
    bool start_wave_ready() const override;
    engine::Node* selected_plot() const override;
    engine::Node* selected_tower() const override;
    bool tower_menu_visible() const override;
    std::vector<BattlePlot> plots() const override;
    void request_back() override;
    void on_start_wave_button_pressed() override;
    void on_tower_option_pressed(int index) override;
    void on_upgrade_requested(engine::Node& tower) override;
    void on_sell_requested(engine::Node& tower) override;
    void on_overcharge_requested(engine::Node& tower) override;
    void on_plot_clicked(engine::Node& plot) override;
    void on_tower_clicked(engine::Node& tower) override;
    void back_to_map() override;

    // ---- the loop (the endless driver replaces or extends these) ----
    virtual void begin_wave_now();
    virtual void arm_next_wave(double countdown_sec);
    virtual void grant_lives(int amount);
    virtual void lose_life();
    virtual void level_complete();
    virtual void game_over();
    virtual void on_tower_clicked(BasicTower& tower);
    virtual void on_plot_clicked(TowerPlot& plot);
    virtual void on_upgrade_requested(BasicTower& tower);
    virtual void on_sell_requested(BasicTower& tower);
    virtual void on_overcharge_requested(BasicTower& tower);
    virtual void update_lives_label();
    virtual void spawn_enemy();
    virtual void spawn_boss();
    virtual void cue_boss_entrance();
    virtual void spawn_boss_reinforcements(const std::string& skin, int count, double progress_px);
    virtual void on_boss_reached_end();

    // ---- what the battle holds ----
    engine::Timer* spawn_timer() const { return spawn_timer_.get(); }
    engine::Timer* auto_start_timer() const { return auto_timer_.get(); }
    engine::Node2D* placement_spots() const { return spots_.get(); }
    engine::OverlapWorld* overlap_world() const { return world_.get(); }
    StartWaveFace* start_wave_face() const { return start_face_.get(); }
    LivesMeter* lives_meter() const { return lives_meter_.get(); }
    engine::Label* wave_label() const { return wave_label_.get(); }
    engine::Label* wave_detail() const { return wave_detail_.get(); }
    BossHealthBar* boss_hud() const { return boss_hud_.get(); }
    BattleItems* battle_items() const { return items_.get(); }
    ZoneBoss* active_boss() const { return active_boss_.get(); }
    engine::CanvasLayer* battle_settings() const { return battle_settings_.get(); }
    TowerPlot* selected_plot_node() const { return selected_plot_.get(); }
    BasicTower* selected_tower_node() const { return selected_tower_.get(); }
    const std::vector<engine::NodeRef<EnemyEntranceArrow>>& entrance_arrows() const { return arrows_; }
    BattleServices& battle_services();
    BattleOutcome outcome() const { return outcome_; }
    // Kills booked in this battle (enemies, reinforcements and the boss).
    int kills() const { return kills_; }

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;
    void unhandled_input(engine::InputEvent& ev) override;

    // ---- overridable steps ----
    virtual void start_up();
    virtual void frame_step(double dt_sec);
    virtual void build_hud();
    virtual void build_map_nameplate();
    virtual void start_wave();
    virtual const balance::Preset& difficulty_preset();
    virtual std::string difficulty_label();
    virtual balance::WavePlan plan_for_wave(int wave);
    virtual void apply_plan_to_enemy(BasicEnemy& enemy);
    virtual void on_enemy_died(int reward);
    virtual void on_enemy_removed();
    virtual void check_wave_complete();
    virtual bool is_boss_wave() const;
    virtual void cue_boss_music();
    virtual void on_boss_died(int reward);
    virtual void cue_level_music();

    // Made from the kit (or the stand-ins).
    const BattleWidgetKit& kit();

private:
    // start-up pieces
    void take_references();
    void install_hud_scale();
    void hang_favour_chip(const BattleFavour& favour);
    void apply_campfire_favour();
    void make_plots();
    void make_controls();
    void build_wave_widgets();
    void make_rank_toast();
    void play_nameplate_intro();
    // loop pieces
    void spawn_tick();
    void on_auto_wave_changed(bool on);
    void show_start_wave_plate(bool shown);
    void test_boss_cue();
    void boss_arrives();
    void add_enemy(std::unique_ptr<engine::Node> node, engine::PathFollower& follower, bool boss);
    engine::PathFollower& new_follower(double progress_px = 0.0);
    void freeze_on_entry(BasicEnemy& enemy);
    void stop_battle();
    // supplies
    void start_nuclear();
    void nuclear_damage();
    // screens
    void close_battle_screen(const std::string& return_button);
    engine::Node* stage_dialogue_node() const;

    std::vector<TowerOption> tower_options_ = default_tower_options();
    std::unique_ptr<BattleServices> own_services_;
    std::optional<BattleWidgetKit> kit_;
    BattleOutcome outcome_ = BattleOutcome::Running;
    int kills_ = 0;
    bool started_ = false;
    bool exiting_ = false;

    engine::NodeRef<engine::Path2D> path_;
    engine::NodeRef<engine::Timer> spawn_timer_;
    engine::NodeRef<engine::Timer> auto_timer_;
    engine::NodeRef<engine::Node2D> spots_;
    engine::NodeRef<engine::CanvasLayer> ui_layer_;
    engine::NodeRef<HudScale> hud_;
    engine::NodeRef<engine::OverlapWorld> world_;
    engine::NodeRef<RunModifiers> run_mods_;
    engine::NodeRef<TowerBuyMenu> tower_menu_;
    engine::NodeRef<TowerStatsPanel> tower_stats_;
    engine::NodeRef<engine::Button> start_wave_button_;
    engine::NodeRef<StartWaveFace> start_face_;
    engine::NodeRef<AutoWaveToggle> auto_toggle_;
    engine::NodeRef<BattleSpeedButton> speed_button_;
    engine::NodeRef<LivesMeter> lives_meter_;
    engine::NodeRef<engine::Label> wave_label_;
    engine::NodeRef<engine::Label> wave_detail_;
    engine::NodeRef<BattleStatusBar> status_bar_;
    engine::NodeRef<BattleWavePlate> nameplate_;
    engine::NodeRef<BattleWavePlate> rank_toast_;
    engine::NodeRef<BossHealthBar> boss_hud_;
    engine::NodeRef<BattleItems> items_;
    engine::NodeRef<PlayerAbilities> abilities_;
    engine::NodeRef<BattleMenu> battle_menu_;
    engine::NodeRef<engine::CanvasLayer> battle_settings_;
    // Held while a screen stands over the battle.
    engine::PauseHold screen_hold_;
    engine::NodeRef<ZoneBoss> active_boss_;
    engine::NodeRef<TowerPlot> selected_plot_;
    engine::NodeRef<BasicTower> selected_tower_;
    std::vector<engine::NodeRef<EnemyEntranceArrow>> arrows_;
    std::vector<engine::NodeRef<TowerPlot>> plots_;
    // Every tower with its plot, in order of building.
    std::vector<std::pair<engine::NodeRef<BasicTower>, engine::NodeRef<TowerPlot>>> towers_;
    std::vector<FramesPtr> skins_;
    bool start_plate_shown_ = true;
    engine::Tween* plate_tween_ = nullptr;
};

}  // namespace game
