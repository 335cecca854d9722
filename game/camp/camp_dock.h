// The camp dock: the screen layer "CampNavigation" along the bottom of the map with the row
// "MenuButtons" of seven medallions (shop, skills, encyclopedia, settings, achievements,
// rankings, back), the two count badges over skills and achievements, and the dock's fold
// toggle moved in from the map.
#pragma once

#include <array>
#include <string_view>

namespace engine {
class Button;
class HBoxContainer;
}  // namespace engine

namespace game {

class HomeBase;
class UiSettings;

struct DockEntry {
    std::string_view caption;
    int emblem = 0;
    // The desktop key, 0 for none.
    char key = 0;
};

// Left to right.
inline constexpr std::array<DockEntry, 7> DOCK{{
    {"SHOP", 0, '1'},
    {"SKILLS", 1, '2'},
    {"ENCYCLOPEDIA", 2, '3'},
    {"SETTINGS", 3, '4'},
    {"ACHIEVEMENTS", 4, '5'},
    {"RANKINGS", 6, 0},
    {"BACK", 5, '6'},
}};

// "SHOP" -> "ShopButton".
std::string dock_button_name(std::string_view caption);

// Adds the dock layer to the map; returns the row of medallions.
engine::HBoxContainer& build_camp_dock(HomeBase& home, engine::Button* toggle, const UiSettings* ui_settings);

}  // namespace game
