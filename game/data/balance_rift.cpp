/*
 * Derives prices, pickup values and spawn plans from the wave number and the tuning constants,
 * keeping no state. Planning is one chain: field gold buys towers, towers give a damage capacity,
 * and load times capacity sets the enemy health sent per second. Capacity stops growing at wave
 * 13, after which load carries the rise.
 */
#include "game/data/balance_rift.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace game::balance {

using engine::clamp;
using engine::lerp;

namespace {

int boon_base_price(std::string_view rarity) {
    for (const RarityPrice& row : RIFT_BOON_PRICE_BASE)
        if (row.rarity == rarity) return row.shards;
    return RIFT_BOON_PRICE_BASE[0].shards;
}

// Whole shards from a per-wave formula, saturating rather than overflowing on absurd waves.
int base_plus_per_wave(int base, int per_wave, int wave) {
    return nearest_int(base + static_cast<double>(per_wave) * std::max(wave, 1));
}

// The exponent of 1.3 holds plot value and damage behind the gold: at wave 7 progress is 0.5 but
// the ramp only 0.41. Both reach 1 at wave 13.
double ramp(int wave) { return std::pow(rift_progress(wave), RIFT_FIELD_RAMP_CURVE); }

double full_field_needed(int plots, double start_towers) {
    return std::max(plots * RIFT_PLOT_VALUE_FULL - start_towers * BASIC_TOWER_COST, 0.0);
}

}  // namespace

// ---- Economy and pickups -------------------------------------------------------------------

int rift_boon_price(std::string_view rarity, int wave, double price_mult) {
    const double grown = boon_base_price(rarity) * (1.0 + std::max(wave, 1) * RIFT_BOON_PRICE_PER_WAVE);
    return std::max(1, nearest_int(grown * price_mult));
}

int rift_reroll_price(int wave, int rerolls) {
    // The ratio doubles with each reroll made: 0.25, 0.5, then the full common price after two.
    // Scaling a double avoids the overflow of an integer shift at high counts.
    const double doubled = std::ldexp(RIFT_BOON_REROLL_RATIO, std::max(rerolls, 0));
    return std::max(1, nearest_int(rift_boon_price("common", wave) * doubled));
}

int rift_cache_value(int wave) { return base_plus_per_wave(RIFT_CACHE_BASE, RIFT_CACHE_PER_WAVE, wave); }

int rift_wisp_value(int wave) { return base_plus_per_wave(RIFT_WISP_BASE, RIFT_WISP_PER_WAVE, wave); }

int rift_starting_lives() { return starting_lives(RIFT_STARTING_LIVES_BASE, RIFT_PRESET); }

// ---- Wave rhythm ---------------------------------------------------------------------------

int rift_mutation_cycle_start(int wave) {
    if (wave < RIFT_MUTATION_FIRST) return 0;
    // Integer division finds the cycle: wave 13 gives 6 + 5 * (7 / 5) = 11. Without the guard
    // above, wave 3 would truncate to cycle 0 and answer 6.
    return RIFT_MUTATION_FIRST + RIFT_MUTATION_EVERY * ((wave - RIFT_MUTATION_FIRST) / RIFT_MUTATION_EVERY);
}

// The order settles overlaps: wave 15 is a tank though 3 divides it, and wave 6 a swarm though it
// fits the rush test, so the first rush is wave 14. Each name must be one find_archetype knows, as
// rift_wave_plan dereferences the row directly.
std::string_view rift_archetype(int wave) {
    if (wave >= 5 && wave % 5 == 0) return "tank";
    if (wave % 3 == 0) return "swarm";
    if (wave >= 6 && wave % 4 == 2) return "rush";
    return "normal";
}

// ---- Field model ---------------------------------------------------------------------------

double rift_progress(int wave) { return clamp((wave - 1) / static_cast<double>(RIFT_RAMP_WAVES), 0.0, 1.0); }

double rift_plot_value(int wave) { return lerp(PLOT_VALUE_FIRST, RIFT_PLOT_VALUE_FULL, ramp(wave)); }

double rift_plot_dps(int wave) { return lerp(PLOT_DPS_FIRST, RIFT_PLOT_DPS_FULL, ramp(wave)); }

double rift_field_gold(int wave, int plots, double start_towers) {
    return start_towers * BASIC_TOWER_COST + full_field_needed(plots, start_towers) * rift_progress(wave);
}

