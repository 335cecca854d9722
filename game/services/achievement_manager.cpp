#include "game/services/achievement_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using nlohmann::json;

namespace {

constexpr std::int64_t STAT_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t STAT_MIN = std::numeric_limits<std::int64_t>::min();

// A stat read from the file: a whole number (fractions cut toward zero) inside the 64-bit
// range; anything that is not a number is 0.
std::int64_t whole_stat(const json& v) {
    if (v.is_number_unsigned()) return static_cast<std::int64_t>(std::min<std::uint64_t>(v.get<std::uint64_t>(), STAT_MAX));
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        const double d = std::trunc(v.get<double>());
        if (std::isnan(d)) return 0;
        // 2^63 as a double is just past the range, so compare before converting.
        if (d >= 9.2233720368547758e18) return STAT_MAX;
        if (d <= -9.2233720368547758e18) return STAT_MIN;
        return static_cast<std::int64_t>(d);
    }
    return 0;
}

bool truth(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number()) return v.get<double>() != 0.0;
    return false;
}

void warn_unknown(std::string_view key) { spdlog::warn("Unknown achievement stat: {}", key); }

}  // namespace

AchievementManager::AchievementManager(const ProfileManager& profiles, engine::UserDir dir)
    : ProfileStore("AchievementManager", profiles, std::move(dir), std::string(SAVE_PATH)) {}

void AchievementManager::add_stat(std::string_view key, std::int64_t amount) {
    const auto index = achievement_table::stat_index(key);
    if (!index) {
        warn_unknown(key);
        return;
    }
    std::int64_t& stat = stats[*index];
    // A sum past the 64-bit range stops at its edge instead of wrapping round.
    if (__builtin_add_overflow(stat, amount, &stat)) stat = amount > 0 ? STAT_MAX : STAT_MIN;
    changed();
}

void AchievementManager::raise_stat(std::string_view key, std::int64_t value) {
    const auto index = achievement_table::stat_index(key);
    if (!index) {
        warn_unknown(key);
        return;
    }
    if (value <= stats[*index]) return;
    stats[*index] = value;
    changed();
}

std::int64_t AchievementManager::get_stat(std::string_view key) const {
    const auto index = achievement_table::stat_index(key);
    return index ? stats[*index] : 0;
}

bool AchievementManager::is_unlocked(std::string_view id) const {
    const auto it = unlocked.find(id);
    return it != unlocked.end() && it->second;
}

std::pair<std::int64_t, std::int64_t> AchievementManager::get_progress(std::string_view id) const {
    const Achievement* row = achievement_table::find(id);
    if (!row) return {0, 0};
    return {std::min(stats[row->stat_index], row->target), row->target};
}

int AchievementManager::unlocked_count() const {
    int count = 0;
    for (const Achievement& row : ACHIEVEMENTS())
        if (is_unlocked(row.id)) ++count;
    return count;
}

void AchievementManager::check_unlocks() {
    for (const Achievement& row : ACHIEVEMENTS()) {
        if (stats[row.stat_index] < row.target || is_unlocked(row.id)) continue;
        unlocked.insert_or_assign(row.id, true);
        achievement_unlocked.emit(row.id);
    }
}

void AchievementManager::reset_stats() { stats.fill(0); }

void AchievementManager::changed() {
    check_unlocks();
    save_game();
}

void AchievementManager::reset_state() {
    stats.fill(0);
    unlocked.clear();
}

void AchievementManager::read_state(const json& file) {
    if (auto it = file.find("stats"); it != file.end() && it->is_object())
        for (std::size_t i = 0; i < STAT_KEYS.size(); ++i)
            if (auto v = it->find(STAT_KEYS[i]); v != it->end()) stats[i] = whole_stat(*v);
    if (auto it = file.find("unlocked"); it != file.end() && it->is_object())
        for (const auto& [id, value] : it->items()) unlocked.insert_or_assign(id, truth(value));
    // Rows the stats already reach but the file did not list (rows added since it was
    // written) unlock now; they reach the file with the next save.
    check_unlocks();
}

std::string AchievementManager::write_state() const {
    nlohmann::ordered_json out;
    auto& stat_obj = out["stats"] = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < STAT_KEYS.size(); ++i) stat_obj[std::string(STAT_KEYS[i])] = stats[i];
    auto& marks = out["unlocked"] = nlohmann::ordered_json::object();
    for (const auto& [id, on] : unlocked)
        if (on) marks[id] = true;
    return out.dump(1);
}

}  // namespace game
