/*
 * Keeps an area's shapes and filter settings and ties it to an OverlapWorld while it is in the
 * tree. Setters store the new value and mark the world dirty, while the overlap queries read a
 * stored list, so a change shows up there only after a later overlap update.
 */
#include "engine/geom/area_2d.h"

#include <algorithm>

#include "engine/geom/overlap_world.h"

namespace engine {

Area2D::~Area2D() {
    // A node normally leaves the tree before it goes; this covers being destroyed
    // while still registered (a world outside any tree).
    if (world_) world_->unregister_area(*this);
}

void Area2D::changed() {
    // Outside a world there is nothing to mark, so an area can be set up before it enters the
    // tree.
    if (world_) world_->mark_dirty();
}

std::size_t Area2D::add_shape(const AreaShape& shape) {
    shapes_.push_back(shape);
    changed();
    // The index stays good for set_shape() until clear_shapes() empties the list.
    return shapes_.size() - 1;
}

void Area2D::set_shape(std::size_t index, const AreaShape& shape) {
    if (index >= shapes_.size()) return;
    shapes_[index] = shape;
    changed();
}

void Area2D::clear_shapes() {
    shapes_.clear();
    changed();
}

void Area2D::set_collision_layer(std::uint32_t bits) {
    layer_ = bits;
    changed();
}

void Area2D::set_collision_mask(std::uint32_t bits) {
    mask_ = bits;
    changed();
}

void Area2D::set_monitoring(bool on) {
    monitoring_ = on;
    changed();
}

void Area2D::set_pickable(bool on) {
    pickable_ = on;
    changed();
}

void Area2D::set_monitorable(bool on) {
    monitorable_ = on;
    changed();
}

std::vector<Area2D*> Area2D::overlapping_areas() const {
    std::vector<Area2D*> out;
    out.reserve(overlapping_.size());
    for (const auto& [serial, area] : overlapping_) out.push_back(area);
    return out;
}

bool Area2D::overlaps_area(const Area2D& other) const {
    return std::any_of(overlapping_.begin(), overlapping_.end(), [&](const auto& e) { return e.second == &other; });
}

void Area2D::on_enter_tree() {
    // find_for() may give null; the area then stays unregistered.
    if (OverlapWorld* w = OverlapWorld::find_for(*this)) w->register_area(*this);
}

void Area2D::on_exit_tree() {
    if (world_) world_->unregister_area(*this);
}

}  // namespace engine
