// The battle as a model: what a stage's battle decides, with no widget. It holds the stage's
// settings and the battle's state, one ledger for the gold, the lives, the wave schedule (plan,
// spawn cadence, boss cue, break countdown: its `WaveSchedule`), the plots with the towers on
// them, the abilities' cooldowns and charges, and the outcome. Every change goes through a command that checks and
// then applies it, and is announced by an event the interface follows. What varies between kinds
// of battle is asked of its `BattleRules`.
//
// It works on a field: the stage scene's root, where towers and enemies join, its roads, its
// placement spots and its two timers. The screen that owns it steps it once per frame.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "game/battle/battle_ledger.h"
#include "game/battle/battle_rules.h"
#include "game/battle/battle_scene_types.h"
#include "game/battle/battle_services.h"
#include "game/battle/battle_types.h"
#include "game/battle/wave_schedule.h"
#include "game/data/balance.h"

namespace engine {
class Node2D;
class Path2D;
class PathFollower;
class Timer;
}  // namespace engine

namespace game {

class BasicEnemy;
class BasicTower;
class RunModifiers;
class SkillManager;
class TowerPlot;
class ZoneBoss;

// The battle's state, read through Battle::state().
struct BattleState {
    bool level_over = false;
    int wave_index = 0;
    int total_waves = 0;
    bool wave_in_progress = false;
    double wave_break_countdown = 60.0;
    balance::WavePlan current_plan;
    int enemies_to_spawn_this_wave = 0;
    int enemies_spawned_this_wave = 0;
    int enemies_alive = 0;
    int salvage_carried_in = 0;
    int starting_lives = 10;
    int lives = 10;
    int lives_lost_this_run = 0;
    bool is_replay = false;
    LeaderboardRun leaderboard_run;
    double leaderboard_checkpoint_time = 0.0;
    double map_freeze_left = 0.0;
    bool nuclear_pending = false;
    bool boss_cued = false;
    bool boss_spawned = false;
    bool boss_defeated = false;
};

class Battle : public engine::Tracked {
public:
    // The break countdown's two waits, as its schedule keeps them.
    static constexpr double WAVE_BREAK_SECONDS = WaveSchedule::BREAK_SECONDS;
    static constexpr double AUTO_WAVE_GRACE = WaveSchedule::AUTO_WAVE_GRACE;
    static constexpr double FREEZE_SECONDS = 8.0;
    static constexpr double AREA_FREEZE_RADIUS = 180.0;
    static constexpr double DYNAMITE_RADIUS = 180.0;
    static constexpr double DYNAMITE_DAMAGE = 250.0;
    // Art-specific: the tints of the area freeze's and the dynamite's blasts.
    static constexpr engine::Color FREEZE_BLAST = engine::Color::hex(0x70dfff);
    static constexpr engine::Color BOMB_BLAST = engine::Color::hex(0xff610d);
    static constexpr double LEADERBOARD_CHECKPOINT_SECONDS = 30.0;
    static constexpr double REINFORCEMENT_SPACING_PX = 36.0;
    static constexpr double SPLIT_SPACING_PX = 20.0;
    static constexpr double SPLIT_SCALE = 0.8;
    static constexpr double NUCLEAR_KILL_DAMAGE = 1e30;

    // The stage scene's nodes the battle works on.
    struct Field {
        // Where towers, plots and enemies join; its tree gives the clock and the pause.
        engine::Node2D* root = nullptr;
        // In scene order; the first is the main road.
        std::vector<engine::Path2D*> roads;
        engine::Node2D* spots = nullptr;
        engine::Timer* spawn_timer = nullptr;
        engine::Timer* auto_timer = nullptr;
    };

    // The four towers a battle offers, in build-slot order.
    static std::vector<TowerOption> default_tower_options();

    explicit Battle(StageSettings settings = {}, std::unique_ptr<BattleRules> rules = nullptr);
    ~Battle() override;

