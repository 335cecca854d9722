// The three local profile slots: which one is active, their names and difficulties,
// the profile list "profiles.json", and the per-slot file names of every per-profile store.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/node.h"
#include "engine/io/user_dir.h"
#include "game/data/balance.h"

namespace game {

class ProfileStore;

class ProfileManager : public engine::Node {
public:
    static constexpr int SLOT_COUNT = 3;
    // A name's length in characters as a reader counts them, and the marks one may carry.
    static constexpr std::size_t MAX_NAME_CHARS = 20;
    static constexpr std::size_t MAX_NAME_MARKS = 4;
    static constexpr std::string_view META_PATH = "profiles.json";
    // Device-wide: keeps its plain name for every slot.
    static constexpr std::string_view SETTINGS_FILE = "settings_data.json";
    // Every file a slot owns, in the order a reset moves them aside.
    static constexpr std::array<std::string_view, 6> PROFILE_FILES = {
        "save_data.json", "achievements.json", "shop_data.json", "skills.json", "rift_run.json", "tutorial.json"};

    // The per-profile stores, in the order a profile switch reloads them.
    enum class StoreSlot { Level, Achievements, Shop, Skills, Tutorial };
    static constexpr std::size_t STORE_SLOT_COUNT = 5;

    // Reads the profile list (defaults when it is missing or damaged). Writes nothing.
    explicit ProfileManager(engine::UserDir dir);

    // Puts a store at its place in the reload order; a later store for the same place replaces it.
    void attach_store(StoreSlot slot, ProfileStore& store);
    // Reloads the attached stores in their fixed order.
    void reload_stores();

    // The name of a per-profile file for a slot (0: the active slot). Slot 1 and the
    // settings file keep the name; other slots get "profile_<slot>_<file name>".
    std::string save_path(std::string_view path, int slot = 0) const;
    // Whether the slot's progress file exists; such a slot has its difficulty locked.
    bool has_progress(int slot) const;
    // The slot's difficulty id (0: the active slot); "normal" outside 1..3. The active slot's
    // is the campaign difficulty: the one place the game keeps it.
    std::string difficulty(int slot = 0) const;
    // The tuning preset of the campaign difficulty, as the wave planners take it.
    const balance::Preset& preset() const;
    std::string difficulty_name(int slot = 0) const;
    bool set_difficulty(int slot, std::string_view id, bool force = false);
    // Makes a slot active under a name (its difficulty chosen only while it has no
    // progress), writes the profile list and reloads the stores. False, with nothing
    // changed, when the slot is out of range or the list could not be written.
    bool select_profile(int slot, std::string_view player_name, std::string_view difficulty_id = {});
    // Gives a slot a new start: its files go, its difficulty returns to "normal", its
    // name stays. False, with every file back in place, when a file could not be moved.
    bool reset_profile(int slot);
    // The profile chooser's line under a slot.
    std::string summary(int slot) const;

    int active_profile() const { return active_; }
    // The per-user data folder every profile's files live in.
    const engine::UserDir& user_dir() const { return dir_; }
    const std::array<std::string, SLOT_COUNT>& names() const { return names_; }
    const std::array<std::string, SLOT_COUNT>& difficulties() const { return difficulties_; }

    // A player's name for a slot: trimmed, cut to its first 20 characters, never empty.
    static std::string clean_name(std::string_view raw, int slot);
    static bool is_valid_slot(int slot) { return slot >= 1 && slot <= SLOT_COUNT; }

private:
    void load_list();
    bool write_list() const;
    // Writes what the stores hold unsaved and waits for it.
    void flush_store_saves();

    engine::UserDir dir_;
    std::array<engine::NodeRef<ProfileStore>, STORE_SLOT_COUNT> stores_;
    int active_ = 1;
    std::array<std::string, SLOT_COUNT> names_;
    std::array<std::string, SLOT_COUNT> difficulties_;
};

}  // namespace game
