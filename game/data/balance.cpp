/*
 * Turns a stage number, wave number, plot count and difficulty preset into concrete enemy waves
 * and boss factors. The stage curves give the gold and damage a plot should hold. field_gold and
 * ladder_dps turn those into the defence standing at a given wave, and capacity scales that to the
 * health per second it can remove. wave_plan multiplies capacity by load and drain to get a
 * pressure, splits it into health and spacing per enemy, and hands the result to plan_from for
 * growth and rounding. Nothing here keeps state; results depend on the arguments and the constant
 * tables, whose row order several functions rely on.
 */
#include "game/data/balance.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/math.h"

namespace game::balance {

using engine::clamp;
using engine::lerp;

namespace {

// Tied to the row order of DIFFICULTIES: index 1 must stay the "normal" row, or preset_of falls
// back to another difficulty.
const Preset& normal_preset() { return DIFFICULTIES[1].preset; }

// Entry of a per-rank table; rank 1 is the first entry.
double at_rank(const std::array<double, 5>& table, int rank) { return table[static_cast<std::size_t>(rank - 1)]; }

}  // namespace

// NaN becomes 0. The limits are tested while the value is still a double, because casting an
// out-of-range double to int is undefined.
int nearest_int(double v) {
    if (std::isnan(v)) return 0;
    const double r = engine::round_half_away(v);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

double snap_interval(double seconds) { return engine::snap_half_up(seconds, SPAWN_INTERVAL_STEP); }

// The match is exact and case-sensitive. The pointer refers to the constant table, so it stays
// valid for the whole run.
const Archetype* find_archetype(std::string_view name) {
    for (const Archetype& a : ARCHETYPES)
        if (a.name == name) return &a;
    return nullptr;
}

// ---- Difficulties and lives ----------------------------------------------------------------

const Preset* find_difficulty(std::string_view id) {
    for (const DifficultyRow& row : DIFFICULTIES)
        if (row.id == id) return &row.preset;
    return nullptr;
}

bool is_difficulty(std::string_view id) { return find_difficulty(id) != nullptr; }

const Preset& preset_of(std::string_view id) {
    const Preset* p = find_difficulty(id);
    return p ? *p : normal_preset();
}

std::string difficulty_name(std::string_view id) {
    if (const Preset* p = find_difficulty(id)) return std::string(p->name);
    // For an id without a row, "very_HARD" becomes "Very Hard": letters after the first of a word
    // are lowered too.
    std::string out(id);
    bool word_start = true;
    for (char& c : out) {
        if (c == '_') c = ' ';
        // toupper and tolower are undefined for negative values, which a plain char may hold for
        // non-ASCII bytes.
        const auto uc = static_cast<unsigned char>(c);
        if (c == ' ') {
            word_start = true;
        } else {
            c = static_cast<char>(word_start ? std::toupper(uc) : std::tolower(uc));
            word_start = false;
        }
    }
    return out;
}

// A base of 10 gives 3 lives at factor 0.3. A base of 1 would round to 0 there, so the floor keeps
// the stage playable.
int starting_lives(int base, const Preset& from) { return std::max(1, nearest_int(base * from.lives)); }

std::string lives_text(int count) {
    if (count == 1) return "1 life";
    return std::to_string(count) + " lives";
}

// ---- Ranks ---------------------------------------------------------------------------------

int rank_cap(int level) {
    // The first match wins, so the bands must stay sorted by last_level: stage 5 gives rank 2,
    // stage 6 rank 3, stage 36 matches none and is uncapped.
    for (const RankBand& band : RANK_CAP_BANDS)
        if (band.last_level >= level) return band.rank;
    return RANK_UNCAPPED;
}

// The inverse of rank_cap: the stage after the last band that stops short of the rank. Rank 4
// passes the bands ending at 5 and 15 and gives 16; ranks 1 and 2 give 1.
int rank_unlock_stage(int rank) {
    int stage = 1;
    for (const RankBand& band : RANK_CAP_BANDS)
        if (band.rank < rank) stage = band.last_level + 1;
    return stage;
}

double rank_plot_value(int rank) { return at_rank(RANK_PLOT_VALUE, std::clamp(rank, 1, 5)); }

double rank_plot_dps(int rank) { return at_rank(RANK_PLOT_DPS, std::clamp(rank, 1, 5)); }

// ---- Stage curves --------------------------------------------------------------------------

int waves_in_level(int level) { return WAVES_AT_LEVEL_1 + (std::max(level, 1) - 1) / LEVELS_PER_EXTRA_WAVE; }

double level_progress(int level) { return clamp((level - 1) / static_cast<double>(MAX_LEVEL - 1), 0.0, 1.0); }

// The clamp comes before the power because a negative base with a fractional exponent would give
// NaN.
double field_progress(int level) {
    return std::pow(clamp((level - 1) / static_cast<double>(FIELD_RAMP_LEVELS), 0.0, 1.0), FIELD_RAMP_CURVE);
}

// Rises from 1.0 on stage 1 to 2.0 on stage 16 and stays there.
double skill_factor(int level) {
    const double t = clamp((level - 1) / static_cast<double>(SKILL_RAMP_LEVELS), 0.0, 1.0);
    return 1.0 + (SKILL_FACTOR_MAX - 1.0) * std::pow(t, SKILL_RAMP_CURVE);
}

// The ramp may outrun what the allowed rank can absorb, so the rank's plot value limits it. On
// stage 35 the ramp gives about 1033 gold but rank 4 holds it at 920; stage 36 is uncapped and
// jumps to about 1065.
double plot_value(int level) {
    return std::min(lerp(PLOT_VALUE_FIRST, PLOT_VALUE_LAST, field_progress(level)), rank_plot_value(rank_cap(level)));
}

double plot_dps(int level) {
    return std::min(lerp(PLOT_DPS_FIRST, PLOT_DPS_LAST, field_progress(level)), rank_plot_dps(rank_cap(level)));
}

double tower_damage_scale(int level) { return std::pow(GROWTH_PER_LEVEL, std::max(level, 1) - 1); }

double base_speed(int level, const Preset& from) {
    return lerp(SPEED_FIRST, SPEED_LAST, level_progress(level)) * from.speed;
}

double wave_seconds(int level) { return lerp(WAVE_SECONDS_FIRST, WAVE_SECONDS_LAST, level_progress(level)); }

double load_last_wave(int level) { return lerp(LOAD_LAST_WAVE_L1, LOAD_LAST_WAVE_L50, level_progress(level)); }

// ---- Zone boss -----------------------------------------------------------------------------

double boss_speed(int level, const Preset& from) { return (45.0 + (level / LEVELS_PER_ZONE) * 2.5) * from.speed; }

// Damage of the weakest tower when one plot's gold goes into it, interpolated between ranks. Stage
// 15 has about 420 gold: past the 200 of rank 2, short of the 450 of rank 3, so the result lies
// about 88% of the way from 7.7 to 11.8.
double funded_floor_dps(int level) {
    const double gold = plot_value(level);
    const int cap = std::clamp(rank_cap(level), 1, 5);
    int rank = 1;
    while (rank < cap && gold >= at_rank(RANK_FLOOR_COST, rank + 1)) ++rank;
    // At the cap further gold buys nothing. Returning here also keeps the rank + 1 lookups below
    // inside the five-entry tables.
    if (rank >= cap) return at_rank(RANK_FLOOR_DPS, rank);
    const double span = at_rank(RANK_FLOOR_COST, rank + 1) - at_rank(RANK_FLOOR_COST, rank);
    const double into = clamp((gold - at_rank(RANK_FLOOR_COST, rank)) / std::max(span, 1.0), 0.0, 1.0);
    return lerp(at_rank(RANK_FLOOR_DPS, rank), at_rank(RANK_FLOOR_DPS, rank + 1), into);
}

// Lowers boss health where the weakest tower trails the expected plot damage, and never raises it.
// Stage 35 gives 18.1 / 21.7, about 0.83.
double boss_cap_relief(int level) { return std::min(1.0, funded_floor_dps(level) / std::max(plot_dps(level), 0.01)); }

double boss_health_scale(int level, const Preset& from) {
    return lerp(BOSS_SCALE_FIRST, BOSS_SCALE_LAST, level_progress(level)) * boss_cap_relief(level) * from.boss;
}

// The health the defence removes while an enemy crosses the covered stretch, less a margin. On
// stage 1 at 100 px/s the crossing takes 2.06 s, so the cap is 0.7 x 2.06 = 1.44 times capacity.
double exposure_cap(int level, int wave, int waves, int plots, double start_towers, double speed_px_s) {
    const double cross_px = lerp(CROSS_PX_FIRST, CROSS_PX_LAST, field_progress(level));
    return EXPOSURE_MARGIN * capacity(level, wave, waves, plots, start_towers) * (cross_px / std::max(speed_px_s, 1.0));
}

// ---- Expected field ------------------------------------------------------------------------

double wave_progress(int wave, int waves) {
    // A single wave counts as the last one, which also avoids dividing by zero.
    if (waves <= 1) return 1.0;
    return clamp((wave - 1) / static_cast<double>(waves - 1), 0.0, 1.0);
}

double load_for_wave(int level, int wave, int waves, const Preset& from) {
    return lerp(LOAD_FIRST_WAVE, load_last_wave(level), wave_progress(wave, waves)) * from.pressure;
}

// Zero when the starting towers are already worth more than the full field; field_gold then stays
// flat over the stage.
double field_gold_needed(int level, int plots, double start_towers) {
    return std::max(plots * plot_value(level) - start_towers * BASIC_TOWER_COST, 0.0);
}

double field_gold(int level, int wave, int waves, int plots, double start_towers) {
    return start_towers * BASIC_TOWER_COST + field_gold_needed(level, plots, start_towers) * wave_progress(wave, waves);
}

// The waves before the last share the missing gold equally, matching the linear rise in
// field_gold; the last pays only the surplus. With 8 plots worth 50, 2 starting towers and 3 waves
// on normal, 300 gold is missing: 150, 150, then 20.
double wave_income(int level, int wave, int waves, int plots, double start_towers, const Preset& from) {
    if (wave >= waves) return plots * plot_value(level) * SURPLUS * from.income;
    return field_gold_needed(level, plots, start_towers) / std::max(waves - 1, 1) * from.income;
}

// Plot counts are fractional, so damage grows smoothly with gold. For 1000 gold on 4 plots, 480
// buys rank 1 everywhere (24 dps) and the other 520 raises 3.47 plots to rank 2, for about 35.1.
// Gold beyond the top rank is ignored.
double ladder_dps(double gold, int plots, int cap) {
    const int top = std::clamp(cap, 1, 5);
    double left = std::max(gold, 0.0);
    const double built = std::min(static_cast<double>(plots), left / RANK_PLOT_VALUE[0]);
    double dps = built * RANK_PLOT_DPS[0];
    left -= built * RANK_PLOT_VALUE[0];
    // Rank 1 did not reach every plot, so no gold is left for upgrades.
    if (built < plots) return dps;
    for (int r = 2; r <= top; ++r) {
        const double price = at_rank(RANK_PLOT_VALUE, r) - at_rank(RANK_PLOT_VALUE, r - 1);
        const double raised = std::min(static_cast<double>(plots), left / price);
        dps += raised * (at_rank(RANK_PLOT_DPS, r) - at_rank(RANK_PLOT_DPS, r - 1));
        left -= raised * price;
        if (raised < plots) break;
    }
    return dps;
}

// The ladder supplies only the shape of the growth; dividing by its full-field value makes the
// last wave land on plots x plot_dps. In the example at wave_income, the middle wave holds 250 of
// 400 gold, so 12.5 / 20 of 32 gives 20 dps.
double field_dps(int level, int wave, int waves, int plots, double start_towers) {
    const int cap = rank_cap(level);
    const double full = ladder_dps(plots * plot_value(level), plots, cap);
    // Without plots there is no damage, and the division below would fail.
    if (full <= 0.0) return 0.0;
    const double held = ladder_dps(field_gold(level, wave, waves, plots, start_towers), plots, cap);
    return held * plots * plot_dps(level) / full;
}

double capacity(int level, int wave, int waves, int plots, double start_towers) {
    return EFFICIENCY * field_dps(level, wave, waves, plots, start_towers) * skill_factor(level);
}

// Extra pressure for the time enemies stay on the path after spawning. On stage 1, 2200 px at 100
// px/s is 22 s against a 20 s wave, giving 1.165.
double drain(int level, double speed_px_s, double path_px) {
    return 1.0 + DRAIN_WEIGHT * (std::max(path_px, 1.0) / std::max(speed_px_s, 1.0)) / wave_seconds(level);
}

double base_spawn_interval(int level, int wave, int waves) {
    return lerp(SPAWN_INTERVAL_FIRST, SPAWN_INTERVAL_LAST, level_progress(level)) *
           (1.0 - SPAWN_TIGHTEN_IN_LEVEL * wave_progress(wave, waves));
}

// The order of the tests decides overlaps: wave 6 of 7 fits both swarm and rush and becomes a
// swarm. A last wave is never a swarm, so below the tank stages it stays normal.
std::string_view archetype_for(int level, int wave, int waves) {
    if (wave == waves && level >= TANK_FROM_LEVEL) return "tank";
    if (level >= SWARM_FROM_LEVEL && wave % 3 == 0 && wave != waves) return "swarm";
    if (level >= RUSH_FROM_LEVEL && wave % 4 == 2) return "rush";
    return "normal";
}

// ---- The campaign planner ------------------------------------------------------------------

WavePlan wave_plan(int level, int wave, int waves, int plots, double start_towers, const Preset& from, double path_px,
                   double stage_pressure) {
    const std::string_view kind_name = archetype_for(level, wave, waves);
    // Dereferenced unchecked: any name archetype_for returns must have a row in ARCHETYPES.
    const Archetype& kind = *find_archetype(kind_name);

    const double cap = capacity(level, wave, waves, plots, start_towers);
    const double load = load_for_wave(level, wave, waves, from);
    // Rounded before use, so drain, the health cap and the density floor work with the same speed
    // the plan carries.
    const double speed = engine::round_half_away(base_speed(level, from) * kind.speed);
    // Health per second the wave must bring. The example's middle wave has capacity 14 and load
    // 0.725, so about 11.8; at 1.7 s spacing that is 20.1 health per enemy, just under the cap of
    // 20.2.
    const double pressure = load * cap * drain(level, speed, path_px) * stage_pressure;
    double interval = std::max(base_spawn_interval(level, wave, waves) * kind.interval, SPAWN_INTERVAL_MIN);
    const double growth = tower_damage_scale(level);

    // The health one enemy would need so that the wave carries its pressure at this spacing;
    // beyond the exposure cap the wave is spread thinner instead.
    const double wanted = pressure * interval;
    const double hp_cap = exposure_cap(level, wave, waves, plots, start_towers, speed) * from.chunk;
    double health = std::min(wanted, hp_cap);
    // Closer spacing makes up for the capped health and keeps the pressure, until the minimum
    // interval stops it; from there the wave falls short of its pressure.
    if (health < wanted) interval = std::max(health / pressure, SPAWN_INTERVAL_MIN);

    // Density floor: no more enemies in one splash window than the kind allows.
    if (pressure > 0.0) {
        const double crowd = kind_name == "swarm" ? DENSITY_MAX_SWARM : DENSITY_MAX;
        // At 100 px/s two enemies per 238 px need 1.19 s between them. The second term is the
        // spacing at which health reaches its cap, so widening cannot push an enemy past it.
        const double spaced = std::min(SPLASH_WINDOW_PX / (crowd * std::max(speed, 1.0)), hp_cap / pressure);
        if (interval < spaced) {
            interval = spaced;
            health = pressure * interval;
        }
    }

    // Health keeps the unsnapped interval; only the spacing is snapped.
    interval = snap_interval(interval);

    return plan_from({.health = health,
                      .interval = interval,
                      .seconds = wave_seconds(level),
                      .count_max = COUNT_MAX,
                      .income = wave_income(level, wave, waves, plots, start_towers, from),
                      .speed = speed,
                      .archetype = kind_name,
                      .pressure = pressure,
                      .capacity = cap,
                      .load = load,
                      .growth = growth});
}

// count_max must be at least COUNT_MIN, as std::clamp requires; the struct's default of 0 is not
// enough. Spacing should be positive.
WavePlan plan_from(const WaveShape& shape) {
    WavePlan plan;
    plan.hp = std::max(1.0, engine::round_half_away(shape.health * shape.growth));
    plan.count = std::clamp(nearest_int(shape.seconds / shape.interval), COUNT_MIN, shape.count_max);
    // The count is at least COUNT_MIN, so the division is sound. Rounding per enemy shifts the
    // total: 150 gold over 12 enemies is 12.5, paid as 13 each, 156 in all.
    plan.reward = std::max(1, nearest_int(shape.income / plan.count));
    plan.speed = shape.speed;
    plan.spawn_interval = shape.interval;
    plan.archetype = std::string(shape.archetype);
    plan.pressure = shape.pressure * shape.growth;
    plan.capacity = shape.capacity * shape.growth;
    plan.load = shape.load;
    // Dividing by the efficiency turns the pressure back into raw tower damage; describe does the
    // same with capacity so that the two figures compare.
    plan.required_dps = shape.pressure * shape.growth / EFFICIENCY;
    return plan;
}

std::string describe(const WavePlan& plan) {
    // Sized by a first pass: a hand-made plan may carry any archetype text or magnitude.
    const auto format = [&plan](char* out, std::size_t size) {
        return std::snprintf(out, size,
                             "%2d x %5.0f hp @ %.2fs  %3.0f px/s  %2dg  %-6s  load %.2f  need %.0f dps (have %.0f)",
                             plan.count, plan.hp, plan.spawn_interval, plan.speed, plan.reward, plan.archetype.c_str(),
                             plan.load, plan.required_dps, plan.capacity / EFFICIENCY);
    };
    const int length = format(nullptr, 0);
    // snprintf reports an encoding error as a negative length; the line is then empty.
    if (length <= 0) return {};
    std::string line(static_cast<std::size_t>(length), '\0');
    // The extra byte is the string's own terminator, which snprintf overwrites with another zero.
    // Passing only size() would cut the last character.
    format(line.data(), line.size() + 1);
    return line;
}

}  // namespace game::balance