    // ---- handed in before it starts ----
    SceneOpener scene_opener;
    FrameSetSource frame_sets;
    // Tests and tools edit the settings before the battle starts.
    StageSettings& edit_settings() { return settings_; }
    // The developer menu and tests set a state directly.
    BattleState& edit_state() { return state_; }
    // Tests book towers they made themselves.
    GoldLedger& edit_ledger() { return ledger_; }

    // ---- starting, in three steps around the interface's own building ----
    // Reads the progress, the purse and the lives, and makes the run-modifier stack.
    void begin(Field field, BattleServices& services);
    // Spends the carried campfire favour; the favour spent, if any.
    std::optional<BattleFavour> carry_favour();
    // Makes the plots, hooks the timers and arms the first break.
    void open();
    // The field is leaving the tree: the run ends as left, unless it ended already.
    void field_exiting();
    bool field_leaving() const { return exiting_; }

    // ---- the per-frame step (the screen's frame, game time) ----
    void frame(double dt_sec);

    // ---- reading ----
    const StageSettings& settings() const { return settings_; }
    const BattleState& state() const { return state_; }
    BattleRules& rules() const { return *rules_; }
    BattleServices& services() const { return *services_; }
    const GoldLedger& ledger() const { return ledger_; }
    int gold() const { return ledger_.purse(); }
    // The gold standing in a tower (its ledger line; 0 for a tower the battle did not build).
    int invested_in(const BasicTower& tower) const;
    BattleOutcome outcome() const { return outcome_; }
    const BattleResult& result() const { return result_; }
    // Kills booked in this battle (enemies, reinforcements and the boss).
    int kills() const { return kills_; }
    const std::vector<TowerOption>& tower_options() const { return tower_options_; }
    const Field& field() const { return field_; }
    engine::Path2D* main_road() const { return field_.roads.empty() ? nullptr : field_.roads.front(); }
    int plot_spot_count() const;
    RunModifiers* run_mods() const { return run_mods_.get(); }
    ZoneBoss* active_boss() const;
    // Every plot, and every tower with its plot in order of building.
    const std::vector<engine::NodeRef<TowerPlot>>& plot_nodes() const { return plots_; }
    std::vector<std::pair<BasicTower*, TowerPlot*>> tower_plots() const;
    // The enemies, reinforcements and boss on the field, not being removed: each a BasicEnemy.
    std::vector<engine::Node2D*> enemies() const;
    AbilityLedger& abilities() { return abilities_; }

    // ---- commands ----
    BuildResult build_tower(TowerPlot* plot, int option);
    bool upgrade(BasicTower& tower);
    bool sell(BasicTower& tower);
    bool overcharge(BasicTower& tower);
    // True when one supply was spent and applied; `at` is in battle coordinates.
    bool use_item(std::string_view id, engine::Vec2 at = {});
    // Casts an equipped ability through the abilities module's effect; false when refused.
    bool cast(std::string_view ability, engine::Vec2 at = {});
    // Starts the next wave now; false when none may start.
    bool start_wave_now() { return schedule_.start_now(); }
    // Ends the running wave once nothing is left of it (it may cue a due boss instead).
    void check_wave_complete() { schedule_.check_complete(); }
    // Cues the zone boss's entrance now (the developer menu); nothing once cued, spawned or over.
    void cue_boss() { schedule_.cue_boss(); }
    // Re-arms the running break (the auto-wave switch changed).
    void rearm_break() { schedule_.rearm_break(); }
    // Holds the break countdown where it stands (the first battle's tips are teaching), or lets
    // it run on; a break armed while held waits too.
    void hold_break(bool held) { schedule_.hold_break(held); }
    bool break_held() const { return schedule_.break_held(); }
    // The player leaves for the map: announced, then ended as left.
    void leave();
    // An enemy reached the end of its road: Last Stand blocks it, else the rules book it.
    void escape();
    // One spawn of the running wave now, the zone boss, and reinforcements of count at a point of
    // a road.
    void spawn_enemy();
    void spawn_boss();
    void spawn_reinforcements(const std::string& skin, int count, double progress_px, engine::Path2D* road);
    // The children of a creature that split at a point of a road: count creatures spaced
    // SPLIT_SPACING_PX back from it, each with health_ratio of a fresh one's health, no reward,
    // the parent's look (when given) and SPLIT_SCALE of its size. Not counted as spawns of the wave.
    void spawn_split(engine::Path2D* road, double progress_px, int count, double health_ratio, FramesPtr look);
    // Replaces the rules before the battle begins.
    void set_rules(std::unique_ptr<BattleRules> rules);

