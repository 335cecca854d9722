// The developer menu's Rift page: the Maelstrom's records (unlocking, the deepest wave, the
// tidemarks, the tide the next descent reads) from anywhere, and, inside a descent, its shards,
// lives, offers, pickups, wave, mutations and boons, and the saved descent's file. The descent
// is reached through RiftDevAccess, found on the running battle at every press.
#pragma once

#include <string>
#include <vector>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;
class LevelManager;
class RiftDevAccess;
class StageScreen;
struct RiftDevTools;

namespace dev_rift {

// The page's boxes, kept in the kit by these keys (the Level page's jump fills the wave box).
inline constexpr const char* WAVE_BOX = "rift_wave";
inline constexpr const char* BEST_WAVE_BOX = "rift_best_wave";
inline constexpr double LIST_WIDTH = 200.0;
inline constexpr int SHARD_GRANT = 1000;
inline constexpr int LIFE_GRANT = 5;
// Where "Spawn cache" drops the cache, in world coordinates.
inline constexpr double CACHE_X = 960.0;
inline constexpr double CACHE_Y = 470.0;
// The first stage past the campaign, which the Maelstrom's unlocking reads.
inline constexpr int UNLOCKED_STAGE = 51;
inline constexpr int LOCKED_STAGE = 50;
// "Carve sample Tidemarks": tide key and deepest wave.
inline const std::vector<std::pair<std::string, int>> SAMPLE_TIDEMARKS = {{"1", 23}, {"2", 41}, {"3", 17}, {"4", 35}};

// The descent running now; null outside one.
RiftDevAccess* descent(StageScreen* level);

// The readout's lines (see the page).
std::string summary(const LevelManager* levels, const RiftDevTools& tools, StageScreen* level);
// The saved descent's line: path, whether one waits, whether saving is on.
std::string saved_line(const RiftDevTools& tools);

// The tide list: "Follow the calendar", "No Tide", then "%s (%s)" for each tide row; item i
// forces i - 1.
std::vector<std::string> tide_items();
int tide_item_for(int forced);
// The console line "Set" writes for a forced value.
std::string tide_set_line(int forced, int calendar_number);
// The mutation list: "(clear)" then "%s (%s)"; the boon list: the name, "  (cursed)" after a
// cursed one.
std::vector<std::string> mutation_items();
std::vector<std::string> boon_items();

// The records; each saves at once. Unlocking raises the highest stage to 51 at least, locking
// lowers it to 50 at most.
void set_unlocked(LevelManager& levels, bool unlocked);
void carve_sample_tidemarks(LevelManager& levels);
void clear_tidemarks(LevelManager& levels);
void set_best_wave(LevelManager& levels, int wave);

// Wave jump in a break: the wave box's value comes next; false while a wave runs or outside a descent.
bool jump_to_wave(StageScreen& level, int wave);
// A fresh generator's one roll for the descent's wave, granted; false outside one or when the pool is empty.
bool grant_random_boon(StageScreen& level);

}  // namespace dev_rift

void build_rift_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
