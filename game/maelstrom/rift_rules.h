// What the Maelstrom decides: a descent on a road with two arms, fought for Rift Shards, with no
// last wave. Waves come from the endless planner and alternate their creatures between the arms,
// a boss closes every tenth wave, escapes and boss breaches drain lives, kills pay shards, and the
// descent ends only in defeat or by leaving. Between waves the descent is saved to the profile's
// "rift_run.json" and a later battle resumes it (rift_descent_save.cpp). The empty members below
// are where the pickups come in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "game/battle/battle_rules.h"
#include "game/data/balance_rift.h"
#include "game/data/boon.h"
#include "game/data/rift_mutation_data.h"
#include "game/data/rift_tide.h"
#include "game/data/run_modifiers.h"
#include "game/maelstrom/rift_run_save.h"
#include "game/services/frame_sets.h"

namespace engine {
class Path2D;
}

namespace game {

class BasicTower;
class RiftWisp;
class ShardCache;
class TowerPlot;

// What the descent decides. It answers the run-modifier stack as the endless battle (the only
// one that may set the rules and tide layers).
class RiftRules : public BattleRules, public ModifierAsker {
public:
    // The countdown after every cleared wave, in real time.
    static constexpr double RIFT_WAVE_BREAK_SECONDS = 25.0;
    static constexpr int BOSS_REWARD_BASE = 100;
    static constexpr int BOSS_REWARD_PER_WAVE = 10;
    static constexpr int SPLIT_CHILDREN = 2;
    static constexpr double SHIELD_RATIO = 0.5;
    static constexpr double RESISTANCE_MAX = 0.9;
    static constexpr double SPAWN_INTERVAL_STEP = 0.05;
    // Under Stormside, towers this near arm B (inclusive) fire at this factor of their interval.
    static constexpr double STORMSIDE_REACH = 220.0;
    static constexpr double STORMSIDE_INTERVAL = 1.35;
    // The relic card's accent when its tide names none.
    static constexpr const char* RELIC_ACCENT = "f5ce76";
    // A resumed break never runs shorter than this.
    static constexpr double RIFT_RESUME_MIN_BREAK = 15.0;
    // The break-time poll looks at most this often (real time).
    static constexpr double RUN_SAVE_CHECK_SECONDS = 0.5;
    // The saved keys that change by themselves and never make the poll write.
    static constexpr std::array<std::string_view, 2> RUN_SAVE_DRIFTING = {"break_left", "saved_at"};

    // Where the descent's generator takes its seed: secure random bytes in the game, a fixed
    // number in tests.
    using SeedSource = std::function<std::uint64_t()>;
    // A seed from the operating system's secure source.
    static std::uint64_t secure_seed();

    explicit RiftRules(SeedSource seed_source = {});

    // ---- the descent's state ----
    // [arm A, arm B]: the scene's first road and "PathB".
    std::vector<engine::NodeRef<engine::Path2D>> battle_paths;
    // Wave creatures spawned in this descent over all waves; even sends the next down arm A.
    int spawn_serial = 0;
    int waves_survived = 0;
    // Shards paid by kills, bosses included, after kill scaling.
    int run_shards_earned = 0;
    bool new_best = false;
    // The descent's one generator: every random choice of the descent draws from it, in order.
    engine::Random rift_rng;
    bool boss_is_herald = false;

    // ---- the run layers' state ----
    // The descent's tide (0: none), read once when a new descent starts.
    int tide_number = 0;
    // The wave just cleared earns an offer that has not closed yet.
    bool boon_offer_due = false;
    // A slain herald owes its tide's relic at the next offer.
    bool relic_due = false;
    // This descent has set its tide's deepest wave.
    bool new_tidemark = false;
    // AUTO overcharge for towers built from now on, and the all-towers toggle.
    bool auto_overcharge_all = false;
    // The mutations rolled at this wave's start, for the banner (empty when none was rolled).
    std::vector<rift_mutation_data::Mutation> rolled_this_wave;

