// Where things stand on the campaign map: the zone panels' size, each stage's place on its
// zone's trail and the zones' names and art. The map screen builds its strip from this table
// and the map painter (tools/camp_art) draws the trails through the same points, so a
// marker always sits on its path. Header only, with no dependency, for the painter's sake.
#pragma once

#include <array>
#include <string_view>

namespace game::camp_layout {

inline constexpr int ZONES = 10;
inline constexpr int STAGES_PER_ZONE = 5;
inline constexpr int STAGES = ZONES * STAGES_PER_ZONE;
inline constexpr double PANEL_WIDTH = 1920.0;
inline constexpr double PANEL_HEIGHT = 1080.0;
// A stage button is a round marker of this side, centred on its trail point.
inline constexpr double STAGE_BUTTON_SIDE = 96.0;
// The centre of a stage's star meter below its trail point (the button's half side, the
// meter's gap below the button and a star's radius), where the painter lays a dark ledge so
// the small stars read on every ground.
inline constexpr double STARS_BELOW_CENTRE = STAGE_BUTTON_SIDE / 2 + 4.0 + 6.5;

struct TrailPoint {
    double x = 0.0;
    double y = 0.0;
};

struct Zone {
    std::string_view name;
    // The painted panel, a packaged picture of PANEL_WIDTH x PANEL_HEIGHT.
    std::string_view art;
    std::array<TrailPoint, STAGES_PER_ZONE> stages;
};

// Zone z (1-based) is ZONE_TABLE[z - 1]; its stages are 5 (z - 1) + 1 .. 5 z, left to right.
// The points keep clear of the banner and medallion at the top and of the dock at the bottom.
inline constexpr std::array<Zone, ZONES> ZONE_TABLE{{
    {"Grimwood Frontier", "assets/camp/zone_1", {{{300, 640}, {620, 470}, {960, 600}, {1290, 430}, {1620, 560}}}},
    {"Blackfen", "assets/camp/zone_2", {{{300, 430}, {620, 610}, {960, 450}, {1300, 640}, {1620, 470}}}},
    {"Ironspine", "assets/camp/zone_3", {{{320, 690}, {640, 520}, {930, 370}, {1260, 520}, {1600, 390}}}},
    {"Ashen Marches", "assets/camp/zone_4", {{{300, 480}, {600, 660}, {930, 520}, {1250, 680}, {1600, 500}}}},
    {"Blightlands", "assets/camp/zone_5", {{{320, 390}, {640, 540}, {980, 690}, {1300, 520}, {1620, 640}}}},
    {"Dead Kingdom", "assets/camp/zone_6", {{{300, 620}, {640, 440}, {960, 620}, {1280, 420}, {1620, 600}}}},
    {"Blood Coast", "assets/camp/zone_7", {{{320, 460}, {620, 640}, {940, 480}, {1260, 660}, {1600, 440}}}},
    {"Hellscar", "assets/camp/zone_8", {{{300, 690}, {620, 520}, {960, 400}, {1300, 560}, {1620, 420}}}},
    {"The Abyss", "assets/camp/zone_9", {{{320, 420}, {640, 600}, {960, 690}, {1280, 520}, {1600, 660}}}},
    {"End of the World", "assets/camp/zone_10", {{{320, 640}, {660, 480}, {960, 620}, {1260, 440}, {1600, 540}}}},
}};

// The trail's height where it crosses the left edge of zone z's panel (z = 1..ZONES + 1; the
// last is the right edge of the last zone): halfway between the stages either side of it.
constexpr double trail_edge_y(int zone) {
    if (zone <= 1) return ZONE_TABLE[0].stages[0].y;
    if (zone > ZONES) return ZONE_TABLE[ZONES - 1].stages[STAGES_PER_ZONE - 1].y;
    const double before = ZONE_TABLE[static_cast<std::size_t>(zone - 2)].stages[STAGES_PER_ZONE - 1].y;
    const double after = ZONE_TABLE[static_cast<std::size_t>(zone - 1)].stages[0].y;
    return (before + after) / 2.0;
}

}  // namespace game::camp_layout
