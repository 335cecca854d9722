/*
 * Answers the battle's calls during an endless descent: it plans and scales waves, sends creatures
 * down two arms, prices kills and escapes, and closes each wave. began comes first, since it fills
 * battle_paths, seeds the generator and connects the tower listeners. A wave then passes through
 * wave_starting, wave_began, the set-up of its spawns and wave_cleared. Run modifiers are read
 * afresh at the moment of use, so a change tells from the next reading on. Saves, mutations,
 * heralds and offers hang on fixed steps, whose order decides what a save contains.
 */
#include "game/maelstrom/rift_rules.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/geom/path_follower.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/data/balance_rift.h"
#include "game/data/boss_catalog.h"
#include "game/data/run_modifiers.h"

namespace game {

namespace {

// Without a modifier stack the three readers give neutral answers: 0 to add, 1 to multiply by,
// false for a flag. Callers need no null check of their own.
double mods_add(const Battle& battle, std::string_view key) {
    const RunModifiers* mods = battle.run_mods();
    return mods ? mods->add(key) : 0.0;
}

double mods_mult(const Battle& battle, std::string_view key) {
    const RunModifiers* mods = battle.run_mods();
    return mods ? mods->mult(key) : 1.0;
}

bool mods_flag(const Battle& battle, std::string_view key) {
    const RunModifiers* mods = battle.run_mods();
    return mods && mods->flag(key);
}

// The whole part of an additive effect.
int whole(double value) { return static_cast<int>(value); }

// Rounds halves away from zero, so 2.5 gives 3, where whole cuts 2.9 down to 2.
int rounded(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

// Two draws are joined, the first shifted into the upper 32 bits, because one draw of the device
// fills only an unsigned int.
std::uint64_t RiftRules::secure_seed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

RiftRules::RiftRules(SeedSource seed_source) : seed_source_(std::move(seed_source)) {}

// ---- the numbers ---------------------------------------------------------------------------

balance::WavePlan RiftRules::scale_plan(balance::WavePlan plan, double count_factor, double hp_factor,
                                        double speed_factor) {
    // A factor of 1 leaves the planner's interval and reward exactly as they were, without a
    // second rounding. The count check also keeps an empty wave empty, as the clamp below would
    // raise it to 1.
    if (std::abs(count_factor - 1.0) > 1e-6 && plan.count > 0) {
        const int old_count = plan.count;
        const int count = std::clamp(rounded(old_count * count_factor), 1, balance::RIFT_COUNT_MAX_MUTATED);
        const double interval = std::max(balance::RIFT_WAVE_SECONDS / count, balance::SPAWN_INTERVAL_MIN);
        // Snaps to the nearest step of 0.05: 0.73 is 14.6 steps, becomes 15 and gives 0.75.
        plan.spawn_interval = std::floor(interval / SPAWN_INTERVAL_STEP + 0.5) * SPAWN_INTERVAL_STEP;
        // Spreads the old wave's total pay over the new count: 20 creatures at 6 become 30 at 4,
        // both 120 in all. The floor of 1 can raise the total when the reward is already small.
        plan.reward = std::max(1, rounded(static_cast<double>(plan.reward) * old_count / count));
        plan.count = count;
    }
    // Applied even when the count is unchanged. Health is kept at 1 or more after rounding; speed
    // has no such floor.
    plan.hp = std::max(1.0, std::round(plan.hp * hp_factor));
    plan.speed = std::round(plan.speed * speed_factor);
    return plan;
}

// A small factor cannot round a paying kill down to nothing: 3 at 0.1 is 0.3, rounds to 0 and pays
// 1.
int RiftRules::kill_shards(int reward, double factor) {
    if (reward <= 0) return 0;
    return std::max(1, rounded(reward * factor));
}

// The catalogue repeats once its rows run out, starting with row 0 at the first boss wave. Before
// that wave the cycle is -1, and the second remainder turns it into the last row instead of a
// negative index.
int RiftRules::boss_row(int wave) {
    const int cycle = wave / balance::RIFT_BOSS_EVERY - 1;
    return ((cycle % boss_catalog::COUNT) + boss_catalog::COUNT) % boss_catalog::COUNT;
}

// Successive boss waves alternate A, B, A. Adding 2 before the last remainder keeps the answer at
// 0 or 1 for early waves too, where the cycle is -1.
int RiftRules::boss_arm(int wave) { return ((wave / balance::RIFT_BOSS_EVERY - 1) % 2 + 2) % 2; }

// Falls back to the reference length when the arm is not bound, has no curve or has a curve of no
// length, so wave planning never receives a zero from here.
double RiftRules::arm_length(int arm) const {
    const engine::Path2D* road =
        arm < static_cast<int>(battle_paths.size()) ? battle_paths[static_cast<std::size_t>(arm)].get() : nullptr;
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    return curve && curve->baked_length() > 0.0 ? curve->baked_length() : balance::PATH_PX_REF;
}

// Turns an arm into its place in the field's road list, which is what the battle expects from
// spawn_road. The two can differ, since PathB may stand anywhere in that list. An arm that is not
// found gives road 0.
int RiftRules::road_index(const Battle& battle, int arm) const {
    const engine::Path2D* road =
        arm < static_cast<int>(battle_paths.size()) ? battle_paths[static_cast<std::size_t>(arm)].get() : nullptr;
    const std::vector<engine::Path2D*>& roads = battle.field().roads;
    const auto found = std::find(roads.begin(), roads.end(), road);
    return found == roads.end() ? 0 : static_cast<int>(found - roads.begin());
}

// ---- start-up ------------------------------------------------------------------------------

void RiftRules::began(Battle& battle) {
    const std::vector<engine::Path2D*>& roads = battle.field().roads;
    battle_paths.clear();
    engine::Path2D* arm_a = roads.empty() ? nullptr : roads.front();
    engine::Path2D* arm_b = nullptr;
    for (engine::Path2D* road : roads)
        if (road && road->name() == "PathB") arm_b = road;
    // Without a road of that name the second road serves as arm B. The warning comes only when
    // there is no second road either.
    if (!arm_b && roads.size() > 1) arm_b = roads[1];
    if (!arm_b) spdlog::warn("RiftRules: the scene has no \"PathB\"; every creature walks arm A");
    // Both slots are filled even with a single road, which then stands for both arms, so indices 0
    // and 1 exist after this loop.
    for (engine::Path2D* arm : {arm_a, arm_b ? arm_b : arm_a})
        battle_paths.push_back(arm ? engine::NodeRef<engine::Path2D>(*arm) : engine::NodeRef<engine::Path2D>());
    rift_rng.set_seed(seed_source_ ? seed_source_() : secure_seed());
    BattleState& state = battle.edit_state();
    state.is_replay = false;
    state.total_waves = 0;
    state.wave_in_progress = false;
    // Tower changes during a break are saved.
    const auto changed = [this, &battle] {
        // battle_rules changes made while a wave runs are left out here; the save at the wave's
        // end picks them up.
        if (!battle.state().wave_in_progress) save_after_tower_change(battle);
    };
    battle.tower_upgraded.connect([changed](BasicTower&) { changed(); }, &battle);
    battle.tower_sold.connect([changed](BasicTower&, int) { changed(); }, &battle);
    battle.tower_overcharged.connect([changed](BasicTower&) { changed(); }, &battle);
    // A new tower takes the all-towers AUTO, then its site's factor.
    battle.tower_built.connect(
        [this, &battle](BasicTower& tower, TowerPlot&) {
            tower.auto_overcharge = auto_overcharge_all;
            apply_site_mults(battle);
        },
        &battle);
}

// ---- the waves -----------------------------------------------------------------------------

balance::WavePlan RiftRules::plan_for_wave(Battle& battle, int wave) const {
    // How many basic towers the starting gold buys, kept as a fraction: gold worth two and a half
    // towers counts as 2.5.
    const double start_towers = static_cast<double>(battle.settings().starting_gold) / balance::BASIC_TOWER_COST;
    // Wave creatures alternate between the arms, so the planner gets the mean length of the two.
    const double road_px = (arm_length(0) + arm_length(1)) / 2.0;
    const balance::WavePlan plan = balance::rift_wave_plan(wave, battle.plot_spot_count(), start_towers, road_px);
    return scale_plan(plan, mods_mult(battle, "enemy.count"), mods_mult(battle, "enemy.hp"),
                      mods_mult(battle, "enemy.speed"));
}

const balance::Preset& RiftRules::difficulty_preset(Battle&) const { return balance::RIFT_PRESET; }

std::string RiftRules::difficulty_label(Battle&) const { return std::string(balance::RIFT_DIFFICULTY_LABEL); }

int RiftRules::spawn_road(const Battle& battle, SpawnKind kind) {
    if (kind == SpawnKind::Boss) return road_index(battle, boss_arm(battle.state().wave_index));
    // Spawns that are neither boss nor wave creatures take road 0 and leave the serial alone, so
    // they do not disturb the alternation.
    if (kind != SpawnKind::Wave) return 0;
    const int arm = spawn_serial % 2;
    // The serial runs on across waves. Starting from 0, a wave of 7 sends four down A and three
    // down B, and the next wave opens on B.
    ++spawn_serial;
    return road_index(battle, arm);
}

void RiftRules::set_up_creature(Battle& battle, BasicEnemy& enemy, SpawnKind kind) {
    // The plan goes on first, because the resistance below builds on the value the enemy already
    // has.
    apply_plan(battle.state().current_plan, enemy);
    // Shred is subtracted before the clamp: 0.8 with 0.3 added and 0.1 shredded makes 1.0 and is
    // cut to 0.9, so some damage still gets through.
    enemy.damage_resistance = std::clamp(
        enemy.damage_resistance + mods_add(battle, "enemy.resistance") - mods_add(battle, "enemy.resistance_shred"),
        0.0, RESISTANCE_MAX);
    enemy.slow_immune = mods_flag(battle, "enemy.slow_immune");
    enemy.regen_near_end = mods_add(battle, "enemy.regen_near_eye");
    // Shields and splitting are given to wave creatures only; other kinds of spawn get neither
    // here.
    if (kind == SpawnKind::Wave) {
        const int every = whole(mods_add(battle, "enemy.shield_every"));
        // The spawn counter does not include this creature yet, hence the 1. With every at 4,
        // places 4, 8 and 12 carry a shield; at 0 none does.
        const int place = battle.state().enemies_spawned_this_wave + 1;
        if (every > 0 && place % every == 0) enemy.shield_ratio = SHIELD_RATIO;
        if (mods_flag(battle, "enemy.split_on_death")) enemy.split_children = SPLIT_CHILDREN;
    }
    enemy.killed.connect([this, &battle](BasicEnemy& dead) { roll_cache(battle, dead); }, &battle);
    // The arm it walks, bound now: its children walk on from where it fell.
    engine::PathFollower* follower = enemy.path_follow.get();
    auto* arm = follower ? dynamic_cast<engine::Path2D*>(follower->parent()) : nullptr;
    engine::NodeRef<engine::Path2D> bound =
        arm ? engine::NodeRef<engine::Path2D>(*arm) : engine::NodeRef<engine::Path2D>();
    enemy.split_requested.connect(
        [this, &battle, bound](double progress, double ratio, int count, FramesPtr look) {
            split(battle, bound.get(), progress, ratio, count, std::move(look));
        },
        &battle);
}

void RiftRules::split(Battle& battle, engine::Path2D* arm, double progress_px, double health_ratio, int count,
                      FramesPtr look) {
    // A creature without a follower, or whose follower's parent is not a path, was bound to no
    // arm, and it leaves no children.
    if (!arm) return;
    battle.spawn_split(arm, progress_px, count, health_ratio, std::move(look));
}

bool RiftRules::is_boss_wave(Battle& battle) const {
    const int wave = battle.state().wave_index;
    // Wave 0 has to be ruled out by itself, since its remainder is 0 as well.
    return wave > 0 && wave % balance::RIFT_BOSS_EVERY == 0;
}

const boss_catalog::Boss* RiftRules::boss_for_wave(Battle& battle) const {
    const boss_catalog::Boss* cycle_boss =
        &boss_catalog::BOSSES[static_cast<std::size_t>(boss_row(battle.state().wave_index))];
    return herald_for_wave(battle, cycle_boss);
}

void RiftRules::set_up_boss(Battle& battle, ZoneBoss& boss, const boss_catalog::Boss& row) {
    const int wave = battle.state().wave_index;
    const double start_towers = static_cast<double>(battle.settings().starting_gold) / balance::BASIC_TOWER_COST;
    // Speed is set before health because the health formula takes it, so a speed modifier also
    // moves the boss's health.
    boss.speed = balance::boss_speed(balance::RIFT_LEVEL, balance::RIFT_PRESET) * mods_mult(battle, "enemy.speed");
    boss.max_health = balance::rift_boss_health(wave, battle.plot_spot_count(), start_towers, boss.speed) *
                      mods_mult(battle, "enemy.hp");
    boss.current_health = boss.max_health;
    boss.reward_currency = boss_reward(wave);
    boss.slow_immune = mods_flag(battle, "enemy.slow_immune");
    boss.regen_near_end = mods_add(battle, "enemy.regen_near_eye");
    // The shield and split modifiers of ordinary creatures stop here. Crowning follows below,
    // after the plain numbers are in place.
    boss.shield_ratio = 0.0;
    boss.split_children = 0;
    boss.killed.connect([this, &battle](BasicEnemy& dead) { roll_cache(battle, dead); }, &battle);
    const std::string title = crown_herald(boss, row, wave);
    spdlog::info("RIFT BOSS wave {}: {} | HP {:.0f}{}", wave, row.name, boss.max_health,
                 title.empty() ? std::string() : "  (" + title + ")");
}

void RiftRules::wave_starting(Battle& battle) {
    // Saved before the roll, so the wave-start save holds the mutations as they stood before this
    // wave's own.
    save_at_wave_start(battle);
    // The wave index has not advanced yet, so the wave about to start is one more.
    battle.services().play_rift(battle.state().wave_index + 1);
    roll_mutations(battle);
}

void RiftRules::wave_began(Battle& battle) {
    start_wave_clock(battle);
    wave_opened.emit(battle.state().wave_index);
}

void RiftRules::frame(Battle& battle, double dt_sec) {
    // Auto overcharge spends first, so a break-time save in the same frame sees the purse after
    // it.
    run_layers_frame(battle, dt_sec);
    tick_wave_clock(battle, dt_sec);
    if (!battle.state().wave_in_progress) poll_save(battle);
}

// ---- kills, escapes and breaches -----------------------------------------------------------

void RiftRules::kill_paid(Battle& battle, int reward) {
    const int shards = kill_shards(reward, mods_mult(battle, "economy.kill_shards"));
    // Counts kill pay only; the wave bonus in finish_rift_wave goes to the purse without being
    // added here.
    run_shards_earned += shards;
    battle.add_gold(shards);
    battle.services().add_stat("enemies_killed");
}

void RiftRules::drain_lives(Battle& battle, int count) {
    // Going life by life means a loss takes no more than was left: with 2 lives and a count of 5,
    // the second pass loses the battle and the loop ends.
    for (int i = 0; i < count && !battle.state().level_over; ++i) {
        battle.take_lives(1);
        if (battle.state().lives <= 0) battle.lose();
    }
}

void RiftRules::escape(Battle& battle) {
    drain_lives(battle, 1);
    // The modifier's extra lives go only if the first one did not end the descent. A total below 1
    // takes none.
    if (!battle.state().level_over) drain_lives(battle, whole(mods_add(battle, "lives.escape_extra")));
}

void RiftRules::breach(Battle& battle) {
    // The flag is set for a boss that got through as well, not just for one that was killed.
    battle.edit_state().boss_defeated = true;
    // Modifiers can soften a breach, but it still costs at least one life.
    drain_lives(battle, std::max(1, balance::RIFT_BOSS_BREACH_LIVES + whole(mods_add(battle, "lives.boss_breach"))));
}

void RiftRules::boss_killed(Battle& battle) { herald_step(battle); }

// ---- the end of a wave ---------------------------------------------------------------------

void RiftRules::wave_cleared(Battle& battle) { finish_rift_wave(battle); }

void RiftRules::finish_rift_wave(Battle& battle) {
    BattleState& state = battle.edit_state();
    BattleServices& svc = battle.services();
    // Cleared before the save below, which is refused while a wave is running.
    state.wave_in_progress = false;
    state.boss_cued = false;
    state.boss_spawned = false;
    state.boss_defeated = false;
    boss_is_herald = false;
    // Set before the steps that read it: the records, the life regeneration and the offer
    // schedule.
    waves_survived = state.wave_index;
    svc.checkpoint(state.leaderboard_run, waves_survived);
    svc.add_stat("waves_completed");
    svc.raise_stat("rift_deepest_wave", waves_survived);
    if (svc.record_rift_wave(waves_survived)) new_best = true;
    record_tidemark(battle);
    if (const int bonus = whole(mods_add(battle, "economy.wave_bonus")); bonus > 0) battle.add_gold(bonus);
    // With every at 5, a life comes after waves 5, 10 and 15; at 0 the remainder is never taken,
    // which avoids dividing by zero.
    if (const int every = whole(mods_add(battle, "lives.regen_every")); every > 0 && waves_survived % every == 0)
        battle.grant_lives(1);
    // The countdown and the due offer are settled before the save so that the file includes them.
    // The offer is asked for last, because no break save is written while it is open.
    battle.arm_next_wave(RIFT_WAVE_BREAK_SECONDS);
    schedule_offer(battle);
    save_at_wave_end(battle);
    offer_when_due(battle);
}

// ---- music and the ends --------------------------------------------------------------------

void RiftRules::play_level_music(Battle& battle) { battle.services().play_rift(battle.state().wave_index + 1); }

void RiftRules::defeat(Battle& battle) {
    // Removes the file first, so a lost descent cannot be resumed.
    delete_saved_descent(battle);
    battle.services().finish_run(battle.edit_state().leaderboard_run, "defeat", 0);
    battle.forfeit_towers();
    // Empties the purse by adding its negative; the cast comes before the minus so that the sign
    // is taken in a signed 64-bit value.
    battle.add_gold(-static_cast<long long>(battle.gold()));
    spdlog::info("RiftRules: the descent ends after {} waves; {} shards earned", waves_survived, run_shards_earned);
}

// Leaving during a wave writes nothing new, so the save from that wave's start remains the one to
// resume.
void RiftRules::leaving(Battle& battle) { save_on_leave(battle); }

}  // namespace game
