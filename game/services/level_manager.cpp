/*
 * Keeps a profile's campaign and Maelstrom progress in memory and converts it to and from its
 * saved JSON. read_state repairs what it loads, so star, salvage and tide entries end up under the
 * same plain decimal keys that the lookups build with std::to_string. It merges tide bests into
 * the map it finds, so it needs state that reset_state has cleared. Methods that record play
 * finish with save_game, while pass_battle leaves saving to its callers. Stars and best waves only
 * rise during play; salvage and rests are replaced or removed.
 */
#include "game/services/level_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/io/json_store.h"

namespace game {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr int INT_LO = std::numeric_limits<int>::min();
constexpr int INT_HI = std::numeric_limits<int>::max();

// A stored number made whole (cut toward zero) and held inside int's range; nullopt for anything else.
std::optional<int> whole(const json& v) {
    // The value is held to int's range before the cast, so the cast cannot change it.
    const auto n = engine::whole_clamped(v, INT_LO, INT_HI);
    return n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt;
}

// Null for a missing key or a value that is not an object, which the readers treat as an empty
// section. The pointer leads into obj and lasts no longer than it does.
const json* object_key(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_object() ? &*it : nullptr;
}

// Entries whose value, made whole, passes keep(value).
template <class Keep>
std::map<std::string, int> read_counts(const json& obj, std::string_view key, Keep keep) {
    // The value is cut before keep sees it: a stored 0.5 becomes 0, which a "greater than zero"
    // test then drops.
    std::map<std::string, int> out;
    if (const json* map = object_key(obj, key))
        for (const auto& [k, v] : map->items())
            if (auto n = whole(v); n && keep(*n)) out[k] = *n;
    return out;
}

// The lookups test whether a key is present and ignore its value, so a stored false must be left
// out here or it would count as seen.
std::map<std::string, bool> read_marks(const json& obj, std::string_view key) {
    std::map<std::string, bool> out;
    if (const json* map = object_key(obj, key))
        for (const auto& [k, v] : map->items())
            if (v.is_boolean() && v.get<bool>()) out[k] = true;
    return out;
}

// "12" -> 12; anything but plain digits (or a value past int) is no tide number.
std::optional<int> tide_number(std::string_view key) {
    int n = 0;
    // from_chars would accept a leading minus sign, so the first character is checked separately.
    // Leading zeros pass: "07" gives 7.
    if (key.empty() || key.front() < '0' || key.front() > '9') return std::nullopt;
    const auto [end, err] = std::from_chars(key.data(), key.data() + key.size(), n);
    // Stopping before the end refuses keys such as "12abc".
    if (err != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return n;
}

// A campaign stage's key, "1" to "50"; nullopt for anything else ("999", "-1", "abc", "07").
std::optional<std::string> stage_key_of(std::string_view key) {
    // The number must print back as the same text. "07" reads as 7, but lookups ask for "7" and
    // would never find the entry.
    const auto n = tide_number(key);
    if (!n || *n < 1 || *n > LevelManager::FINAL_LEVEL || std::to_string(*n) != key) return std::nullopt;
    return std::string(key);
}

// Keeps only the entries of stages; counts the rest and names the first of them.
struct Dropped {
    std::size_t count = 0;
    std::string first;
};
void keep_stages_only(std::map<std::string, int>& entries, Dropped& dropped) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (stage_key_of(it->first)) {
            ++it;
            continue;
        }
        // The same Dropped serves both the stars and the salvage, so the name kept is the first
        // across the two passes.
        if (dropped.count++ == 0) dropped.first = it->first;
        it = entries.erase(it);
    }
}

std::string stage_key(int stage) { return std::to_string(stage); }

}  // namespace

LevelManager::LevelManager(const ProfileManager& profiles, engine::UserDir dir)
    : ProfileStore("LevelManager", profiles, std::move(dir), std::string(SAVE_PATH)) {}

void LevelManager::reset_state() {
    highest_unlocked_level = 1;
    level_stars.clear();
    seen_stage_tutorials.clear();
    rift_best_wave = 0;
    rift_best_wave_legacy = 0;
    rift_tide_best.clear();
    stage_salvage.clear();
    campfire_favour.clear();
    // spent_favour_ and the scroll position are not part of write_state, so they do not outlast
    // the state in memory.
    spent_favour_.clear();
    companion_rest.clear();
    heard_tales.clear();
    campaign_scroll_position = -1.0;
}