double rift_capacity(int wave, int plots, double start_towers) {
    // No price ladder and no rank cap: the field is plots' worth of average towers, talents fully owned.
    const double towers =
        std::min(static_cast<double>(plots), rift_field_gold(wave, plots, start_towers) / rift_plot_value(wave));
    return EFFICIENCY * towers * rift_plot_dps(wave) * SKILL_FACTOR_MAX;
}

double rift_load(int wave) {
    return RIFT_LOAD_FIRST * std::pow(RIFT_LOAD_GROWTH, std::max(wave, 1) - 1) * RIFT_PRESET.pressure;
}

double rift_base_speed(int wave) {
    return std::min(RIFT_SPEED_FIRST + RIFT_SPEED_PER_WAVE * (std::max(wave, 1) - 1), RIFT_SPEED_MAX) *
           RIFT_PRESET.speed;
}

// The ramp waves pay equal twelfths of the gap that rift_field_gold closes. Ten plots with no
// starting towers earn 833 a wave, then 600 from wave 13, before the preset's factor.
double rift_wave_income(int wave, int plots, double start_towers) {
    if (wave <= RIFT_RAMP_WAVES) return full_field_needed(plots, start_towers) / RIFT_RAMP_WAVES * RIFT_PRESET.income;
    return plots * RIFT_PLOT_VALUE_FULL * RIFT_INCOME_AFTER_RAMP * RIFT_PRESET.income;
}

// ---- The endless planner -------------------------------------------------------------------
// It differs from the campaign's on purpose: no density floor, health from the snapped interval,
// a 0.5 s spacing floor, the flat last-stage crossing length and the growth of stage 50 throughout.

WavePlan rift_wave_plan(int wave, int plots, double start_towers, double path_px) {
    const std::string_view kind_name = rift_archetype(wave);
    const Archetype& kind = *find_archetype(kind_name);

    const double cap = rift_capacity(wave, plots, start_towers);
    const double load = rift_load(wave);
    const double speed = engine::round_half_away(rift_base_speed(wave) * kind.speed);
    // Slow crossings raise the pressure: 1500 px at 150 px/s takes 10 s, a third of the wave, and
    // so adds a third of DRAIN_WEIGHT.
    const double pressure =
        load * cap * (1.0 + DRAIN_WEIGHT * (std::max(path_px, 1.0) / std::max(speed, 1.0)) / RIFT_WAVE_SECONDS);

    const double tighten = clamp((wave - 1) / static_cast<double>(RIFT_TIGHTEN_WAVES), 0.0, 1.0);
    double interval = std::max(lerp(RIFT_SPAWN_INTERVAL_FIRST, RIFT_SPAWN_INTERVAL_LAST, tighten) * kind.interval,
                               SPAWN_INTERVAL_MIN);
    const double hp_cap = EXPOSURE_MARGIN * cap * CROSS_PX_LAST / std::max(speed, 1.0) * RIFT_PRESET.chunk;
    // Each enemy's health is pressure times interval, so closer spawns make weaker enemies:
    // pressure 200 against a cap of 150 cuts 1.0 s to 0.75 s. The spacing floors win over the cap.
    if (pressure * interval > hp_cap) interval = std::max(hp_cap / pressure, SPAWN_INTERVAL_MIN);
    interval = std::max(interval, RIFT_WAVE_SECONDS / RIFT_COUNT_MAX);
    // Must come before the health is worked out, so that health per second still equals the
    // pressure after snapping.
    interval = snap_interval(interval);

    const double growth = tower_damage_scale(RIFT_LEVEL);

    return plan_from({.health = pressure * interval,
                      .interval = interval,
                      .seconds = RIFT_WAVE_SECONDS,
                      .count_max = RIFT_COUNT_MAX,
                      .income = rift_wave_income(wave, plots, start_towers),
                      .speed = speed,
                      .archetype = kind_name,
                      .pressure = pressure,
                      .capacity = cap,
                      .load = load,
                      .growth = growth});
}

// Scales with the damage the field deals during the crossing, so above the floors a boss at half
// the speed has twice the health. A load below 1 counts as 1, so early bosses are not thinned by
// it.
double rift_boss_health(int wave, int plots, double start_towers, double speed_px_s) {
    const double crossing =
        EXPOSURE_MARGIN * rift_capacity(wave, plots, start_towers) * CROSS_PX_LAST / std::max(speed_px_s, 1.0);
    return std::max(50.0, crossing * tower_damage_scale(RIFT_LEVEL) * RIFT_BOSS_MULTIPLIER *
                              std::max(1.0, rift_load(wave)) * RIFT_PRESET.boss);
}

}  // namespace game::balance
