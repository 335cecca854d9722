// What the chronicle draws by hand rather than with controls: the embers drifting over the
// archive, the wax seal that stands in for a missing portrait and the flap of a turning page.
// Each is a plain function of its size and clock, so a test can check the points it draws.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Canvas;
}

namespace game::chronicle_drawing {

inline constexpr int EMBER_COUNT = 28;
inline constexpr engine::Color EMBER{0.85, 0.53, 0.19};
inline constexpr engine::Color SEAL_SHADOW{0.27, 0.12, 0.08, 0.15};
inline constexpr engine::Color SEAL_WAX = engine::Color::hex(0x702f32);
inline constexpr engine::Color FLAP{0.96, 0.87, 0.66};
inline constexpr engine::Color FLAP_EDGE{0.29, 0.15, 0.06};

struct Ember {
    engine::Vec2 at;
    double radius = 1.5;
    double opacity = 0.15;
};

// Ember i (0 to 27) at t seconds over an area of the size.
Ember ember(int i, double t_sec, engine::Vec2 area);
void draw_embers(engine::Canvas& canvas, double t_sec, engine::Vec2 area);

// The seal centred in the rectangle, its radius 0.32 of the shorter side, in the given gold.
void draw_seal(engine::Canvas& canvas, const engine::Rect2& rect, engine::Color gold);

// The turning edge's x and the flap's width on a page of width w at progress p (0 to 1).
double flap_edge(double w, double p);
double flap_width(double p);
// The flap over a page of the size; nothing once p reaches 1.
void draw_flap(engine::Canvas& canvas, engine::Vec2 page, double p);

}  // namespace game::chronicle_drawing
