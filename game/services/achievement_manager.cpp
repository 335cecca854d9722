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

void warn_unknown(std::string_view key) { spdlog::warn("AchievementManager: unknown achievement stat {}", key); }

// The table's rows of each stat, in table order: a kill looks at the kill rows only.
const std::array<std::vector<const achievement_table::Achievement*>, achievement_table::STAT_KEYS.size()>&
rows_by_stat() {
    static const auto rows = [] {
        std::array<std::vector<const achievement_table::Achievement*>, achievement_table::STAT_KEYS.size()> out;
        for (const auto& row : achievement_table::ACHIEVEMENTS()) out[row.stat_index].push_back(&row);
        return out;
    }();
    return rows;
}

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
    changed(*index);
}

void AchievementManager::raise_stat(std::string_view key, std::int64_t value) {
    const auto index = achievement_table::stat_index(key);
    if (!index) {
        warn_unknown(key);
        return;
    }
    if (value <= stats[*index]) return;
    stats[*index] = value;
    changed(*index);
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
    find_next_targets();
}

void AchievementManager::reset_stats() { stats.fill(0); }

void AchievementManager::changed(std::size_t stat) {
    // Most kills reach no new target: one comparison, then the save at the frame's end.
    if (stats[stat] >= next_target_[stat]) {
        for (const Achievement* row : rows_by_stat()[stat]) {
            if (stats[stat] < row->target || is_unlocked(row->id)) continue;
            unlocked.insert_or_assign(row->id, true);
            achievement_unlocked.emit(row->id);
        }
        find_next_target(stat);
    }
    save_game();
}

void AchievementManager::find_next_target(std::size_t stat) {
    std::int64_t next = STAT_MAX;
    for (const Achievement* row : rows_by_stat()[stat])
        if (!is_unlocked(row->id)) next = std::min(next, row->target);
    next_target_[stat] = next;
}

void AchievementManager::find_next_targets() {
    for (std::size_t stat = 0; stat < STAT_KEYS.size(); ++stat) find_next_target(stat);
}

void AchievementManager::reset_state() {
    stats.fill(0);
    unlocked.clear();
    find_next_targets();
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
