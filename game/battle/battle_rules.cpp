/*
 * Answers for a campaign stage from three sources: the stage settings, the battle's running state
 * and the global services. It keeps no state of its own, so what a hook decides is written to the
 * battle, to the services or to the enemy it was handed. Wave numbers come from the balance curve
 * when the stage uses it, else from the stage's own settings, and apply_plan later puts the
 * battle's current plan on an enemy. A cleared wave arms the next one or wins, while escapes and
 * breaches lead to a loss. Both ends close the leaderboard run before they set the result.
 */
#include "game/battle/battle_rules.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle.h"
#include "game/battle/zone_boss.h"
#include "game/data/boss_catalog.h"

namespace game {

int CampaignRules::stars_for(int lives_lost, int starting_lives) {
    // Doubling the losses avoids a division, so odd starting counts need no rounding. With 5
    // starting lives, 2 lost gives 4 < 5 and 2 stars, while 3 lost gives 6 and 1 star. Exactly
    // half lost, such as 10 of 20, already drops to 1.
    if (lives_lost <= 0) return 3;
    if (2 * lives_lost < starting_lives) return 2;
    return 1;
}

// ---- the waves -----------------------------------------------------------------------------

int CampaignRules::total_waves(const Battle& battle) const {
    const StageSettings& s = battle.settings();
    // Without the curve the battle is a single wave, so wave_cleared wins as soon as wave_index
    // reaches 1.
    return s.use_balance_curve ? balance::waves_in_level(s.level_number) : 1;
}

balance::WavePlan CampaignRules::plan_for_wave(Battle& battle, int wave) const {
    const StageSettings& s = battle.settings();
    if (!s.use_balance_curve) {
        // The -1 values mean "not set": apply_plan skips them, and the enemy keeps the health,
        // speed and reward it came with.
        balance::WavePlan stock;
        stock.count = s.enemies_per_wave;
        stock.hp = -1.0;
        stock.speed = -1.0;
        stock.reward = -1;
        stock.spawn_interval = 1.0;
        stock.archetype = "stock";
        return stock;
    }
    // The cast keeps the fraction: if a tower cost 50, 125 gold would count as 2.5 towers and not
    // 2.
    const double start_towers = static_cast<double>(s.starting_gold) / balance::BASIC_TOWER_COST;
    const engine::Path2D* road = battle.main_road();
    const engine::Curve2D* curve = road ? road->curve() : nullptr;
    // A missing road, a road without a curve and a curve of length 0 all fall back on the
    // reference length, so wave_plan gets a positive length from a real curve or the constant.
    const double path_px = curve && curve->baked_length() > 0.0 ? curve->baked_length() : balance::PATH_PX_REF;
    return balance::wave_plan(s.level_number, wave, battle.state().total_waves, battle.plot_spot_count(), start_towers,
                              difficulty_preset(battle), path_px, s.wave_pressure);
}

const balance::Preset& CampaignRules::difficulty_preset(Battle& battle) const { return battle.services().preset(); }

std::string CampaignRules::difficulty_label(Battle& battle) const { return battle.services().difficulty(); }

// The spawn kind is ignored: whatever is passed here gets the numbers of the plan in force at that
// moment.
void CampaignRules::set_up_creature(Battle& battle, BasicEnemy& enemy, SpawnKind) {
    apply_plan(battle.state().current_plan, enemy);
}

void apply_plan(const balance::WavePlan& plan, BasicEnemy& enemy) {
    // Both health values are set together so that the enemy starts full. Setting only the maximum
    // would leave it at its old current health.
    if (plan.hp > 0.0) {
        enemy.max_health = plan.hp;
        enemy.current_health = plan.hp;
    }
    if (plan.speed > 0.0) enemy.speed = plan.speed;
    if (plan.reward > 0) enemy.reward_currency = plan.reward;
}

bool CampaignRules::is_boss_wave(Battle& battle) const {
    const StageSettings& s = battle.settings();
    // The boss needs all three: the last wave reached, the stage's switch on and a catalog row for
    // the stage.
    return battle.state().wave_index >= battle.state().total_waves && s.zone_boss_enabled &&
           boss_catalog::for_stage(s.level_number) != nullptr;
}

const boss_catalog::Boss* CampaignRules::boss_for_wave(Battle& battle) const {
    // Looks up the row only. It checks neither the wave nor zone_boss_enabled, which is_boss_wave
    // does, and it gives null for a stage without a row.
    return boss_catalog::for_stage(battle.settings().level_number);
}

void CampaignRules::set_up_boss(Battle& battle, ZoneBoss& boss, const boss_catalog::Boss& row) {
    const StageSettings& s = battle.settings();
    const BattleState& state = battle.state();
    const balance::Preset& preset = difficulty_preset(battle);
    // Speed has to be set first, because the health formula below reads boss.speed.
    boss.speed = balance::boss_speed(s.level_number, preset);
    const double start_towers = static_cast<double>(s.starting_gold) / balance::BASIC_TOWER_COST;
    // The floor applies after all the factors: a product of 30 becomes 50, and 1200 stays 1200.
    boss.max_health = std::max(50.0, balance::exposure_cap(s.level_number, state.total_waves, state.total_waves,
                                                           battle.plot_spot_count(), start_towers, boss.speed) *
                                         balance::tower_damage_scale(s.level_number) * s.boss_health_multiplier *
                                         balance::boss_health_scale(s.level_number, preset));
    boss.current_health = boss.max_health;
    // Grows by 5 a stage: stage 10 pays 50 + 50 = 100.
    boss.reward_currency = 50 + 5 * s.level_number;
    spdlog::info("Battle: boss {} | HP {:.0f}", row.name, boss.max_health);
}

bool CampaignRules::nuclear_blocked(Battle& battle) const {
    const StageSettings& s = battle.settings();
    // The wave is not looked at, so a stage with a zone boss blocks the bomb from its first wave
    // on.
    if (s.zone_boss_enabled && boss_catalog::for_stage(s.level_number)) return true;
    // Covers a boss on any other stage. One queued for deletion no longer counts as active, but
    // boss_spawned still blocks by itself.
    const ZoneBoss* boss = battle.active_boss();
    return battle.state().boss_spawned || (boss && !boss->is_queued_for_deletion());
}

// ---- what happens --------------------------------------------------------------------------

void CampaignRules::kill_paid(Battle& battle, int reward) {
    battle.add_gold(reward);
    battle.services().add_stat("enemies_killed");
    battle.services().add_stat("gold_earned", reward);
}

void CampaignRules::escape(Battle& battle) {
    // Lives are taken first, so the test below sees the new count and the last life lost ends the
    // battle at once.
    battle.take_lives(1);
    if (battle.state().lives <= 0) battle.lose();
}

void CampaignRules::breach(Battle& battle) {
    battle.services().end_boss_music();
    // Passing the current count takes whatever is left, so a breach costs every life however many
    // remain.
    battle.take_lives(battle.state().lives);
    battle.lose();
}

void CampaignRules::wave_cleared(Battle& battle) {
    battle.services().add_stat("waves_completed");
    BattleState& state = battle.edit_state();
    // The last wave is counted and checkpointed too, before the battle is won.
    battle.services().checkpoint(state.leaderboard_run);
    if (state.wave_index >= state.total_waves)
        battle.win();
    else
        battle.arm_next_wave(Battle::WAVE_BREAK_SECONDS);
}

void CampaignRules::play_level_music(Battle& battle) {
    battle.services().play_stage_music(battle.settings().level_number);
}

void CampaignRules::play_boss_music(Battle& battle) {
    battle.services().start_boss_music(WaveSchedule::BOSS_MUSIC_LEAD_SECONDS);
}

// ---- the ends ------------------------------------------------------------------------------

void CampaignRules::victory(Battle& battle) {
    BattleServices& svc = battle.services();
    BattleState& state = battle.edit_state();
    const int stage = battle.settings().level_number;
    const bool flawless = state.lives_lost_this_run == 0;
    svc.finish_run(state.leaderboard_run, "victory", battle.ledger().spent(), flawless);
    svc.add_stat("levels_completed");
    if (flawless) svc.add_stat("flawless_levels");
    const int stars = stars_for(state.lives_lost_this_run, state.starting_lives);
    // The best is read before and after complete_level, since the gain is the difference. If the
    // stored best goes from 1 to 3 the gain is 2, and if it does not change the gain is 0.
    const int best_before = svc.get_stars(stage);
    svc.complete_level(stage, stars);
    const int best_after = svc.get_stars(stage);
    battle.set_result({.stars = stars, .best_stars = best_after, .stars_gained = best_after - best_before});
    spdlog::info("CampaignRules: level {} won with {} stars ({} lives lost)", stage, stars, state.lives_lost_this_run);
}

void CampaignRules::defeat(Battle& battle) {
    BattleServices& svc = battle.services();
    BattleState& state = battle.edit_state();
    const int stage = battle.settings().level_number;
    // What the player still has: gold in towers plus gold in hand, less the salvage brought in, so
    // that the same gold is not refunded again after each defeat. The sum is made in 64 bits and
    // cannot go below 0. With 300 invested, 81 in hand and 50 carried in it is 331, which leaves
    // floor(132.4) = 132.
    const long long standing =
        std::max(0LL, static_cast<long long>(battle.ledger().invested()) + battle.gold() - state.salvage_carried_in);
    const int salvage = static_cast<int>(std::floor(static_cast<double>(standing) * DEFEAT_REFUND_RATIO));
    svc.finish_run(state.leaderboard_run, "defeat", static_cast<std::int64_t>(battle.ledger().spent()) - salvage);
    // Comes after the invested sum was read, so the salvage does not depend on what forfeiting
    // changes.
    battle.forfeit_towers();
    // Written even when it is 0.
    svc.set_stage_salvage(stage, salvage);
    battle.set_result({.salvage = salvage});
    spdlog::info("CampaignRules: level {} lost; {} gold salvaged", stage, salvage);
}

}  // namespace game
