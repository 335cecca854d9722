// The camp's painted pictures: where each lies in the generated content, its size in pixels
// and, for the medallions, the rectangle of the picture that holds the painted medallion.
// The map screen places the art by these numbers and the painter (tools/camp_art) draws to
// them. Header only, with no dependency, for the painter's sake.
#pragma once

#include <array>
#include <string_view>

namespace game::camp_art {

struct Region {
    double x = 0.0;
    double y = 0.0;
    double w = 0.0;
    double h = 0.0;
};

struct Picture {
    std::string_view path;
    int width = 0;
    int height = 0;
    // The painted medallion inside the picture.
    Region painted;
};

// The dock's emblems, by emblem number (0 shop … 6 rankings).
inline constexpr std::array<Picture, 7> EMBLEMS{{
    {"assets/camp/medallion_shop", 568, 448, {8, 8, 552, 432}},
    {"assets/camp/medallion_skills", 568, 448, {8, 8, 552, 432}},
    {"assets/camp/medallion_encyclopedia", 568, 448, {8, 8, 552, 432}},
    {"assets/camp/settings_base", 568, 448, {8, 8, 552, 432}},
    {"assets/camp/medallion_achievements", 568, 448, {8, 8, 552, 432}},
    {"assets/camp/medallion_back", 460, 448, {8, 8, 444, 432}},
    {"assets/camp/medallion_rankings", 448, 448, {8, 8, 432, 432}},
}};
inline constexpr int EMBLEM_SHOP = 0;
inline constexpr int EMBLEM_SETTINGS = 3;
inline constexpr int EMBLEM_BACK = 5;
inline constexpr int EMBLEM_RANKINGS = 6;

// The settings medallion's gear, turned over the base at GEAR_AT (base picture pixels).
inline constexpr Picture SETTINGS_GEAR{"assets/camp/settings_gear", 200, 200, {0, 0, 200, 200}};
inline constexpr double GEAR_AT_X = 284.0;
inline constexpr double GEAR_AT_Y = 196.0;

inline constexpr Picture CAMPFIRE{"assets/camp/medallion_campfire", 384, 384, {0, 0, 384, 384}};
// The iron-shield arrow of the zone arrows, pointing right.
inline constexpr Picture ZONE_ARROW{"assets/camp/zone_arrow", 192, 192, {0, 0, 192, 192}};
// The dock toggle's icons: show brings the dock back, hide folds it away.
inline constexpr Picture TOGGLE_SHOW{"assets/camp/menu_toggle_show", 112, 112, {0, 0, 112, 112}};
inline constexpr Picture TOGGLE_HIDE{"assets/camp/menu_toggle_hide", 112, 112, {0, 0, 112, 112}};

}  // namespace game::camp_art
