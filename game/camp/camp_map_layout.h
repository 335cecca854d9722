// Where things stand on the campaign map: the zone panels' size, each stage's place on its
// zone's trail, the bends that give each zone a trail of its own, and the zones' names and art. The map screen builds
// its strip from this table and the map painter (tools/camp_art) draws the trails through the same points, so a marker
// always sits on its path. Header only, with no dependency, for the painter's sake.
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
    // Where the zone's own trail bends on its way: bends[0] between the left edge and the first
    // stage, bends[i] between stage i and stage i + 1, the last before the right edge.
    std::array<TrailPoint, STAGES_PER_ZONE + 1> bends;
};

// Zone z (1-based) is ZONE_TABLE[z - 1]; its stages are 5 (z - 1) + 1 .. 5 z, left to right.
// The points keep clear of the banner and medallion at the top and of the dock at the bottom.
inline constexpr std::array<Zone, ZONES> ZONE_TABLE{{
    // A forest path meandering between the trees.
    {"Grimwood Frontier",
     "assets/camp/zone_1",
     {{{300, 640}, {620, 470}, {960, 600}, {1290, 430}, {1620, 560}}},
     {{{150, 700}, {430, 600}, {800, 480}, {1120, 560}, {1470, 420}, {1790, 540}}}},
    // A causeway hooking round the pools.
    {"Blackfen",
     "assets/camp/zone_2",
     {{{300, 430}, {620, 610}, {960, 450}, {1300, 640}, {1620, 470}}},
     {{{100, 420}, {360, 700}, {900, 650}, {1040, 700}, {1560, 700}, {1760, 400}}}},
    // Switchbacks up the mountain and down again.
    {"Ironspine",
     "assets/camp/zone_3",
     {{{320, 690}, {640, 520}, {930, 370}, {1260, 520}, {1600, 390}}},
     {{{150, 700}, {580, 720}, {700, 380}, {1140, 360}, {1330, 380}, {1800, 470}}}},
    // A low road across the burnt plain, with spurs up to the outposts.
    {"Ashen Marches",
     "assets/camp/zone_4",
     {{{300, 480}, {600, 660}, {930, 520}, {1250, 680}, {1600, 500}}},
     {{{120, 470}, {360, 660}, {820, 660}, {990, 690}, {1420, 690}, {1800, 470}}}},
    // Down into the poisoned hollow and out over the far rise.
    {"Blightlands",
     "assets/camp/zone_5",
     {{{320, 390}, {640, 540}, {980, 690}, {1300, 520}, {1620, 640}}},
     {{{150, 330}, {420, 520}, {820, 520}, {1180, 760}, {1400, 430}, {1800, 720}}}},
    // The old streets of the necropolis, in steps and corners.
    {"Dead Kingdom",
     "assets/camp/zone_6",
     {{{300, 620}, {640, 440}, {960, 620}, {1280, 420}, {1620, 600}}},
     {{{150, 620}, {470, 620}, {800, 440}, {1120, 620}, {1450, 420}, {1790, 600}}}},
    // Wide swings along the cliffs.
    {"Blood Coast",
     "assets/camp/zone_7",
     {{{320, 460}, {620, 640}, {940, 480}, {1260, 660}, {1600, 440}}},
     {{{130, 520}, {560, 420}, {700, 760}, {1120, 380}, {1380, 760}, {1820, 400}}}},
    // A jagged way between the cracks.
    {"Hellscar",
     "assets/camp/zone_8",
     {{{300, 690}, {620, 520}, {960, 400}, {1300, 560}, {1620, 420}}},
     {{{150, 720}, {520, 700}, {720, 380}, {1200, 380}, {1420, 640}, {1780, 380}}}},
    // A dive into the deep and a climb out of it.
    {"The Abyss",
     "assets/camp/zone_9",
     {{{320, 420}, {640, 600}, {960, 690}, {1280, 520}, {1600, 660}}},
     {{{150, 360}, {400, 560}, {820, 760}, {1140, 700}, {1360, 470}, {1820, 720}}}},
    // Arcs of light toward the east.
    {"End of the World",
     "assets/camp/zone_10",
     {{{320, 640}, {660, 480}, {960, 620}, {1260, 440}, {1600, 540}}},
     {{{160, 700}, {560, 420}, {820, 700}, {1120, 380}, {1480, 420}, {1780, 600}}}},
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

// The points zone z's trail runs through, left to right: in from past the left edge, each bend
// and stage in turn, out past the right edge. The painter draws a smooth path through them.
inline constexpr int TRAIL_POINTS = 2 * STAGES_PER_ZONE + 3;
constexpr std::array<TrailPoint, TRAIL_POINTS> trail_points(int zone) {
    const Zone& z = ZONE_TABLE[static_cast<std::size_t>(zone - 1)];
    std::array<TrailPoint, TRAIL_POINTS> points{};
    std::size_t n = 0;
    points[n++] = {-40, trail_edge_y(zone)};
    for (std::size_t i = 0; i < STAGES_PER_ZONE; ++i) {
        points[n++] = z.bends[i];
        points[n++] = z.stages[i];
    }
    points[n++] = z.bends[STAGES_PER_ZONE];
    points[n++] = {PANEL_WIDTH + 40, trail_edge_y(zone + 1)};
    return points;
}

}  // namespace game::camp_layout
