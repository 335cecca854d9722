/*
 * Keeps the profile list in memory and on disk, and turns a slot number into the file names its
 * stores use. The active slot steers everything: stores ask save_path for their file, so switching
 * means flushing them, changing the slot, writing the list and only then reloading them. A slot
 * counts as played when its progress file exists, which is why pending saves are flushed before
 * that test in a switch. Changes to the list are made in memory first and rolled back when a
 * switch or difficulty change cannot be written.
 */
#include "game/services/profile_manager.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/io/json_store.h"
#include "engine/ui/text_measure.h"
#include "game/data/balance.h"
#include "game/services/level_manager.h"
#include "game/services/profile_store.h"

namespace game {

using balance::DEFAULT_DIFFICULTY;
using balance::is_difficulty;
using nlohmann::json;

namespace {

constexpr std::string_view COMPONENT = "ProfileManager";
constexpr std::string_view PROGRESS_FILE = LevelManager::SAVE_PATH;
static_assert(ProfileManager::PROFILE_FILES[0] == LevelManager::SAVE_PATH, "a reset moves the progress file first");

std::string_view trim(std::string_view s) {
    // Treats control characters, tabs and line breaks as blanks too. Without the cast, the bytes
    // of a letter such as "é" (0xC3 0xA9) would be negative where char is signed and would be
    // trimmed away.
    auto space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string element_text(const json& v) {
    // A number or boolean is kept as its text, so 7 becomes "7". Anything else gives an empty
    // string, which clean_name turns into the slot's default name.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() || v.is_boolean()) return v.dump();
    return {};
}

std::string default_name(int slot) { return fmt::format("Profile {}", slot); }

}  // namespace

ProfileManager::ProfileManager(engine::UserDir dir) : engine::Node("ProfileManager"), dir_(std::move(dir)) {
    // Defaults go in first because load_list overwrites only what it finds in the file.
    for (int i = 0; i < SLOT_COUNT; ++i) {
        names_[i] = default_name(i + 1);
        difficulties_[i] = DEFAULT_DIFFICULTY;
    }
    load_list();
}

std::string ProfileManager::clean_name(std::string_view raw, int slot) {
    // Trimming first keeps leading blanks from using up the character limit. A name of blanks
    // alone for slot 2 becomes "Profile 2".
    std::string cut = engine::utf8::first_graphemes(trim(raw), MAX_NAME_CHARS, MAX_NAME_MARKS);
    return cut.empty() ? default_name(slot) : cut;
}

void ProfileManager::load_list() {
    const engine::JsonFile file = engine::read_json_object(dir_, META_PATH, COMPONENT);
    if (file.state != engine::JsonFileState::Loaded) return;
    const json& obj = file.object;
    // A value of the wrong type takes its default; the file as it was is kept aside before the
    // next save writes over it.
    engine::StoreRepairs repairs;
    if (auto it = obj.find("active"); it != obj.end()) {
        if (it->is_number()) {
            const double v = it->get<double>();
            // Truncated and clamped while still a double, since converting an out-of-range double
            // to int is undefined. 2.9 gives 2, 0 gives 1, and 1e300 gives 3.
            active_ = std::isfinite(v)
                          ? static_cast<int>(std::clamp(std::trunc(v), 1.0, static_cast<double>(SLOT_COUNT)))
                          : 1;
        } else {
            repairs.note("active");
        }
    }
    if (auto it = obj.find("names"); it != obj.end()) {
        // An array of any other length is ignored as a whole, leaving all the default names.
        if (it->is_array() && it->size() == SLOT_COUNT)
            for (int i = 0; i < SLOT_COUNT; ++i) {
                const json& name = (*it)[i];
                if (!name.is_string() && !name.is_number() && !name.is_boolean()) repairs.note("names");
                names_[i] = clean_name(element_text(name), i + 1);
            }
        else
            repairs.note("names");
    }
    if (auto it = obj.find("difficulties"); it != obj.end()) {
        if (it->is_array() && it->size() == SLOT_COUNT) {
            for (int i = 0; i < SLOT_COUNT; ++i) {
                if (!(*it)[i].is_string()) repairs.note("difficulties");
                const std::string id = (*it)[i].is_string() ? (*it)[i].get<std::string>() : std::string();
                // A string that is not a known id also falls back to the default, but without a
                // repair note.
                difficulties_[i] = is_difficulty(id) ? id : std::string(DEFAULT_DIFFICULTY);
            }
        } else {
            repairs.note("difficulties");
        }
    }
    repairs.keep_original(dir_, META_PATH, COMPONENT);
}

bool ProfileManager::write_list() const {
    const json obj = {{"active", active_}, {"names", names_}, {"difficulties", difficulties_}};
    return engine::write_json_object(dir_, META_PATH, obj);
}

void ProfileManager::attach_store(StoreSlot slot, ProfileStore& store) {
    // The enum value is the array index and so the reload order; STORE_SLOT_COUNT has to grow with
    // the enum.
    stores_[static_cast<std::size_t>(slot)] = engine::NodeRef<ProfileStore>(store);
}

void ProfileManager::flush_store_saves() {
    for (const auto& store : stores_)
        if (store) store->flush_save();
}

void ProfileManager::reload_stores() {
    for (const auto& store : stores_)
        if (store) store->load_game();
}

std::string ProfileManager::save_path(std::string_view path, int slot) const {
    if (slot == 0) slot = active_;
    const std::string file_name = std::filesystem::path(path).filename().string();
    // Slot 1 keeps the path as given, folder included; other slots use just the file name. For
    // slot 2, "save_data.json" becomes "profile_2_save_data.json", while "settings_data.json" is
    // shared and stays unchanged.
    if (slot == 1 || file_name == SETTINGS_FILE) return std::string(path);
    return fmt::format("profile_{}_{}", slot, file_name);
}

bool ProfileManager::has_progress(int slot) const { return dir_.exists(save_path(PROGRESS_FILE, slot)); }

std::string ProfileManager::difficulty(int slot) const {
    if (slot == 0) slot = active_;
    if (!is_valid_slot(slot)) return std::string(DEFAULT_DIFFICULTY);
    return difficulties_[slot - 1];
}

const balance::Preset& ProfileManager::preset() const { return balance::preset_of(difficulty()); }

std::string ProfileManager::difficulty_name(int slot) const { return balance::difficulty_name(difficulty(slot)); }

bool ProfileManager::set_difficulty(int slot, std::string_view id, bool force) {
    if (!is_valid_slot(slot) || !is_difficulty(id)) return false;
    std::string& current = difficulties_[slot - 1];
    // Choosing the present difficulty succeeds without a write, even for a slot whose progress
    // locks it.
    if (current == id) return true;
    if (has_progress(slot) && !force) return false;
    // Must be a copy: current refers to the array element that the next line overwrites.
    const std::string old = current;
    current = std::string(id);
    if (!write_list()) {
        current = old;
        return false;
    }
    return true;
}

bool ProfileManager::select_profile(int slot, std::string_view player_name, std::string_view difficulty_id) {
    if (!is_valid_slot(slot)) return false;
    // On disk first: whether a slot has progress is read from its file.
    flush_store_saves();
    const int old_active = active_;
    const auto old_names = names_;
    const auto old_difficulties = difficulties_;

    // Set before the reload, because each store finds its file through active_. The reload waits
    // for the list to be written, so after a failure the stores still hold the old slot's state
    // and restoring these three values is enough.
    active_ = slot;
    names_[slot - 1] = clean_name(player_name, slot);
    if (is_difficulty(difficulty_id) && !has_progress(slot)) difficulties_[slot - 1] = std::string(difficulty_id);
    if (!write_list()) {
        active_ = old_active;
        names_ = old_names;
        difficulties_ = old_difficulties;
        return false;
    }
    reload_stores();
    return true;
}

bool ProfileManager::reset_profile(int slot) {
    if (!is_valid_slot(slot)) return false;
    // A save still on its way would bring a moved file back after the reset.
    flush_store_saves();
    // Records just the files really moved, so an undo does not touch those that never existed.
    std::vector<std::string> moved;
    for (std::string_view file : PROFILE_FILES) {
        const std::string path = save_path(file, slot);
        if (!dir_.exists(path)) continue;
        if (dir_.rename(path, path + ".reset")) {
            moved.push_back(path);
            continue;
        }
        spdlog::warn("ProfileManager: could not move {} aside; the reset of slot {} is undone", path, slot);
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            if (!dir_.rename(*it + ".reset", *it))
                spdlog::warn("ProfileManager: Could not restore profile save: {}", *it);
        return false;
    }
    // The files no longer have their own names, so the active stores come back with defaults.
    // Another slot's files are not in memory and need no reload.
    if (slot == active_) reload_stores();
    for (const std::string& path : moved)
        if (!dir_.remove(path + ".reset"))
            spdlog::warn("ProfileManager: Could not remove reset backup: {}.reset", path);

    // The slot's files are already gone here, so a failed list write is only logged and the reset
    // still counts as done.
    difficulties_[slot - 1] = std::string(DEFAULT_DIFFICULTY);
    if (!write_list()) spdlog::warn("ProfileManager: Could not save profile metadata after reset");
    return true;
}

std::string ProfileManager::summary(int slot) const {
    // Read without side effects: the chooser asks often, and a damaged file is the
    // progress store's to report and keep aside when it loads.
    const auto text =
        engine::read_text_within(dir_, save_path(PROGRESS_FILE, slot), engine::STORE_JSON_LIMITS.max_bytes);
    const auto parsed = text ? engine::parse_json(*text, engine::STORE_JSON_LIMITS) : std::nullopt;
    // Covers a file that gives no text, does not parse or holds something other than an object.
    if (!parsed || !parsed->is_object()) return "A new adventure awaits";
    int stage = 1;
    if (auto it = parsed->find("highest_unlocked_level"); it != parsed->end() && it->is_number()) {
        // A missing or non-numeric value leaves stage 1. Otherwise the fraction is dropped and the
        // result held between 1 and FINAL_LEVEL, so -3 shows as 1.
        const double v = it->get<double>();
        if (std::isfinite(v))
            stage = static_cast<int>(std::clamp(std::trunc(v), 1.0, static_cast<double>(LevelManager::FINAL_LEVEL)));
    }
    // The difficulty comes from the profile list in memory, not from the progress file just read.
    return fmt::format("Stage {} unlocked  \u00b7  {}", stage, difficulty_name(slot));
}

}  // namespace game