    // ---- what the rules command ----
    void add_gold(long long amount);
    bool spend_gold(int amount);
    // Lives go to at least 1; nothing after the end or for 0.
    void grant_lives(int amount);
    // Takes lives off (booked as lost), never below 0.
    void take_lives(int amount);
    void arm_next_wave(double countdown_sec) { schedule_.arm_break(countdown_sec); }
    void win();
    void lose();
    void set_result(BattleResult result) { result_ = result; }
    void forfeit_towers() { ledger_.forfeit_towers(); }
    // Who applies an ability's effect; false when its target is refused.
    std::function<bool(std::string_view ability, engine::Vec2 at)> ability_effect;

    // ---- events ----
    engine::Signal<int> gold_changed;
    // The lives now; granted when they were given (the meter's maximum may grow).
    engine::Signal<int, bool> lives_changed;
    engine::Signal<int> wave_started;
    engine::Signal<int> wave_cleared;
    // A break began: its wait, and whether the Start Wave button shows for it.
    engine::Signal<double, bool> break_started;
    engine::Signal<BasicTower&, TowerPlot&> tower_built;
    engine::Signal<BasicTower&> tower_upgraded;
    engine::Signal<BasicTower&, int> tower_sold;
    engine::Signal<BasicTower&> tower_overcharged;
    engine::Signal<> boss_cued;
    engine::Signal<ZoneBoss&> boss_arrived;
    // A blast of a supply at a point: its radius and tint.
    engine::Signal<engine::Vec2, double, engine::Color> supply_blast;
    // The Nuclear Bomb was launched: the screen plays its sequence, then strike() and finish_nuclear().
    engine::Signal<> nuclear_launched;
    // The player is leaving; the battle ends right after.
    engine::Signal<> leaving;
    engine::Signal<BattleOutcome> ended;

    // The Nuclear Bomb's blow and the stage won after it.
    void nuclear_strike();
    void finish_nuclear();

private:
    void enemy_died(int reward);
    void enemy_removed();
    void boss_died(int reward);
    void add_enemy(std::unique_ptr<engine::Node> node, engine::PathFollower& follower, bool boss);
    engine::PathFollower& new_follower(engine::Path2D& road, double progress_px = 0.0);
    void make_plots();
    void stop_battle();
    void start_nuclear();
    engine::Path2D* spawn_road(SpawnKind kind) const;

    StageSettings settings_;
    BattleState state_;
    std::unique_ptr<BattleRules> rules_;
    BattleServices* services_ = nullptr;
    Field field_;
    GoldLedger ledger_;
    AbilityLedger abilities_;
    WaveSchedule schedule_{*this};
    BattleOutcome outcome_ = BattleOutcome::Running;
    BattleResult result_;
    int kills_ = 0;
    bool exiting_ = false;
    std::vector<TowerOption> tower_options_ = default_tower_options();
    engine::NodeRef<RunModifiers> run_mods_;
    engine::NodeRef<ZoneBoss> active_boss_;
    std::vector<engine::NodeRef<TowerPlot>> plots_;
    std::vector<FramesPtr> skins_;
};

}  // namespace game
