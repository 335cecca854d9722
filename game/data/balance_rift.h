// The Maelstrom's half of the tuning model: its fixed preset and rules layer, the constants of
// its economy, bosses, boons, mutations, pickups and overcharge, and the endless wave planner.
// The campaign difficulty plays no part here.
#pragma once

#include <array>
#include <string_view>

#include "game/data/balance.h"

namespace game::balance {

// ---- Preset and labels ---------------------------------------------------------------------

inline constexpr Preset RIFT_PRESET{"Maelstrom", 1.65, 1.5, 1.15, 1.0, 0.3, 1.8};
inline constexpr std::string_view RIFT_DIFFICULTY_LABEL = "maelstrom";
inline constexpr int RIFT_STARTING_LIVES_BASE = 20;
inline constexpr int RIFT_LEVEL = MAX_LEVEL;

// ---- Rules layer ---------------------------------------------------------------------------

// One multiplying effect entry of the rules layer.
struct RuleEffect {
    std::string_view key;
    double mult = 1.0;
};

inline constexpr std::string_view RIFT_ATTUNEMENT_NAME = "Maelstrom attunement";
inline constexpr std::array<RuleEffect, 9> RIFT_ATTUNEMENT{{
    {"tower.basic_tower.damage", 3.0},
    {"tower.cannon_tower.damage", 2.2},
    {"tower.cannon_tower.projectile_speed", 1.5},
    {"tower.frost_tower.damage", 3.0},
    {"enemy.slow_strength", 0.3},
    {"enemy.slow_duration", 0.6},
    {"special.chill_radius", 0.45},
    {"special.freeze_seconds", 0.0},
    {"tower.sniper_tower.damage", 1.9},
}};

// ---- Field and waves -----------------------------------------------------------------------

inline constexpr double RIFT_PLOT_VALUE_FULL = 1000.0;
inline constexpr double RIFT_PLOT_DPS_FULL = 21.7;
inline constexpr double RIFT_FIELD_RAMP_CURVE = 1.3;
inline constexpr int RIFT_RAMP_WAVES = 12;
inline constexpr double RIFT_LOAD_FIRST = 0.45;
inline constexpr double RIFT_LOAD_GROWTH = 1.04;
inline constexpr double RIFT_WAVE_SECONDS = 30.0;
inline constexpr int RIFT_COUNT_MAX = 60;
inline constexpr int RIFT_COUNT_MAX_MUTATED = 96;
inline constexpr double RIFT_SPAWN_INTERVAL_FIRST = 1.2;
inline constexpr double RIFT_SPAWN_INTERVAL_LAST = 0.5;
inline constexpr int RIFT_TIGHTEN_WAVES = 30;
inline constexpr double RIFT_SPEED_FIRST = 120.0;
inline constexpr double RIFT_SPEED_PER_WAVE = 0.75;
inline constexpr double RIFT_SPEED_MAX = 190.0;
inline constexpr double RIFT_INCOME_AFTER_RAMP = 0.06;

// ---- Bosses and lives ----------------------------------------------------------------------

inline constexpr int RIFT_BOSS_EVERY = 10;
inline constexpr double RIFT_BOSS_MULTIPLIER = 2.0;
inline constexpr int RIFT_BOSS_BREACH_LIVES = 5;
inline constexpr int RIFT_RESUME_PENALTY_LIVES = 1;

// ---- Boons ---------------------------------------------------------------------------------

struct RarityPrice {
    std::string_view rarity;
    int shards = 0;
};

struct RarityWeight {
    std::string_view rarity;
    double weight = 0.0;
};

inline constexpr int RIFT_BOON_EVERY = 4;
inline constexpr int RIFT_BOON_CARDS = 3;
inline constexpr std::array<RarityPrice, 3> RIFT_BOON_PRICE_BASE{{{"common", 195}, {"rare", 415}, {"epic", 830}}};
inline constexpr double RIFT_BOON_PRICE_PER_WAVE = 0.25;
inline constexpr double RIFT_BOON_REROLL_RATIO = 0.25;
inline constexpr std::array<RarityWeight, 3> RIFT_BOON_RARITY_WEIGHTS{
    {{"common", 60.0}, {"rare", 30.0}, {"epic", 10.0}}};
inline constexpr double RIFT_BOON_EPIC_WEIGHT_PER_WAVE = 0.5;
inline constexpr double RIFT_BOON_CURSED_CHANCE = 0.3;

// ---- Mutations -----------------------------------------------------------------------------

inline constexpr int RIFT_MUTATION_FIRST = 6;
inline constexpr int RIFT_MUTATION_EVERY = 5;
inline constexpr int RIFT_MUTATION_DOUBLE_FROM = 31;

// ---- Pickups -------------------------------------------------------------------------------

inline constexpr double RIFT_CACHE_CHANCE = 0.06;
inline constexpr double RIFT_CACHE_SECONDS = 4.0;
inline constexpr int RIFT_CACHE_BASE = 40;
inline constexpr int RIFT_CACHE_PER_WAVE = 12;
inline constexpr int RIFT_WISP_EVERY = 3;
inline constexpr double RIFT_WISP_SPEED = 260.0;
inline constexpr int RIFT_WISP_BASE = 150;
inline constexpr int RIFT_WISP_PER_WAVE = 25;

// ---- Tower overcharge ----------------------------------------------------------------------

inline constexpr double RIFT_OVERCHARGE_COST_RATIO = 0.35;
inline constexpr int RIFT_OVERCHARGE_MIN_COST = 60;
inline constexpr double RIFT_OVERCHARGE_RATE = 2.0;
inline constexpr double RIFT_OVERCHARGE_SECONDS = 6.0;
inline constexpr double RIFT_OVERCHARGE_DOWNTIME = 8.0;

// ---- Economy and pickups -------------------------------------------------------------------

// Base price of `rarity` (the common one for an unknown rarity), grown by the wave.
int rift_boon_price(std::string_view rarity, int wave, double price_mult = 1.0);
// `rerolls` counts the rerolls already made in this offer.
int rift_reroll_price(int wave, int rerolls);
int rift_cache_value(int wave);
int rift_wisp_value(int wave);
int rift_starting_lives();

// ---- Wave rhythm ---------------------------------------------------------------------------

// First wave of the mutation cycle that `wave` belongs to; 0 before the first mutation.
int rift_mutation_cycle_start(int wave);
std::string_view rift_archetype(int wave);

// ---- Field model ---------------------------------------------------------------------------

double rift_progress(int wave);
double rift_plot_value(int wave);
double rift_plot_dps(int wave);
double rift_field_gold(int wave, int plots, double start_towers);
double rift_capacity(int wave, int plots, double start_towers);
double rift_load(int wave);
double rift_base_speed(int wave);
double rift_wave_income(int wave, int plots, double start_towers);

// ---- Planning ------------------------------------------------------------------------------

WavePlan rift_wave_plan(int wave, int plots, double start_towers, double path_px = PATH_PX_REF);
// Health of the boss of a boss wave walking at `speed_px_s`.
double rift_boss_health(int wave, int plots, double start_towers, double speed_px_s);

}  // namespace game::balance
