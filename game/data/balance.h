// The tuning model of the campaign: difficulty presets, economy, rank caps, stage curves,
// zone boss factors and the campaign wave planner. Pure functions of their arguments, the
// difficulty among them; the Maelstrom's half lives in balance_rift.h.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game::balance {

// ---- Campaign frame ------------------------------------------------------------------------

inline constexpr int MAX_LEVEL = 50;
inline constexpr int LEVELS_PER_ZONE = 5;
inline constexpr int WAVES_AT_LEVEL_1 = 3;
inline constexpr int LEVELS_PER_EXTRA_WAVE = 6;
inline constexpr double GROWTH_PER_LEVEL = 1.05;

// ---- Economy -------------------------------------------------------------------------------

inline constexpr double BASIC_TOWER_COST = 50.0;
inline constexpr double DEFEAT_REFUND_RATIO = 0.4;
inline constexpr double PLOT_VALUE_FIRST = 50.0;
inline constexpr double PLOT_VALUE_LAST = 1520.0;
inline constexpr double SURPLUS = 0.05;

// ---- Rank caps -----------------------------------------------------------------------------

struct RankBand {
    int last_level = 0;  // last stage of the band
    int rank = 0;        // highest tower rank on the band's stages
};

inline constexpr std::array<RankBand, 3> RANK_CAP_BANDS{{{5, 2}, {15, 3}, {35, 4}}};
inline constexpr int RANK_UNCAPPED = 5;

// ---- Defence model -------------------------------------------------------------------------

inline constexpr double PLOT_DPS_FIRST = 4.0;
inline constexpr double PLOT_DPS_LAST = 33.2;
inline constexpr int FIELD_RAMP_LEVELS = 49;
inline constexpr double FIELD_RAMP_CURVE = 1.1;
// Gold standing in a plot, and its damage per second, with a tower of rank 1 to 5 (index 0 is rank 1).
inline constexpr std::array<double, 5> RANK_PLOT_VALUE{120.0, 270.0, 520.0, 920.0, 1520.0};
inline constexpr std::array<double, 5> RANK_PLOT_DPS{6.0, 9.2, 14.1, 21.7, 33.2};
inline constexpr double SKILL_FACTOR_MAX = 2.0;
inline constexpr int SKILL_RAMP_LEVELS = 15;
inline constexpr double SKILL_RAMP_CURVE = 1.2;
inline constexpr double EFFICIENCY = 0.7;
inline constexpr double CROSS_PX_FIRST = 206.0;
inline constexpr double CROSS_PX_LAST = 300.0;
inline constexpr double EXPOSURE_MARGIN = 0.7;

// ---- Zone boss -----------------------------------------------------------------------------

inline constexpr double BOSS_SCALE_FIRST = 0.55;
inline constexpr double BOSS_SCALE_LAST = 0.8;
// The weakest tower at rank 1 to 5: its damage per second and the gold that brings it there.
inline constexpr std::array<double, 5> RANK_FLOOR_DPS{5.0, 7.7, 11.8, 18.1, 27.7};
inline constexpr std::array<double, 5> RANK_FLOOR_COST{50.0, 200.0, 450.0, 850.0, 1450.0};

// ---- Waves ---------------------------------------------------------------------------------

inline constexpr double WAVE_SECONDS_FIRST = 20.0;
inline constexpr double WAVE_SECONDS_LAST = 45.0;
inline constexpr int COUNT_MIN = 5;  // also the Maelstrom's
inline constexpr int COUNT_MAX = 80;
inline constexpr double LOAD_FIRST_WAVE = 0.6;
inline constexpr double LOAD_LAST_WAVE_L1 = 0.85;
inline constexpr double LOAD_LAST_WAVE_L50 = 1.2;
inline constexpr double DRAIN_WEIGHT = 0.15;
inline constexpr double PATH_PX_REF = 2200.0;
inline constexpr double SPAWN_INTERVAL_FIRST = 2.0;
inline constexpr double SPAWN_INTERVAL_LAST = 0.7;
inline constexpr double SPAWN_TIGHTEN_IN_LEVEL = 0.3;
inline constexpr double SPAWN_INTERVAL_MIN = 0.25;
inline constexpr double SPAWN_INTERVAL_STEP = 0.05;  // spawn intervals are snapped to this step
inline constexpr double SPEED_FIRST = 100.0;
inline constexpr double SPEED_LAST = 150.0;
inline constexpr double DENSITY_MAX = 2.0;
inline constexpr double DENSITY_MAX_SWARM = 3.0;
inline constexpr double SPLASH_WINDOW_PX = 238.0;

