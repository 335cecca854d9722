// The developer menu's Balance page: the tuning model's wave plans of a stage for a number of
// plots and a starting purse, shown on the page or printed for every stage to the log.
#pragma once

#include <string>

namespace engine {
class VBoxContainer;
}

namespace game {

class DevMenu;

namespace balance {
struct Preset;
}

namespace dev_balance {

inline constexpr const char* LEVEL_BOX = "balance_level";
inline constexpr const char* PLOTS_BOX = "balance_plots";
inline constexpr const char* GOLD_BOX = "balance_gold";
inline constexpr int LEVELS = 50;
inline constexpr double OUTPUT_MIN_HEIGHT = 420.0;
inline constexpr int OUTPUT_SIZE = 16;
inline constexpr const char* HINT = "Wave plans from scripts/balance. Plots and gold default to the running stage.";

// The heading "Level %d · %d waves · %d plots · %d gold · dmg x%.2f", then "w%-2d <plan>" per
// wave, planned under the difficulty given.
std::string balance_lines(int level, int plots, int gold, const balance::Preset& difficulty);

}  // namespace dev_balance

void build_balance_page(DevMenu& menu, engine::VBoxContainer& page);

}  // namespace game