    // The wave plan with the run's count, health and speed factors applied.
    static balance::WavePlan scale_plan(balance::WavePlan plan, double count_factor, double hp_factor,
                                        double speed_factor);
    // A kill reward under the kill-shard factor: 0 stays 0, else at least 1.
    static int kill_shards(int reward, double factor);
    // The catalogue row and the arm (0 A, 1 B) of the boss of boss wave `wave`.
    static int boss_row(int wave);
    static int boss_arm(int wave);
    static int boss_reward(int wave) { return BOSS_REWARD_BASE + BOSS_REWARD_PER_WAVE * wave; }

    // Drains count lives one at a time, stopping once the descent is over.
    void drain_lives(Battle& battle, int count);
    // A wave fully cleared: the records, the bonuses and the next countdown.
    void finish_rift_wave(Battle& battle);
    // A dying creature split at progress_px on arm.
    void split(Battle& battle, engine::Path2D* arm, double progress_px, double health_ratio, int count, FramesPtr look);

    // ---- BattleRules ----
    bool uses_rift_shards() const override { return true; }
    bool offers_supplies() const override { return false; }
    bool offers_overcharge() const override { return true; }
    bool offers_briefing() const override { return false; }
    bool carries_favour() const override { return false; }
    bool keeps_salvage() const override { return false; }
    int max_speed() const override { return 3; }
    bool has_victory() const override { return false; }

    int total_waves(const Battle&) const override { return 0; }
    balance::WavePlan plan_for_wave(Battle& battle, int wave) const override;
    const balance::Preset& difficulty_preset(Battle& battle) const override;
    std::string difficulty_label(Battle& battle) const override;
    void set_up_creature(Battle& battle, BasicEnemy& enemy, SpawnKind kind) override;
    int spawn_road(const Battle& battle, SpawnKind kind) override;
    bool is_boss_wave(Battle& battle) const override;
    const boss_catalog::Boss* boss_for_wave(Battle& battle) const override;
    void set_up_boss(Battle& battle, ZoneBoss& boss, const boss_catalog::Boss& row) override;
    bool nuclear_blocked(Battle&) const override { return true; }

    void began(Battle& battle) override;
    void wave_starting(Battle& battle) override;
    void wave_began(Battle& battle) override;
    void frame(Battle& battle, double dt_sec) override;
    void kill_paid(Battle& battle, int reward) override;
    void escape(Battle& battle) override;
    void breach(Battle& battle) override;
    void wave_cleared(Battle& battle) override;
    void boss_killed(Battle& battle) override;
    void play_level_music(Battle& battle) override;
    void play_boss_music(Battle&) override {}
    void victory(Battle&) override {}
    void defeat(Battle& battle) override;
    void leaving(Battle& battle) override;

    // ---- the run layers (rift_run_layers.cpp) ----
    // Start-up, after the base: the rules layer, the tide and the stack's listeners.
    void install_run_layers(Battle& battle);
    // The tide layer, the leaderboard run's tide and the console line; announced by tide_set.
    void set_tide(Battle& battle, int number);
    // The tide's relic; an empty boon without a tide, without a relic or once it is held.
    const Boon& tide_relic(const Battle& battle) const;
    // The relic card's accent: the tide's, else RELIC_ACCENT.
    std::string relic_accent() const;
    // A bought boon's one-off lives and shards (never on a restore).
    void on_boon_applied(Battle& battle, const ModifierRecord& boon);
    // The mutation cycle at the start of `wave`: the rows newly rolled, empty when none was.
    std::vector<rift_mutation_data::Mutation> sync_mutations_for_wave(Battle& battle, int wave);
    // The ids a new roll keeps out: the mutations active now and the tide's twin.
    std::vector<std::string> mutation_avoid(const Battle& battle) const;
    // Forces the known ids of the list as the set of the next cycle (the developer menu).
    std::vector<rift_mutation_data::Mutation> set_mutations_by_id(Battle& battle, const std::vector<std::string>& ids);
    std::vector<rift_mutation_data::Mutation> active_mutations(const Battle& battle) const;
    // Waves the active set still governs, counting the running one; 0 without mutations.
    int mutation_waves_left(const Battle& battle) const;
    // Stormside's attack-interval factor on every built tower (1.0 without it).
    void apply_site_mults(Battle& battle);
    // A herald fell: its tide's relic is owed, unless held.
    void on_herald_slain(Battle& battle);
    // The return question's detail line.
    std::string leave_warning(const Battle& battle) const;

