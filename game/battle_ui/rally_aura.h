// The Rallying Cry's picture: a faint red field with six turning arcs over the rally's
// reach, and a bobbing bolt badge over each rallied tower. Drawing only.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {
class Canvas;
}

namespace game::rally_aura {

// Opacity of a rally `left` seconds from its end: in over 0.2 s, out over the last 0.5 s.
double fade(double left, double duration = 6.0);

// `towers` are the positions of the rally's towers still standing, in its list order
// (index i drives the badge's bob).
void draw(engine::Canvas& canvas, engine::Vec2 at, double left, double reach, const std::vector<engine::Vec2>& towers,
          const std::vector<int>& tower_index, bool motion);

}  // namespace game::rally_aura