// ---- Wave kinds ----------------------------------------------------------------------------

inline constexpr int SWARM_FROM_LEVEL = 3;
inline constexpr int RUSH_FROM_LEVEL = 8;
inline constexpr int TANK_FROM_LEVEL = 5;

// A wave kind: multipliers on the spawn interval and the enemy speed.
struct Archetype {
    std::string_view name;
    double interval = 1.0;
    double speed = 1.0;
    int first_level = 1;  // first stage on which the campaign picks the kind
};

inline constexpr std::array<Archetype, 4> ARCHETYPES{{
    {"normal", 1.0, 1.0, 1},
    {"swarm", 0.5, 1.0, SWARM_FROM_LEVEL},
    {"rush", 0.8, 1.4, RUSH_FROM_LEVEL},
    {"tank", 2.0, 0.85, TANK_FROM_LEVEL},
}};

// The kind named `name`, or nullptr.
const Archetype* find_archetype(std::string_view name);

// ---- Difficulty presets --------------------------------------------------------------------

// The strength of one difficulty (or of the Maelstrom). Every factor must be given, so no
// caller can hand the planners a preset that lacks its lives or speed.
struct Preset {
    constexpr Preset(std::string_view name_, double pressure_, double chunk_, double speed_, double income_,
                     double lives_, double boss_, std::string_view blurb_ = {})
        : name(name_),
          pressure(pressure_),
          chunk(chunk_),
          speed(speed_),
          income(income_),
          lives(lives_),
          boss(boss_),
          blurb(blurb_) {}

    std::string_view name;
    double pressure;         // factor on every wave's load
    double chunk;            // factor on the health cap of one enemy
    double speed;            // factor on enemy and campaign boss speed
    double income;           // factor on kill gold
    double lives;            // factor on a stage's base lives
    double boss;             // factor on zone boss health
    std::string_view blurb;  // shown when a profile's difficulty is chosen; empty for the Maelstrom
};

struct DifficultyRow {
    std::string_view id;
    Preset preset;
};

inline constexpr std::array<DifficultyRow, 4> DIFFICULTIES{{
    {"easy",
     {"Easy", 0.7, 0.85, 0.92, 1.1, 1.5, 0.65,
      "15 lives, lighter and slower waves, weaker bosses. Any tower can carry you."}},
    {"normal", {"Normal", 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, "10 lives. Mix your towers and spend every coin."}},
    {"hard", {"Hard", 1.2, 1.15, 1.08, 1.0, 0.6, 1.3, "6 lives, denser and faster waves, much tougher bosses."}},
    {"insanity",
     {"Insanity", 1.65, 1.5, 1.15, 1.0, 0.3, 1.8, "3 lives, relentless waves, monstrous bosses. You were warned."}},
}};

// The order in which screens list difficulties and the leaderboard records walk them.
inline constexpr std::array<std::string_view, 4> DIFFICULTY_ORDER{"easy", "normal", "hard", "insanity"};
inline constexpr std::string_view DEFAULT_DIFFICULTY = "normal";

// The preset of difficulty `id`, or nullptr.
const Preset* find_difficulty(std::string_view id);
bool is_difficulty(std::string_view id);
// The preset of difficulty `id`; the "normal" row when it names no difficulty. The campaign's
// difficulty is the active profile's (ProfileManager::preset()); the planners take it handed in.
const Preset& preset_of(std::string_view id);
// The display name of `id`; else `id` with underscores as blanks, words capitalised.
std::string difficulty_name(std::string_view id);

// ---- Lives ---------------------------------------------------------------------------------

