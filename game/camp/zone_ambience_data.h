// How each of the ten campaign zone panels of the camp map is dressed: one recipe per
// panel in map order, with the zone shader's switches and parameter groups, the two fog
// overlays and the lists of fires, torches, candles, glows, particle streams, clouds,
// birds, lightning and beams. Every key a recipe leaves out keeps the default written on
// its field here. Positions and bands are fractions of the panel; pixels are pixels.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace game::zone_ambience {

using engine::Color;
using engine::Vec2;

inline constexpr Color TORCH_WARM{1.0, 0.62, 0.24, 1.0};
inline constexpr Color FIRE_WARM{1.0, 0.55, 0.18, 1.0};
inline constexpr Color SMOKE_GREY{0.16, 0.15, 0.15, 0.5};

struct Band {
    double top = 0.0;
    double bottom = 1.0;
    bool operator==(const Band&) const = default;
};

struct FogGroup {
    Color color{0.65, 0.7, 0.75, 1.0};
    double opacity = 0.25;
    double scale = 2.0;
    Vec2 speed{0.012, 0.004};
    Band band{0.2, 1.0};
    double feather = 0.25;
};
struct HazeGroup {
    double strength = 0.003;
    Band band{0.4, 1.0};
    double scale = 4.0;
    double speed = 0.25;
};
struct SwayGroup {
    double strength = 0.0015;
    Band band{0.2, 0.9};
    double speed = 0.8;
    double freq = 8.0;
};
struct SwirlGroup {
    Vec2 center{0.5, 0.5};
    // A fraction of the panel's width.
    double radius = 0.1;
    double speed = 0.5;
    double twist = 2.0;
};
struct PulseGroup {
    Color color{1.0, 0.45, 0.15, 1.0};
    double strength = 0.08;
    double speed = 1.0;
    Band band{0.3, 1.0};
};
struct FogOverlay {
    Color color{0.7, 0.75, 0.8, 1.0};
    double opacity = 0.25;
    double scale = 1.5;
    Vec2 speed{0.03, 0.006};
    double y_bias = 0.65;
    double softness = 0.35;
};

struct Fire {
    Vec2 pos{0.5, 0.5};
    double size = 1.0;
    Color color = FIRE_WARM;
    // 0: no smoke; else the smoke's strength.
    double smoke = 0.0;
};
struct Glow {
    Vec2 pos{0.5, 0.5};
    // Radius 90 px x size.
    double size = 1.0;
    Color color = Color::white();
    double alpha = 0.2;
    // Flicker, radians per second.
    double speed = 0.4;
};
struct Spray {
    Vec2 pos{0.5, 0.5};
    Color color{0.85, 0.9, 0.95, 0.4};
    int amount = 24;
    // Half-width of the source, px.
    double width = 24.0;
    double size = 1.0;
    bool additive = false;
};
struct Wisps {
    Color color = Color::white();
    int amount = 30;
    Band band{0.4, 1.0};
    double size = 1.0;
};
struct Updraft {
    Color color = Color::white();
    int amount = 60;
    Band band{0.35, 1.0};
    double size = 1.0;
    double rise = 55.0;
};
struct Fall {
    Color color = Color::white();
    int amount = 120;
    double speed = 60.0;
    double size = 1.0;
    double drift = 30.0;
    // Drawn over the panel's content.
    bool front = false;
};
struct Clouds {
    Color color{0.7, 0.72, 0.78, 0.5};
    int amount = 8;
    Band band{0.0, 0.22};
    double speed = 14.0;
    double size = 1.0;
    double parallax = 0.14;
};
struct Flock {
    int count = 4;
    Color color{0.05, 0.05, 0.07, 0.85};
    Band band{0.03, 0.2};
    // Body to wing tip, px.
    double span = 10.0;
    double speed = 60.0;
};
struct Bolt {
    // x, y, width, height as fractions of the panel.
    engine::Rect2 region{0.2, 0.05, 0.6, 0.4};
    Color color{0.8, 0.9, 1.0, 1.0};
    // Shortest and longest pause between strikes, s.
    Vec2 interval{2.0, 6.0};
    double thickness = 2.5;
    int segments = 9;
    double jitter = 44.0;
};
struct Beam {
    // The lamp.
    Vec2 pos{0.5, 0.2};
    Color color{1.0, 0.9, 0.7, 0.3};
    double length = 800.0;
    double width = 80.0;
    double center_deg = 0.0;
    double arc_deg = 20.0;
    double speed = 0.25;
};

struct Recipe {
    bool grimwood_motion = false;
    bool blackfen_ripples = false;
    bool ironspine_frost = false;
    bool blightland_motion = false;
    bool dead_kingdom_souls = false;
    bool blood_coast_water = false;
    bool abyss_orb_charge = false;
    bool world_end_energy = false;
    double chain_sway_px = 0.0;
    std::optional<FogGroup> fog;
    std::optional<HazeGroup> haze;
    std::optional<SwayGroup> sway;
    std::optional<SwirlGroup> swirl;
    std::optional<PulseGroup> pulse;
    std::optional<FogOverlay> mid_fog;
    std::optional<FogOverlay> near_fog;
    std::vector<Fire> fires;
    std::vector<Vec2> torches;
    Color torch_color = TORCH_WARM;
    std::vector<Vec2> candles;
    Color candle_color{1.0, 0.82, 0.5, 1.0};
    std::vector<Glow> glows;
    std::vector<Spray> sprays;
    std::vector<Wisps> wisps;
    std::vector<Updraft> updrafts;
    std::vector<Fall> falls;
    std::vector<Clouds> clouds;
    std::optional<Flock> birds;
    std::vector<Bolt> bolts;
    std::vector<Beam> beams;
    // An index outside the ten zones gives this.
    bool empty = false;
};

// The recipe of the panel at index 0..9 (map order), made anew at each call; any other
// index gives an empty recipe, which leaves the panel undressed.
Recipe recipe(int index);

}  // namespace game::zone_ambience
