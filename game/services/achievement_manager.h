// The active profile's lifetime stats and honours: stats are added or raised, each achievement
// unlocks as its stat reaches the target and is announced, and "achievements.json" is rewritten.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "game/data/achievement_table.h"
#include "game/services/profile_store.h"

namespace game {

class AchievementManager : public ProfileStore {
public:
    using Achievement = achievement_table::Achievement;

    static constexpr std::string_view SAVE_PATH = "achievements.json";
    static constexpr const auto& STAT_KEYS = achievement_table::STAT_KEYS;
    // Every five unlocked honours make one reward milestone, paid by the wallet.
    static constexpr int REWARD_INTERVAL = 5;
    static constexpr int DIAMONDS_PER_MILESTONE = 25;
    static const std::vector<Achievement>& ACHIEVEMENTS() { return achievement_table::ACHIEVEMENTS(); }

    AchievementManager(const ProfileManager& profiles, engine::UserDir dir);

    // Adds to a stat (no upper limit short of the number's own), unlocks what it reached and
    // writes the file. An unknown key warns and changes nothing.
    void add_stat(std::string_view key, std::int64_t amount = 1);
    // For best-of stats: only a value above the stat changes it (and writes the file).
    void raise_stat(std::string_view key, std::int64_t value);
    // 0 for a key that is not a stat.
    std::int64_t get_stat(std::string_view key) const;
    // Also true for an id the table lacks when the file listed it.
    bool is_unlocked(std::string_view id) const;
    // (min(stat, target), target) of the row with this id; (0, 0) for an unknown id.
    std::pair<std::int64_t, std::int64_t> get_progress(std::string_view id) const;
    // Unlocked rows of the table; ids the table lacks count nowhere.
    int unlocked_count() const;
    // Reward milestones earned so far (claimed or not).
    int milestones_earned() const { return unlocked_count() / REWARD_INTERVAL; }

    // Walks the table in order and unlocks, and announces, every row whose stat reached its
    // target. The developer menu calls it after editing the state by hand (a change of a stat
    // through add_stat or raise_stat checks that stat's rows alone).
    void check_unlocks();
    // Every stat back to 0; the unlocks stay.
    void reset_stats();

    // Plain state of the active profile, indexed like STAT_KEYS; the developer menu edits it
    // and then calls check_unlocks() and save_game().
    std::array<std::int64_t, STAT_KEYS.size()> stats{};
    std::map<std::string, bool, std::less<>> unlocked;

    // Emitted once per row as it unlocks, after it counts as unlocked and before the file is written.
    engine::Signal<const std::string&> achievement_unlocked;

protected:
    void reset_state() override;
    void read_state(const nlohmann::json& file) override;
    std::string write_state() const override;

private:
    // Unlocks what a change of one stat reached, then saves.
    void changed(std::size_t stat);
    // The lowest target each stat has left to reach; 0 checks the stat's rows on its next change.
    void find_next_target(std::size_t stat);
    void find_next_targets();

    std::array<std::int64_t, STAT_KEYS.size()> next_target_{};
};

}  // namespace game
