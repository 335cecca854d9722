// A 2D cubic Bézier path through points with in/out handles, baked into points a
// fixed distance apart so that creatures can walk it and be placed by distance.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Curve2D {
public:
    struct Point {
        Vec2 position;
        Vec2 in;   // handle towards the previous point, relative to position
        Vec2 out;  // handle towards the next point, relative to position
    };

    // Appends a point (or inserts it before index when index is in range).
    void add_point(Vec2 position, Vec2 in = {}, Vec2 out = {}, int index = -1);
    bool remove_point(std::size_t index);
    void clear_points();
    std::size_t point_count() const { return points_.size(); }
    const std::vector<Point>& points() const { return points_; }
    Vec2 point_position(std::size_t index) const;
    void set_point_position(std::size_t index, Vec2 p);
    void set_point_in(std::size_t index, Vec2 in);
    void set_point_out(std::size_t index, Vec2 out);

    // Distance between baked points; at least 0.01 px.
    double bake_interval_px() const { return bake_interval_px_; }
    void set_bake_interval_px(double px);

    // Length along the curve, measured finely enough to be exact to well under a pixel.
    double baked_length() const;
    const std::vector<Vec2>& baked_points() const;
    // Position at offset px from the start, clamped to the curve.
    Vec2 sample_baked(double offset_px) const;
    // Unit direction of travel at offset px; (1, 0) for a curve without length.
    Vec2 sample_baked_tangent(double offset_px) const;
    // Both of the above at one offset, for a walker placed and turned every frame.
    struct Pose {
        Vec2 position;
        Vec2 tangent;
    };
    Pose sample_baked_pose(double offset_px) const;
    // Offset of the baked point nearest to p (projected onto the baked polyline).
    double closest_offset(Vec2 p) const;
    Vec2 closest_point(Vec2 p) const { return sample_baked(closest_offset(p)); }

    // Position within segment index (between point index and index + 1) at t in [0, 1].
    Vec2 sample_segment(std::size_t index, double t) const;

private:
    void bake() const;
    // Index i such that baked_dist_[i] <= offset < baked_dist_[i + 1].
    std::size_t find_baked(double offset_px) const;

    std::vector<Point> points_;
    double bake_interval_px_ = 5.0;
    mutable bool dirty_ = true;
    mutable std::vector<Vec2> baked_;
    mutable std::vector<double> baked_dist_;
};

}  // namespace engine