void LevelManager::read_state(const json& file) {
    // The campaign's own bounds: the stage after the last is the most that can be open, and
    // only its stages hold stars or salvage. What lies outside is dropped in one warning.
    int unlocked = 1;
    // Read without the campaign's upper bound, so that a value past it can still be recognised and
    // reported below.
    engine::take_int_clamped(file, "highest_unlocked_level", unlocked, 1, INT_HI);
    // Zeros are kept because a stage won with 0 stars still has an entry, and the repair below
    // takes entries as wins.
    level_stars = read_counts(file, "level_stars", [](int) { return true; });
    for (auto& [stage, stars] : level_stars) stars = std::clamp(stars, 0, MAX_STARS);
    Dropped dropped;
    keep_stages_only(level_stars, dropped);
    highest_unlocked_level = unlocked;
    // With 50 stages, a stored 51 stands. A stored 999 with star entries for stages 1 to 12
    // becomes 13, and with no entries it becomes 1.
    if (unlocked > FINAL_LEVEL + 1) {
        // Past the campaign: open what the won stages (each has its stars entry) open, the
        // Maelstrom only when the last stage is among them.
        int last_won = 0;
        // The map is sorted as text, with "9" after "10", so its last entry need not be the
        // highest stage.
        for (const auto& [stage, stars] : level_stars) last_won = std::max(last_won, tide_number(stage).value_or(0));
        highest_unlocked_level = last_won + 1;
    }
    seen_stage_tutorials = read_marks(file, "seen_stage_tutorials");
    engine::take_int_clamped(file, "rift_best_wave", rift_best_wave, 0, INT_HI);
    engine::take_int_clamped(file, "rift_best_wave_legacy", rift_best_wave_legacy, 0, INT_HI);
    if (const json* tides = object_key(file, "rift_tide_best"))
        for (const auto& [k, v] : tides->items()) {
            const auto tide = tide_number(k);
            const auto wave = whole(v);
            if (!tide || *tide <= 0 || !wave || *wave <= 0) continue;
            // Keys that differ only in leading zeros meet here and the higher wave stays: "07"
            // with 12 and "7" with 9 give 12 under "7".
            int& best = rift_tide_best[std::to_string(*tide)];
            best = std::max(best, *wave);
        }
    stage_salvage = read_counts(file, "stage_salvage", [](int gold) { return gold > 0; });
    for (auto& [stage, gold] : stage_salvage) gold = std::min(gold, MAX_STAGE_SALVAGE);
    keep_stages_only(stage_salvage, dropped);
    if (dropped.count > 0 || unlocked != highest_unlocked_level)
        spdlog::warn(
            "LevelManager: {} holds progress outside the campaign; dropped {} entries of stages that do "
            "not exist{}{}",
            file_path(), dropped.count,
            dropped.count > 0 ? fmt::format(" (the first: \"{}\")", dropped.first) : std::string(),
            unlocked != highest_unlocked_level
                ? fmt::format(", and held the highest unlocked stage {} at {}", unlocked, highest_unlocked_level)
                : std::string());
    engine::take_string(file, "campfire_favour", campfire_favour);
    companion_rest = read_counts(file, "companion_rest", [](int battles) { return battles > 0; });
    heard_tales = read_marks(file, "heard_tales");

    // Best waves reached under older Maelstrom rules are kept apart, not compared with today's.
    int rules = 1;
    engine::take_int_clamped(file, "rift_rules", rules);
    if (rules < RIFT_RULES) {
        // A best of 30 beside a legacy best of 22 becomes 0 and 30. write_state stores the current
        // rules number, so once the state is saved the move is not repeated.
        rift_best_wave_legacy = std::max(rift_best_wave_legacy, rift_best_wave);
        rift_best_wave = 0;
    }
}

std::string LevelManager::write_state() const {
    ordered_json out = ordered_json::object();
    out["highest_unlocked_level"] = highest_unlocked_level;
    out["level_stars"] = level_stars;
    out["seen_stage_tutorials"] = seen_stage_tutorials;
    out["rift_best_wave"] = rift_best_wave;
    out["rift_best_wave_legacy"] = rift_best_wave_legacy;
    out["rift_rules"] = RIFT_RULES;
    out["rift_tide_best"] = rift_tide_best;
    out["stage_salvage"] = stage_salvage;
    out["campfire_favour"] = campfire_favour;
    out["companion_rest"] = companion_rest;
    out["heard_tales"] = heard_tales;
    // One line; names typed by the player may hold broken UTF-8, which the writer replaces.
    return engine::json_text(out, -1);
}