// max(1, nearest(base x lives)) with the lives factor of `from`.
int starting_lives(int base, const Preset& from);
// "1 life" or "%d lives".
std::string lives_text(int count);

// ---- Ranks ---------------------------------------------------------------------------------

int rank_cap(int level);
// The first stage that allows `rank` ("Rank %d unlocks at stage %d").
int rank_unlock_stage(int rank);
double rank_plot_value(int rank);  // rank clamped to 1..5
double rank_plot_dps(int rank);

// ---- Stage curves --------------------------------------------------------------------------

int waves_in_level(int level);
double level_progress(int level);
double field_progress(int level);
double skill_factor(int level);
double plot_value(int level);
double plot_dps(int level);
// Multiplies tower and ability damage and the planned enemy and boss health.
double tower_damage_scale(int level);
double base_speed(int level, const Preset& from);
double wave_seconds(int level);
double load_last_wave(int level);

// ---- Zone boss -----------------------------------------------------------------------------

double boss_speed(int level, const Preset& from);
double boss_health_scale(int level, const Preset& from);
double boss_cap_relief(int level);
double funded_floor_dps(int level);
// The most health one enemy may carry at `speed_px_s` (before the stage's growth).
double exposure_cap(int level, int wave, int waves, int plots, double start_towers, double speed_px_s);

// ---- Wave planning -------------------------------------------------------------------------

// One planned wave. The first six fields drive spawning; the last four are diagnostics.
struct WavePlan {
    int count = 0;
    double hp = 1.0;              // whole number, before the creature kind's own factor
    double speed = 0.0;           // whole number, px/s
    double spawn_interval = 0.0;  // multiple of 0.05 s
    int reward = 1;
    std::string archetype = "normal";
    double pressure = 0.0;
    double capacity = 0.0;
    double load = 0.0;
    double required_dps = 0.0;

    bool operator==(const WavePlan&) const = default;
};

double wave_progress(int wave, int waves);
double load_for_wave(int level, int wave, int waves, const Preset& from);
double field_gold_needed(int level, int plots, double start_towers);
double field_gold(int level, int wave, int waves, int plots, double start_towers);
double wave_income(int level, int wave, int waves, int plots, double start_towers, const Preset& from);
// Damage per second that `gold` buys on `plots` plots, every plot rising one rank before any rises again.
double ladder_dps(double gold, int plots, int cap);
double field_dps(int level, int wave, int waves, int plots, double start_towers);
double capacity(int level, int wave, int waves, int plots, double start_towers);
double drain(int level, double speed_px_s, double path_px);
double base_spawn_interval(int level, int wave, int waves);
std::string_view archetype_for(int level, int wave, int waves);

// The campaign wave on the difficulty `from`.
WavePlan wave_plan(int level, int wave, int waves, int plots, double start_towers, const Preset& from,
                   double path_px = PATH_PX_REF, double stage_pressure = 1.0);

// The plan as one console line.
std::string describe(const WavePlan& plan);

// ---- What both planners share --------------------------------------------------------------

// The figures a planner ends with, before growth: the health a wave carries per enemy, the
// snapped spacing, the wave's length and income, and the diagnostics' pressure and capacity.
struct WaveShape {
    double health = 0.0;
    double interval = 0.0;
    double seconds = 0.0;
    int count_max = 0;
    double income = 0.0;
    double speed = 0.0;
    std::string_view archetype;
    double pressure = 0.0;
    double capacity = 0.0;
    double load = 0.0;
    // The level's tower damage scale, which the health, pressure and capacity grow by.
    double growth = 1.0;
};
// The plan of a shape: health grown and rounded (at least 1), as many enemies as the wave's
// length holds at the spacing (COUNT_MIN..count_max), the income shared among them (at least 1).
WavePlan plan_from(const WaveShape& shape);

// Nearest whole number, halves away from zero, as an int that saturates instead of overflowing.
int nearest_int(double v);
// Nearest multiple of SPAWN_INTERVAL_STEP, halves upward.
double snap_interval(double seconds);

}  // namespace game::balance
