#include "game/services/achievement_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <limits>

#include "engine/io/json_store.h"

namespace game {

using nlohmann::json;

namespace {

constexpr std::int64_t STAT_MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t STAT_MIN = std::numeric_limits<std::int64_t>::min();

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
    // Each stat a whole number (fractions cut toward zero) inside the 64-bit range; anything else leaves 0.
    if (auto it = file.find("stats"); it != file.end() && it->is_object())
        for (std::size_t i = 0; i < STAT_KEYS.size(); ++i) engine::take_int_clamped(*it, STAT_KEYS[i], stats[i]);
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
    // The map's ids are unique: appended without the ordered object's search per key.
    for (const auto& [id, on] : unlocked)
        if (on) engine::append_new_key(marks, id, true);
    return engine::json_text(out, 1);
}

}  // namespace game