    // ---- the roster and overcharge (rift_overcharge.cpp); an empty group is the roster ----
    // Built towers that still stand and can overcharge, in plot order.
    std::vector<BasicTower*> roster_towers(const Battle& battle) const;
    // The group's towers still standing and built, in its order; the roster for an empty group.
    std::vector<BasicTower*> group_towers(const Battle& battle, const std::vector<BasicTower*>& group) const;
    // How many of the group the purse could overcharge now, strongest first.
    int ready_surge_count(const Battle& battle, const std::vector<BasicTower*>& group) const;
    // Overcharges every tower of the group the purse covers, strongest first; the number started.
    int surge_all_ready(Battle& battle, const std::vector<BasicTower*>& group);
    bool all_towers_auto(const Battle& battle, const std::vector<BasicTower*>& group) const;
    // AUTO on for the whole group unless it all has it, else off.
    void toggle_auto_all(Battle& battle, const std::vector<BasicTower*>& group);
    // The tower card's AUTO pip.
    void on_auto_overcharge_toggled(Battle& battle, BasicTower& tower);
    // Each AUTO tower in build order that can overcharge, fits the purse and has a creature in reach.
    void auto_overcharge(Battle& battle);
    // What overcharging the tower costs now.
    static int overcharge_price(const Battle& battle, const BasicTower& tower);

    // ---- the pickups (rift_pickups.cpp) ----
    // Game seconds of the running wave, and when its wisp comes (-1: none is due).
    double wave_clock = 0.0;
    double wisp_due = -1.0;
    // A touch device: wider hit circles and a slower wisp. The screen sets it.
    bool touch_device = false;
    // A shard cache at a point of the battlefield; null when none could be placed.
    ShardCache* spawn_cache(Battle& battle, engine::Vec2 at);
    // A wisp down a drawn arm; null when over, with a blast pending or without arms.
    RiftWisp* spawn_wisp(Battle& battle);

    // ---- ModifierAsker ----
    bool endless_battle() const override { return uses_rift_shards(); }

