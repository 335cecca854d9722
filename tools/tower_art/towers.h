// The tower drawings: each kind's picture at a rank and an animation moment, the cannon's
// turret in a facing, its stone base, the build plot and the four shots. Pictures are
// drawn in the picture's own frame (the tower's foot at the origin, up is negative y).
#pragma once

#include <string>

#include "svg.h"

namespace tower_art {

inline constexpr int CELL_W = 512;
inline constexpr int CELL_H = 640;
inline constexpr int TURRET_CELL = 418;

enum class Moment { Idle, Attack };

// A tower picture of a picture-drawn kind ("basic", "frost", "sniper"); `t` runs 0..1 over
// the animation.
void draw_tower(Svg& svg, const std::string& kind, int rank, Moment moment, double t);
// The archer on the Basic Tower's parapet (also cut out for the third archer).
void draw_archer(Svg& svg, double pull);
// The cannon turret in facing 0..7 at a rank, in cell pixels.
void draw_turret(Svg& svg, int facing, int rank);
// The cannon's stone base, filling the rectangle (x, y, w, h).
void draw_cannon_base(Svg& svg, double x, double y, double w, double h);
void draw_plot(Svg& svg, double w, double h);
// A shot facing right in a w x h cell; `t` 0..1 flickers the glow.
void draw_shot(Svg& svg, const std::string& kind, double w, double h, double t);

}  // namespace tower_art
