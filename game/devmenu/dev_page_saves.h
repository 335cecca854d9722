// The developer menu's Saves page: the active profile's save files with their state, the
// data folder opened, the files printed to the log with their secrets masked, every store
// reloaded from disk, the profile and settings wiped (armed by the first press), and the
// leaderboard records' status.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;

namespace dev_saves {

inline constexpr std::array<std::string_view, 7> SAVE_FILES = {
    "save_data.json", "settings_data.json", "achievements.json", "shop_data.json",
    "skills.json",    "rift_run.json",      "tutorial.json"};
inline constexpr std::array<std::string_view, 2> SHARED_SAVE_FILES = {"profiles.json", "leaderboards_v1.json"};
inline constexpr const char* WIPE_CAPTION = "Wipe profile + settings";
// A run of this many letters and digits is an id or a code (the install id, order codes,
// accounts, run ids): the log keeps its first MASK_KEEP characters.
inline constexpr std::size_t SECRET_RUN = 16;
inline constexpr std::size_t MASK_KEEP = 4;

// The text with every id-like run cut to its first characters and "…".
std::string mask_secrets(std::string_view text);
// The data folder, then "<file>: ok" or "<file>: missing" per save file of the active profile.
std::string saves_line(const DevMenu& menu);
// Logs every save file (masked); then the shared ones.
void print_saves(const DevMenu& menu);
// Every store read again from its file, the settings applied, the change announced.
void reload_saves(DevMenu& menu);
// Removes the active profile's save files (the shared ones stay) and resets what they held.
void wipe_saves(DevMenu& menu);
// "Account %s · %s".
std::string leaderboards_line(const DevMenu& menu);
void print_leaderboards(const DevMenu& menu);

}  // namespace dev_saves

void build_saves_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