    // ---- the descent's steps in their places: saves, mutations, pickups, heralds, the offer ----
    // Start-up, last of the battle's own steps: a saved descent is resumed (rift_descent_save.cpp).
    bool resume_saved_descent(Battle& battle);
    // Wave start: (a) the wave-start save, (c) the mutation cycle, (e) the wave clock and wisp.
    void save_at_wave_start(Battle& battle) { save_run(battle, true); }
    void roll_mutations(Battle& battle);
    void start_wave_clock(Battle& battle);
    // A creature or boss was killed: the shard cache roll.
    void roll_cache(Battle& battle, BasicEnemy& enemy);
    // The herald's place in the boss cycle (its boss replaces the cycle's) and its step when killed.
    const boss_catalog::Boss* herald_for_wave(const Battle& battle, const boss_catalog::Boss* cycle_boss) const;
    void herald_step(Battle& battle);
    // The boss a herald brings: its catalogue row, or the cycle's boss (with a warning) when the
    // catalogue has no boss of its id; the cycle's boss for no herald.
    static const boss_catalog::Boss* herald_boss(const rift_tide::Herald& herald, const boss_catalog::Boss* cycle_boss);
    // Wave end: the tidemark, the offer schedule, the wave-end save and the offer when due.
    void record_tidemark(Battle& battle);
    void schedule_offer(Battle&) { boon_offer_due = waves_survived % balance::RIFT_BOON_EVERY == 0; }
    void save_at_wave_end(Battle& battle) { save_run(battle); }
    void offer_when_due(Battle&) {
        if (boon_offer_due) offer_wanted.emit();
    }
    // Each frame: auto overcharge (the owed-offer retry is the screen's), the wave clock, the
    // break-time poll.
    void run_layers_frame(Battle& battle, double) { auto_overcharge(battle); }
    void tick_wave_clock(Battle& battle, double dt_sec);
    void poll_save(Battle& battle) { save_break_changes(battle); }
    // The boon offer closed.
    void save_after_offer(Battle& battle) { save_run(battle); }
    // A tower changed during a break, the player leaves, the descent is lost.
    void save_after_tower_change(Battle& battle) { save_run(battle); }
    void save_on_leave(Battle& battle) { save_run(battle); }
    // The window is closing or the application goes to the background.
    void save_on_close(Battle& battle) { save_run(battle); }
    void delete_saved_descent(Battle&) { run_save.clear(); }

    // ---- the saved descent (rift_descent_save.cpp) ----
    // The profile's file; the scene type gives the game's, tests a temp folder's.
    RiftRunSave run_save;
    // The run signature of the last successful write; empty after a failed one.
    std::string saved_signature;
    // Real milliseconds of the last break-time poll.
    std::int64_t save_checked_msec = 0;
    // Real milliseconds since start-up for the poll; a steady clock when empty.
    std::function<std::int64_t()> real_msec;
    // Whether the boon offer is open and not closing (the screen answers it).
    std::function<bool()> offer_showing;

    // Writes a snapshot under the guards: never once over or with a blast pending; a save that is
    // not the wave-start save never during a wave, before the first wave without a file, nor with
    // the offer open; with only_if_changed, not when the signature is the last write's and the
    // file is there. True when it wrote.
    bool save_run(Battle& battle, bool wave_started = false, bool only_if_changed = false);
    // The break-time poll: at most every RUN_SAVE_CHECK_SECONDS of real time, a write of what changed.
    void save_break_changes(Battle& battle);
    // The state as it would be saved now, without "wave_started" and "version".
    RiftRunSave::State run_snapshot(Battle& battle) const;
    // The state without its drifting keys, the cooldowns as the ids still cooling, as one text.
    static std::string run_signature(const RiftRunSave::State& state);
    // The tower option whose scene is the tower's, or -1.
    static int tower_option_for(const Battle& battle, const BasicTower& tower);
    // A saved tower back on its plot of plots, unpaid; nothing for bad indices or a taken plot.
    BasicTower* restore_tower(Battle& battle, const RiftRunSave::Saved& entry, const std::vector<TowerPlot*>& plots);
    // The plots in child order, as the tower entries count them.
    static std::vector<TowerPlot*> plot_list(const Battle& battle);

    // The wave's start is over, the wave clock set: the screen announces the wave's mutations.
    engine::Signal<int> wave_opened;
    // A boon offer is due now: the screen opens it (or holds it while paused).
    engine::Signal<> offer_wanted;
    // The tide was set (the nameplate and the look follow it).
    engine::Signal<int> tide_set;
    // A saved descent was resumed, with the lives its restarted wave cost: the screen shows it and
    // reopens an owed offer.
    engine::Signal<int> descent_resumed;

private:
    // A herald's affix, title and mark on the boss of that row, when the row is this wave's
    // herald; its title, or "" for a plain boss.
    std::string crown_herald(ZoneBoss& boss, const boss_catalog::Boss& row, int wave);
    int road_index(const Battle& battle, int arm) const;
    double arm_length(int arm) const;

    SeedSource seed_source_;
};

}  // namespace game
