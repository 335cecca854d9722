// A 2D node that rides its parent Path2D's curve: placed by distance travelled,
// optionally looping and turning to face along the road.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"

namespace engine {

class Curve2D;
class Path2D;

class PathFollower : public Node2D {
public:
    explicit PathFollower(std::string name = "PathFollower") { set_name(std::move(name)); }

    // Distance travelled along the road, in px. Without looping it stays within [0, length].
    double progress_px() const { return progress_px_; }
    void set_progress_px(double px);
    // Progress as a share of the road's length, 0 for a road without length.
    double progress_ratio() const;
    void set_progress_ratio(double ratio);
    // Moves by px along the road (negative goes back).
    void move_by(double px) { set_progress_px(progress_px_ + px); }

    // Speed in px per second of game time, applied every frame; 0 stands still.
    double speed_px_sec() const { return speed_px_sec_; }
    void set_speed_px_sec(double v) { speed_px_sec_ = v; }

    // A looping follower wraps round to the start; otherwise it stops at either end.
    bool loops() const { return loop_; }
    void set_loop(bool on);
    // A rotating follower faces along the road.
    bool rotates() const { return rotates_; }
    void set_rotates(bool on);

    // Length of the parent's curve, 0 when there is none.
    double road_length_px() const;
    // Re-reads the curve: call after the parent's curve changed under the follower.
    void refresh();

protected:
    void on_enter_tree() override { set_progress_px(progress_px_); }
    void process(double dt_sec) override;

private:
    const Curve2D* road() const;

    double progress_px_ = 0.0;
    double speed_px_sec_ = 0.0;
    bool loop_ = true;
    bool rotates_ = true;
};

}  // namespace engine