// Winning an earlier stage again leaves the unlocked stage alone, and a poorer result does not
// lower the stars. A win with 0 stars still creates the entry that read_state counts as a win. The
// stage's salvage ends with the win.
void LevelManager::complete_level(int stage, int stars) {
    if (stage >= highest_unlocked_level) highest_unlocked_level = stage + 1;
    int& best = level_stars[stage_key(stage)];
    best = std::max(best, std::clamp(stars, 0, MAX_STARS));
    stage_salvage.erase(stage_key(stage));
    save_game();
}

int LevelManager::get_stars(int stage) const {
    auto it = level_stars.find(stage_key(stage));
    return it == level_stars.end() ? 0 : it->second;
}

// Raises the stars but opens no stage; a lower count leaves the old one.
void LevelManager::set_stars(int stage, int stars) {
    int& best = level_stars[stage_key(stage)];
    best = std::max(best, std::clamp(stars, 0, MAX_STARS));
    save_game();
}

bool LevelManager::has_seen_stage_tutorial(int stage) const { return seen_stage_tutorials.count(stage_key(stage)) > 0; }

void LevelManager::mark_stage_tutorial_seen(int stage) {
    // emplace reports false when the mark already exists, so repeated calls do not write the file
    // again.
    if (!seen_stage_tutorials.emplace(stage_key(stage), true).second) return;
    save_game();
}

int LevelManager::get_stage_salvage(int stage) const {
    auto it = stage_salvage.find(stage_key(stage));
    return it == stage_salvage.end() ? 0 : std::clamp(it->second, 0, MAX_STAGE_SALVAGE);
}

// The new amount replaces the old one even when it is smaller, and zero or less removes the entry.
void LevelManager::set_stage_salvage(int stage, int gold) {
    if (gold > 0)
        stage_salvage[stage_key(stage)] = std::min(gold, MAX_STAGE_SALVAGE);
    else
        stage_salvage.erase(stage_key(stage));
    save_game();
}

void LevelManager::carry_favour(std::string_view id) {
    campfire_favour = std::string(id);
    save_game();
}

// Takes one battle off every rest. An entry that reaches 0 is erased, so a rest of 1 ends here.
void LevelManager::pass_battle() {
    for (auto it = companion_rest.begin(); it != companion_rest.end();) {
        if (--it->second <= 0)
            it = companion_rest.erase(it);
        else
            ++it;
    }
}

void LevelManager::consume_favour(std::string_view art, int rest_battles) {
    // With no favour carried, the previously spent one stays as it was.
    if (!campfire_favour.empty()) spent_favour_ = std::exchange(campfire_favour, {});
    // Older rests are counted down before the new one is set, so this battle does not shorten it:
    // a rest of 2 still reads 2 afterwards, then 1 after the next tick_rest. With rest_battles at
    // 0, a rest the art already has simply runs on.
    pass_battle();
    if (rest_battles > 0) companion_rest[std::string(art)] = rest_battles;
    save_game();
}

void LevelManager::tick_rest() {
    // With nobody resting there is no change, so the file is not written.
    if (companion_rest.empty()) return;
    pass_battle();
    save_game();
}

int LevelManager::rest_left(std::string_view art) const {
    auto it = companion_rest.find(std::string(art));
    return it == companion_rest.end() ? 0 : std::max(0, it->second);
}

bool LevelManager::has_heard_tale(std::string_view id) const { return heard_tales.count(std::string(id)) > 0; }

void LevelManager::mark_tale_heard(std::string_view id) {
    if (!heard_tales.emplace(std::string(id), true).second) return;
    save_game();
}

// True means the best was beaten; equalling it returns false and saves nothing.
bool LevelManager::record_rift_wave(int wave) {
    if (wave <= rift_best_wave) return false;
    rift_best_wave = wave;
    save_game();
    return true;
}

bool LevelManager::record_tide_wave(int tide, int wave) {
    // Tide numbers below 1 are refused here because read_state would drop them. A tide without a
    // record has a best of 0, so its first recorded wave must be at least 1.
    if (tide <= 0 || wave <= tide_best(tide)) return false;
    rift_tide_best[std::to_string(tide)] = wave;
    save_game();
    return true;
}

int LevelManager::tide_best(int tide) const {
    auto it = rift_tide_best.find(std::to_string(tide));
    return it == rift_tide_best.end() ? 0 : it->second;
}

}  // namespace game
