// The developer menu's Nav page: jumps to every screen and stage, replays the companions'
// briefings, and forgets the intros, tips and dialogue a tester wants to see again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;

namespace dev_nav {

inline constexpr std::string_view LEVELS_DIR = "scenes/levels";
inline constexpr int MAX_STAGE = 50;
// Where a caption that is no stage number sorts: after every stage.
inline constexpr int NOT_A_STAGE = 1000;

// A screen the page jumps to, by its switcher name; some come back to the camp map.
struct ScreenJump {
    std::string_view caption;
    std::string_view screen;
    bool returns_to_camp = false;
};
const std::vector<ScreenJump>& screen_jumps();

// A companion and the stage whose briefing they speak.
struct NpcStage {
    std::string_view name;
    int stage = 0;
};
const std::vector<NpcStage>& npc_dialogue();
inline constexpr int ROWAN_STAGES[] = {1, 2, 3, 4, 5};

// A stage button: its caption (the base name less "stage_") and the scene it opens.
struct StageEntry {
    std::string caption;
    std::string path;
};
// From the scene files of LEVELS_DIR ("scenes/levels/stage_2.json"), sorted by the
// caption's number; a caption that is no whole number sorts as NOT_A_STAGE.
std::vector<StageEntry> stage_entries(const std::vector<std::string>& scene_files);

// Opens the stage with its briefing playing again: its seen mark is forgotten in memory
// only, the panel hides, and two frames after the change the briefing shows.
void replay_npc(DevMenu& menu, int stage);

}  // namespace dev_nav

// Fills the page's column.
void build_nav_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
