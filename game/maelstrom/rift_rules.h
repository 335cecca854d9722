// What the Maelstrom decides: a descent on a road with two arms, fought for Rift Shards, with no
// last wave. Waves come from the endless planner and alternate their creatures between the arms,
// a boss closes every tenth wave, escapes and boss breaches drain lives, kills pay shards, and the
// descent ends only in defeat or by leaving. The empty members below are where the run layers,
// the saved descent and the pickups come in; without them the descent is a plain endless battle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"
#include "game/battle/battle_rules.h"
#include "game/services/frame_sets.h"

namespace engine {
class Path2D;
}

namespace game {

class RiftRules : public BattleRules {
public:
    // The countdown after every cleared wave, in real time.
    static constexpr double RIFT_WAVE_BREAK_SECONDS = 25.0;
    static constexpr int BOSS_REWARD_BASE = 100;
    static constexpr int BOSS_REWARD_PER_WAVE = 10;
    static constexpr int SPLIT_CHILDREN = 2;
    static constexpr double SHIELD_RATIO = 0.5;
    static constexpr double RESISTANCE_MAX = 0.9;
    static constexpr double SPAWN_INTERVAL_STEP = 0.05;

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

    // ---- where the later parts of the Maelstrom come in (each empty for now) ----
    // Start-up, after the base: the rules layer, the tide and their listeners.
    void install_run_layers(Battle&) {}
    // Start-up, last of the battle's own steps: a saved descent is resumed.
    void resume_saved_descent(Battle&) {}
    // Wave start: (a) the wave-start save, (c) the mutation cycle, (e) the wave clock and wisp.
    void save_at_wave_start(Battle&) {}
    void roll_mutations(Battle&) {}
    void start_wave_clock(Battle&) {}
    // A creature or boss was killed: the shard cache roll.
    void roll_cache(Battle&, BasicEnemy&) {}
    // The herald's place in the boss cycle and its step when killed.
    const boss_catalog::Boss* herald_for_wave(const Battle&, const boss_catalog::Boss* cycle_boss) const {
        return cycle_boss;
    }
    void herald_step(Battle&) {}
    // Wave end: the tidemark, the offer schedule, the wave-end save and the offer when due.
    void record_tidemark(Battle&) {}
    void schedule_offer(Battle&) {}
    void save_at_wave_end(Battle&) {}
    void offer_when_due(Battle&) {}
    // Each frame: the owed-offer retry and auto overcharge, the wave clock, the break-time poll.
    void run_layers_frame(Battle&, double) {}
    void tick_wave_clock(Battle&, double) {}
    void poll_save(Battle&) {}
    // A tower changed during a break, the player leaves, the descent is lost.
    void save_after_tower_change(Battle&) {}
    void save_on_leave(Battle&) {}
    // The window is closing or the application goes to the background.
    void save_on_close(Battle&) {}
    void delete_saved_descent(Battle&) {}

    // The wave's start is over, the wave clock set: the screen announces the wave's mutations.
    engine::Signal<int> wave_opened;

private:
    int road_index(const Battle& battle, int arm) const;
    double arm_length(int arm) const;

    SeedSource seed_source_;
};

}  // namespace game
