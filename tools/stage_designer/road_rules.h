// The rules every stage road and its plots keep: field size, road and plot sizes, the reach
// a plot must leave to its road. Shared by the stage designer and the content test.
#pragma once

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/math.h"

namespace stage_rules {

using engine::Vec2;

inline constexpr double FIELD_W = 1920.0;
inline constexpr double FIELD_H = 1080.0;
// Half the width of the painted road band.
inline constexpr double ROAD_HALF_WIDTH = 38.0;
// A plot's pad, as wide as its pick circle.
inline constexpr double PLOT_RADIUS = 45.0;
// The nearest road point must stay within this of a plot, so that even the shortest
// reach a tower has (its first rank) covers a stretch of road.
inline constexpr double PLOT_MAX_ROAD_DISTANCE = 150.0;
// A road winds: it is at least this much longer than the straight line between its ends.
inline constexpr double MIN_WINDING = 1.15;
// Plots are spread along the road: no stretch longer than this share of it lies beyond
// SPREAD_REACH of every plot.
inline constexpr double SPREAD_REACH = 200.0;
inline constexpr double MAX_UNREACHED_SHARE = 0.25;
// Plots keep clear of the field's rim and of the interface bars at top and bottom.
inline constexpr double PLOT_MARGIN_X = 70.0;
inline constexpr double PLOT_MARGIN_TOP = 130.0;
inline constexpr double PLOT_MARGIN_BOTTOM = 90.0;
// How close two road ends may lie to count as "on the field's edge".
inline constexpr double EDGE_EPSILON = 0.01;

inline double polyline_length(const std::vector<Vec2>& pts) {
    double len = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) len += pts[i - 1].distance_to(pts[i]);
    return len;
}

inline double distance_to_segment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const double l2 = ab.length_squared();
    const double t = l2 > 0.0 ? engine::clamp((p - a).dot(ab) / l2, 0.0, 1.0) : 0.0;
    return p.distance_to(a + ab * t);
}

inline double distance_to_polyline(Vec2 p, const std::vector<Vec2>& pts) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 1; i < pts.size(); ++i) best = std::min(best, distance_to_segment(p, pts[i - 1], pts[i]));
    return best;
}

// Length of the road that lies within radius of p (sampled every few pixels).
inline double road_within(Vec2 p, double radius, const std::vector<Vec2>& pts, double step = 4.0) {
    double covered = 0.0;
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        const double len = a.distance_to(b);
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 0; k < n; ++k) {
            const Vec2 m = a.lerp_to(b, (k + 0.5) / n);
            if (m.distance_to(p) <= radius) covered += len / n;
        }
    }
    return covered;
}

inline bool on_field_edge(Vec2 p) {
    return std::abs(p.x) <= EDGE_EPSILON || std::abs(p.x - FIELD_W) <= EDGE_EPSILON || std::abs(p.y) <= EDGE_EPSILON ||
           std::abs(p.y - FIELD_H) <= EDGE_EPSILON;
}

}  // namespace stage_rules
