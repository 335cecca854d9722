// Bends a road through its zone to an exact length and sets the plots beside it: off the
// road, within a tower's reach of it, apart from each other and spread along its course.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "tools/stage_designer/road_shapes.h"

namespace stage_designer {

// The corners rounded into arcs of many short chords; coordinates rounded as stored.
std::vector<Vec2> trace(const RoadShape& shape);

// The road of the family whose stored polyline is target_px long (within 0.01 px), or
// nothing when the family cannot reach that length or the road would run into itself.
std::optional<std::vector<Vec2>> fit_length(const ShapeFamily& family, double target_px);

// Whether the road keeps clear of itself and of the interface bars.
bool road_is_clean(const std::vector<Vec2>& road, std::string* why = nullptr);

// count plots beside the roads, shared between them; nothing when they do not fit.
// keep_out: a circle no plot may enter (the Maelstrom's eye), radius 0 for none.
std::optional<std::vector<Vec2>> place_plots(const std::vector<std::vector<Vec2>>& roads, int count,
                                             engine::Random& rng, Vec2 keep_out = {}, double keep_out_radius = 0.0);

}  // namespace stage_designer
