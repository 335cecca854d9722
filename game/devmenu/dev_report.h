// The developer menu's texts about the running game: the battle summary, the statistics
// box's four lines and the state report a tester pastes into a bug. They read live state
// and change nothing.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {
class FrameStats;
class Node;
class SceneTree;
}  // namespace engine

namespace game {

class StageScreen;
struct ScreenContext;

namespace dev_report {

inline constexpr const char* NO_BATTLE = "Not in a stage. Open one from the Nav tab.";

// The battle scene's base name: "stage_3", or "rift" for the Maelstrom.
std::string battle_scene_name(const StageScreen& battle);
// Two lines about the battle (a third with its wave plan), or NO_BATTLE.
std::string level_summary(StageScreen* battle);

// What the statistics box counts besides the frame statistics.
struct FieldCounts {
    int enemies = 0;
    int towers = 0;
    int projectiles = 0;
    // Path followers under the scene's road paths: the walkers' carriers.
    int followers = 0;
};
// Among the scene's direct children (a road path's children are its followers).
FieldCounts count_field(const engine::Node* scene);

struct StatsInput {
    double fps = 0.0;
    double frame_ms = 0.0;
    double time_scale = 1.0;
    bool paused = false;
    std::size_t nodes = 0;
    std::size_t draw_calls = 0;
    FieldCounts field;
    std::uint64_t resident_bytes = 0;
};
StatsInput read_stats(const engine::FrameStats* stats, const engine::SceneTree& tree);
std::array<std::string, 4> stats_lines(const StatsInput& in);

// A JSON object written as the runtime's text of a map: {"key": value, "other": value}.
std::string map_text(const nlohmann::json& value);

// What the report's last line says of the cheats.
struct CheatsLine {
    bool god_mode = false;
    bool infinite_gold = false;
    double hp = 1.0;
    double speed = 1.0;
    double damage = 1.0;
};

struct ReportInput {
    // YYYY-MM-DDTHH:MM:SS, local time.
    std::string when;
    std::string engine_version;
    std::string os_name;
    std::string scene_line;
    std::string summary;
    std::array<std::string, 4> stats;
    CheatsLine cheats;
};
// Ten lines: the heading, the build, the scene, the summary, the statistics, the four
// stores' records and the cheats. It holds no install id, order code or ticket.
std::string state_report(const ReportInput& in, const ScreenContext& stores);

}  // namespace dev_report
}  // namespace game
