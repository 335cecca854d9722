/*
 * Works out what a canvas item inherits by walking up its parents: visibility, colour, z and
 * transform. The walks pass over plain nodes and stop at the first canvas layer. No inherited
 * result is stored, so a change higher in the tree shows at the next call; Node2D keeps only the
 * sines and cosines of its own angles.
 */
#include "engine/core/canvas_item.h"

#include <bit>

namespace engine {

void CanvasItem::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    queue_redraw();
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* layer = as_canvas_layer(n)) return layer->visible();
        if (auto* item = as_canvas_item(n)) {
            if (!item->visible_) return false;
        }
    }
    return true;
}

Color CanvasItem::modulate_in_tree() const {
    Color c = modulate_;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (as_canvas_layer(n)) break;
        if (auto* item = as_canvas_item(n)) c = c * item->modulate_;
    }
    return c;
}

// An absolute ancestor still adds its own z, then ends the walk: z 2 under a relative 5 under an
// absolute 10 gives 17.
int CanvasItem::z_in_tree() const {
    int z = z_index_;
    if (!z_as_relative_) return z;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (as_canvas_layer(n)) break;
        if (auto* item = as_canvas_item(n)) {
            z += item->z_index_;
            if (!item->z_as_relative_) break;
        }
    }
    return z;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D t = local_transform();
    for (const Node* n = parent(); n; n = n->parent()) {
        if (as_canvas_layer(n)) break;
        // Each ancestor multiplies on the left, so a point passes through the innermost transform
        // first.
        if (auto* item = as_canvas_item(n)) t = item->local_transform() * t;
    }
    return t;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (n->kind() == Kind::CanvasLayer) return static_cast<CanvasLayer*>(n);
    return nullptr;
}

Transform2D Node2D::local_transform() const {
    const auto rotation_bits = std::bit_cast<std::uint64_t>(rotation_);
    const auto skew_bits = std::bit_cast<std::uint64_t>(skew_);
    // Comparing bits lets a NaN angle match itself and tells -0.0 from 0.0, whose sines differ in
    // sign.
    if (rotation_bits != turn_rotation_bits_ || skew_bits != turn_skew_bits_) {
        turn_rotation_bits_ = rotation_bits;
        turn_skew_bits_ = skew_bits;
        turn_x_ = {std::cos(rotation_), std::sin(rotation_)};
        turn_y_ = {-std::sin(rotation_ + skew_), std::cos(rotation_ + skew_)};
    }
    Transform2D t;
    t.x = turn_x_ * scale_.x;
    t.y = turn_y_ * scale_.y;
    t.origin = position_;
    return t;
}

void Node2D::set_global_position(Vec2 p) {
    auto* parent_item = (parent() ? as_canvas_item(parent()) : nullptr);
    if (!parent_item) {
        position_ = p;
        return;
    }
    // Brings p into the parent's space: with an unrotated, unscaled parent at (100, 0), a p of
    // (130, 0) is stored as (30, 0).
    position_ = parent_item->global_transform().affine_inverse().xform(p);
}

void Node2D::set_global_transform(const Transform2D& t) {
    Transform2D local = t;
    if (auto* parent_item = (parent() ? as_canvas_item(parent()) : nullptr))
        local = parent_item->global_transform().affine_inverse() * t;
    position_ = local.origin;
    rotation_ = local.rotation();
    scale_ = local.scale();
}

void Node2D::look_at(Vec2 global_point) {
    const Vec2 from = global_position();
    // The ancestors' share of the angle: global 50 degrees less own 20 leaves 30, so a target at
    // 90 needs a rotation of 60.
    const double parent_rot = global_rotation() - rotation_;
    rotation_ = (global_point - from).angle() - parent_rot;
}

}  // namespace engine
