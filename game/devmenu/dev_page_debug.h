// The developer menu's Debug page: the game's time scale, pause and single frames, the world
// overlay's layers, the statistics box, the collision shapes, a screenshot into the data
// folder and the state report on the clipboard.
#pragma once

#include <array>
#include <string>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;

namespace dev_debug {

inline constexpr std::array<double, 7> TIME_SCALES = {0.1, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0};

// "0.1x", "0.25x", "1.0x": at least one decimal.
std::string scale_caption(double scale);
// "Time scale %.2fx · PAUSED" (or "running").
std::string time_line(double scale, bool paused);

}  // namespace dev_debug

void build_debug_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
