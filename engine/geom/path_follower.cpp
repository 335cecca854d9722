/*
 * Turns a stored distance into a place on the parent road. Changes of distance, whether by speed,
 * ratio or loop switch, go through set_progress_px, which fits the value to the curve's length and
 * then calls refresh to move the node. The curve is looked up through the parent each time, so no
 * pointer to it is kept.
 */
#include "engine/geom/path_follower.h"

#include <cmath>

#include "engine/core/cached_cast.h"
#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"

namespace engine {

const Curve2D* PathFollower::road() const {
    // Asked several times a frame by every walker: the parent's type answer is remembered.
    auto* path = cached_cast<const Path2D>(parent());
    return path ? path->curve() : nullptr;
}

double PathFollower::road_length_px() const {
    const Curve2D* c = road();
    return c ? c->baked_length() : 0.0;
}

void PathFollower::set_progress_px(double px) {
    // A NaN or infinity stored here would spoil every later move_by, which adds to the old value.
    if (!std::isfinite(px)) return;
    const double len = road_length_px();
    if (!cached_cast<const Path2D>(parent())) {
        // Not on a road yet: keep the distance asked for; it is fitted on entering one.
        progress_px_ = px;
        return;
    }
    if (len <= 0.0) {
        progress_px_ = 0.0;
    } else if (loop_) {
        // fmod keeps the sign of px: on a road of 100, 250 gives 50, while -30 stays -30 and needs
        // the length added to become 70.
        progress_px_ = std::fmod(px, len);
        if (progress_px_ < 0.0) progress_px_ += len;
    } else {
        progress_px_ = clamp(px, 0.0, len);
    }
    refresh();
}

double PathFollower::progress_ratio() const {
    const double len = road_length_px();
    return len > 0.0 ? progress_px_ / len : 0.0;
}

void PathFollower::set_progress_ratio(double ratio) {
    if (!std::isfinite(ratio)) return;
    set_progress_px(ratio * road_length_px());
}

void PathFollower::set_loop(bool on) {
    loop_ = on;
    // Fits the stored distance again under the new rule.
    set_progress_px(progress_px_);
}

void PathFollower::set_rotates(bool on) {
    rotates_ = on;
    refresh();
}

void PathFollower::refresh() {
    const Curve2D* c = road();
    // Without points to sample, the node stays where it was.
    if (!c || c->point_count() == 0) return;
    if (!rotates_) {
        set_position(c->sample_baked(progress_px_));
        return;
    }
    const Curve2D::Pose pose = c->sample_baked_pose(progress_px_);
    set_position(pose.position);
    set_rotation(pose.tangent.angle());
}

void PathFollower::process(double dt_sec) {
    if (speed_px_sec_ != 0.0) move_by(speed_px_sec_ * dt_sec);
}

}  // namespace engine
