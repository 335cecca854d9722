/*
 * Runs a battle's waves from two field timers, keeping its progress in the battle's shared state.
 * The countdown timer's timeout goes through the same checked start as a direct request, which
 * then takes the plan and sets the spawn timer going. Each spawn tick counts one enemy and, on a
 * boss wave, may cue the boss. A wave closes when the completion check finds nothing alive and
 * nothing left to spawn, and on a boss wave the boss must also be defeated. Calls that come at the
 * wrong moment are turned away by the state flags, so callers need not test them first.
 */
#include "game/battle/wave_schedule.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "game/battle/battle.h"

namespace game {

// ---- the break countdown -------------------------------------------------------------------

void WaveSchedule::open() {
    const Battle::Field& field = battle_.field();
    if (field.spawn_timer) field.spawn_timer->timeout.connect([this] { spawn_tick(); }, &battle_);
    if (field.auto_timer) {
        field.auto_timer->timeout.connect([this] { start_now(); }, &battle_);
        // One timeout per break; the spawn timer, by contrast, is set to repeat when a wave
        // starts.
        field.auto_timer->set_one_shot(true);
        arm_break(field.auto_timer->wait_time_sec());
    }
}

// The state keeps the full countdown even when the timer gets a shorter wait, so rearm_break can
// return to the whole length if the switch is turned off. With a countdown of 60 and auto on after
// wave 3, the timer waits min(60, 2) = 2 seconds while the state still says 60. At wave_index 0
// the full countdown runs regardless of the switch.
void WaveSchedule::arm_break(double countdown_sec) {
    BattleState& state = battle_.edit_state();
    state.wave_break_countdown = countdown_sec;
    const bool auto_runs = battle_.services().auto_start_waves() && state.wave_index > 0;
    const double wait = auto_runs ? std::min(countdown_sec, AUTO_WAVE_GRACE) : countdown_sec;
    if (engine::Timer* timer = battle_.field().auto_timer) {
        timer->set_ignore_time_scale(true);
        timer->set_wait_time(wait);
        timer->start(wait);
    }
    battle_.break_started.emit(wait, !auto_runs);
}

void WaveSchedule::rearm_break() {
    const BattleState& state = battle_.state();
    if (state.level_over || state.wave_in_progress || state.nuclear_pending) return;
    engine::Timer* timer = battle_.field().auto_timer;
    // A stopped timer means no break is counting down, and arming it here would start one that
    // nobody asked for. A running one begins again from the stored length, so the time already
    // waited is dropped.
    if (timer && !timer->is_stopped()) arm_break(state.wave_break_countdown);
}

void WaveSchedule::hold_break(bool held) {
    if (engine::Timer* timer = battle_.field().auto_timer) timer->set_paused(held);
}

bool WaveSchedule::break_held() const {
    const engine::Timer* timer = battle_.field().auto_timer;
    return timer && timer->paused();
}

void WaveSchedule::stop() {
    if (engine::Timer* timer = battle_.field().spawn_timer) timer->stop();
    if (engine::Timer* timer = battle_.field().auto_timer) timer->stop();
}

// ---- starting a wave -----------------------------------------------------------------------

bool WaveSchedule::start_now() {
    const BattleState& state = battle_.state();
    if (state.wave_in_progress || state.level_over || state.nuclear_pending) return false;
    const Battle::Field& field = battle_.field();
    if (field.root && field.root->tree() && field.root->tree()->paused()) return false;
    // Without this, a wave started by hand would leave the old countdown running, and it could
    // expire during a later break.
    if (field.auto_timer) field.auto_timer->stop();
    start_wave();
    return true;
}

void WaveSchedule::start_wave() {
    BattleState& state = battle_.edit_state();
    BattleRules& rules = battle_.rules();
    // Called before the index moves on, so the rules still see the previous wave's number here,
    // while plan_for_wave gets the new one.
    rules.wave_starting(battle_);
    ++state.wave_index;
    state.current_plan = rules.plan_for_wave(battle_, state.wave_index);
    state.enemies_spawned_this_wave = 0;
    state.enemies_to_spawn_this_wave = state.current_plan.count;
    state.wave_in_progress = true;
    // The plan, counters and flag are already set, so listeners read the new wave's state.
    battle_.wave_started.emit(state.wave_index);
    spdlog::info("Battle: level {} [{}] wave {}/{}: {}", battle_.settings().level_number,
                 rules.difficulty_label(battle_), state.wave_index, state.total_waves,
                 balance::describe(state.current_plan));
    if (engine::Timer* timer = battle_.field().spawn_timer) {
        timer->set_one_shot(false);
        timer->set_wait_time(state.current_plan.spawn_interval);
        timer->start(state.current_plan.spawn_interval);
    }
    rules.wave_began(battle_);
}

// ---- the spawn cadence ---------------------------------------------------------------------

void WaveSchedule::spawn_tick() {
    BattleState& state = battle_.edit_state();
    if (state.level_over || state.nuclear_pending) return;
    battle_.spawn_enemy();
    ++state.enemies_spawned_this_wave;
    if (battle_.rules().is_boss_wave(battle_)) test_boss_cue();
    engine::Timer* timer = battle_.field().spawn_timer;
    // The timer repeats, so it has to be stopped once the planned number is out.
    if (state.enemies_spawned_this_wave >= state.enemies_to_spawn_this_wave && timer) timer->stop();
}

// ---- the end of a wave ---------------------------------------------------------------------

void WaveSchedule::check_complete() {
    BattleState& state = battle_.edit_state();
    if (state.level_over || state.nuclear_pending || !state.wave_in_progress) return;
    // An empty field alone is not enough: with 12 planned and 5 spawned, killing all 5 leaves 7 to
    // come, and the wave goes on.
    if (state.enemies_alive > 0 || state.enemies_spawned_this_wave < state.enemies_to_spawn_this_wave) return;
    if (battle_.rules().is_boss_wave(battle_)) {
        // If every enemy is gone before the cue, the boss is cued here, and the wave stays open
        // until a later call finds it defeated.
        if (!state.boss_cued) {
            cue_boss();
            return;
        }
        if (!state.boss_defeated) return;
    }
    // Lowered before the signal and the rules run, because start_now refuses while it is set.
    state.wave_in_progress = false;
    battle_.wave_cleared.emit(state.wave_index);
    battle_.rules().wave_cleared(battle_);
}

// ---- the zone boss's cue -------------------------------------------------------------------

int WaveSchedule::boss_cue_tail(int count, double spawn_interval) {
    // An interval of zero or less counts as 1 second, and a tiny one is raised to 0.05 to keep the
    // divisions bounded. For 20 spawns at 1 second, the entry is 6 (limits 3 to 10, at most half
    // the wave), the music adds 4, and the cue falls with 10 to come. For 4 spawns, the entry is
    // cut to 2, 2 + 4 = 6 is capped at three quarters of the wave, and the result is 3.
    const double interval = std::max(spawn_interval > 0.0 ? spawn_interval : 1.0, 0.05);
    const int entry = std::min(std::clamp(static_cast<int>(std::ceil(BOSS_ENTRY_SECONDS / interval)),
                                          BOSS_ENTRY_TAIL_MIN, BOSS_ENTRY_TAIL_MAX),
                               std::max(1, balance::nearest_int(count * 0.5)));
    return std::min(entry + static_cast<int>(std::ceil(BOSS_MUSIC_LEAD_SECONDS / interval)),
                    std::max(1, balance::nearest_int(count * 0.75)));
}

void WaveSchedule::test_boss_cue() {
    const BattleState& state = battle_.state();
    if (state.boss_cued) return;
    const int to_come = state.enemies_to_spawn_this_wave - state.enemies_spawned_this_wave;
    if (to_come <= boss_cue_tail(state.enemies_to_spawn_this_wave, state.current_plan.spawn_interval)) cue_boss();
}

void WaveSchedule::cue_boss() {
    BattleState& state = battle_.edit_state();
    engine::Node2D* root = battle_.field().root;
    engine::SceneTree* tree = root ? root->tree() : nullptr;
    if (state.boss_cued || state.boss_spawned || state.level_over || !tree) return;
    // Set before the music and the signal, so a call made from either one returns at the check
    // above.
    state.boss_cued = true;
    battle_.rules().play_boss_music(battle_);
    battle_.boss_cued.emit();
    // Real time that runs on through the pause: the music's drop lands as the boss arrives.
    engine::SceneTreeTimer& arrival = tree->create_timer(BOSS_MUSIC_LEAD_SECONDS, true, true);
    // The schedule lives as long as its battle.
    engine::WeakRef<Battle> battle(battle_);
    arrival.timeout.connect([battle, this] {
        if (battle) boss_arrives();
    });
}

void WaveSchedule::boss_arrives() {
    BattleState& state = battle_.edit_state();
    // Checked again because the battle may have ended, or a bomb been launched, during the music's
    // lead.
    if (state.boss_spawned || state.level_over || state.nuclear_pending || battle_.field_leaving()) return;
    engine::Node2D* root = battle_.field().root;
    if (!root || !root->is_inside_tree()) return;
    state.boss_spawned = true;
    battle_.spawn_boss();
}

}  // namespace game
