// The active profile's campaign progress: unlocked stages, best stars, briefings seen,
// Maelstrom best waves, salvage, the carried campfire favour, companions' rest and tales heard.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "game/services/profile_store.h"

namespace game {

class LevelManager : public ProfileStore {
public:
    static constexpr std::string_view SAVE_PATH = "save_data.json";
    static constexpr int MAX_STARS = 3;
    static constexpr int FINAL_LEVEL = 50;
    // The most a stage's salvage may hold: far above what a lost battle leaves, and small
    // enough that a starting purse with it added stays a plain int.
    static constexpr int MAX_STAGE_SALVAGE = 1'000'000;
    // The version of the Maelstrom's rules that rift_best_wave was reached under.
    static constexpr int RIFT_RULES = 2;

    LevelManager(const ProfileManager& profiles, engine::UserDir dir);

    bool is_level_unlocked(int stage) const { return stage <= highest_unlocked_level; }
    bool is_level_completed(int stage) const { return stage < highest_unlocked_level; }
    // Unlocks the next stage when this was the newest, keeps the best stars and drops the stage's salvage.
    void complete_level(int stage, int stars = 0);
    int get_stars(int stage) const;
    void set_stars(int stage, int stars);

    bool has_seen_stage_tutorial(int stage) const;
    void mark_stage_tutorial_seen(int stage);

    // 0 to MAX_STAGE_SALVAGE.
    int get_stage_salvage(int stage) const;
    // Stores gold above 0 (held at MAX_STAGE_SALVAGE), drops the entry otherwise.
    void set_stage_salvage(int stage, int gold);

    const std::string& favour_carried() const { return campfire_favour; }
    void carry_favour(std::string_view id);
    // A battle uses up the carried favour: it is cleared, one battle of rest passes for
    // everyone, then the favour's companion `art` rests for rest_battles battles.
    void consume_favour(std::string_view art, int rest_battles);
    // The favour the last battle used up, won or lost, for the camp map to tell once; "" when
    // none. Kept for this run only.
    std::string take_spent_favour() { return std::exchange(spent_favour_, {}); }
    // One battle of rest passes for every resting companion.
    void tick_rest();
    int rest_left(std::string_view art) const;

    bool has_heard_tale(std::string_view id) const;
    void mark_tale_heard(std::string_view id);

    bool is_rift_unlocked() const { return is_level_completed(FINAL_LEVEL); }
    // True, and saved, when wave is a new best.
    bool record_rift_wave(int wave);
    bool record_tide_wave(int tide, int wave);
    int tide_best(int tide) const;

    // Plain state, read by the screens; the developer menu edits it and then calls save_game().
    int highest_unlocked_level = 1;
    std::map<std::string, int> level_stars;
    std::map<std::string, bool> seen_stage_tutorials;
    int rift_best_wave = 0;
    int rift_best_wave_legacy = 0;
    std::map<std::string, int> rift_tide_best;
    std::map<std::string, int> stage_salvage;
    std::string campfire_favour;
    std::map<std::string, int> companion_rest;
    std::map<std::string, bool> heard_tales;
    // The camp map's scroll; never saved, -1 (none) after every load.
    double campaign_scroll_position = -1.0;

protected:
    void reset_state() override;
    void read_state(const nlohmann::json& file) override;
    std::string write_state() const override;

private:
    void pass_battle();

    std::string spent_favour_;
};

}  // namespace game
