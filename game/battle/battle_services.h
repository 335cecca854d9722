// What the stage driver asks of the global services, one call per battle event: progress,
// stats, the leaderboard run, the supplies' stock, tips, music and the settings it reads.
// The game's own form finds the services in the tree; tests hand in a recording fake.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/balance.h"
#include "game/data/boon.h"
#include "game/services/leaderboard_manager.h"

namespace engine {
class Node;
}

namespace game {

class UiSettings;

// A campfire favour as the battle spends it.
struct BattleFavour {
    std::string id;
    // The companion who gave it (rests afterwards).
    std::string guest;
    std::string name;
    std::string description;
    // Its lasting effects, for the run-modifier stack.
    Boon boon;
    // The sum of its "instant.lives" amounts.
    int instant_lives = 0;
};

class BattleServices {
public:
    virtual ~BattleServices() = default;

    // ---- progress ----
    virtual int get_stage_salvage(int stage) = 0;
    virtual void set_stage_salvage(int stage, int gold) = 0;
    virtual bool is_level_completed(int stage) = 0;
    virtual bool has_seen_stage_tutorial(int stage) = 0;
    virtual void mark_stage_tutorial_seen(int stage) = 0;
    virtual int get_stars(int stage) = 0;
    virtual void complete_level(int stage, int stars) = 0;
    virtual std::string favour_carried() = 0;
    virtual void carry_favour(std::string_view id) = 0;
    virtual void consume_favour(std::string_view companion, int rest_battles) = 0;
    virtual void tick_rest() = 0;
    // The favour with that id; nothing when no favour has it.
    virtual std::optional<BattleFavour> favour_by_id(std::string_view id) = 0;
    // Battles a companion rests after its favour was used.
    virtual int favour_rest_battles() = 0;

    // ---- stats ----
    virtual void add_stat(std::string_view key, std::int64_t amount = 1) = 0;

    // ---- the leaderboard run ----
    virtual LeaderboardRun begin_run(bool endless) = 0;
    // depth: the waves an endless run has cleared (0 for a campaign battle).
    virtual void checkpoint(LeaderboardRun& run, int depth = 0) = 0;
    // Carries a saved endless run's id on into run.
    virtual void resume_run(LeaderboardRun& run, std::string_view saved_id) = 0;
    virtual void record_kill(LeaderboardRun& run) = 0;
    // The run's boss count + 1 (before the boss's kill is booked).
    virtual void count_boss(LeaderboardRun& run) = 0;
    virtual void finish_run(LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold,
                            bool flawless = false) = 0;

    // ---- the Maelstrom's records ----
    // True when wave is the profile's new deepest (tide's deepest) wave.
    virtual bool record_rift_wave(int wave) = 0;
    virtual bool record_tide_wave(int tide, int wave) = 0;
    virtual int rift_best_wave() = 0;
    // The deepest wave reached under the Maelstrom's earlier rules.
    virtual int rift_best_wave_legacy() = 0;
    virtual int tide_best(int tide) = 0;
    // The tide that runs now; 0 for none.
    virtual int current_tide() = 0;
    // Raises a stat to value (a stat never falls).
    virtual void raise_stat(std::string_view key, std::int64_t value) = 0;
    virtual void play_rift(int wave) = 0;

    // ---- supplies ----
    virtual bool is_owned(std::string_view id) = 0;
    virtual bool consume(std::string_view id) = 0;

    // ---- tips, music, settings ----
    // Closes the tip card on screen; false when none showed.
    virtual bool dismiss_active_tip() = 0;
    virtual void play_stage_music(int stage) = 0;
    virtual void start_boss_music(double lead_to_drop_sec) = 0;
    virtual void end_boss_music() = 0;
    virtual bool auto_start_waves() = 0;
    virtual bool motion_effects_enabled() = 0;
    // The campaign difficulty.
    virtual const balance::Preset& preset() = 0;
    virtual std::string difficulty() = 0;
    // The settings the HUD scale and the hotkeys read; null without the services.
    virtual UiSettings* ui_settings() = 0;
};

// The game's form: every call goes to the service found in from's tree at the call, and does
// nothing (or answers the default) when that service is missing.
std::unique_ptr<BattleServices> tree_battle_services(const engine::Node& from);

}  // namespace game
