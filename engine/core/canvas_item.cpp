#include "engine/core/canvas_item.h"

namespace engine {

void CanvasItem::set_visible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    queue_redraw();
    visibility_changed.emit();
}

bool CanvasItem::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* layer = dynamic_cast<const CanvasLayer*>(n)) return layer->visible();
        if (auto* item = dynamic_cast<const CanvasItem*>(n)) {
            if (!item->visible_) return false;
        }
    }
    return true;
}

Color CanvasItem::modulate_in_tree() const {
    Color c = modulate_;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (dynamic_cast<const CanvasLayer*>(n)) break;
        if (auto* item = dynamic_cast<const CanvasItem*>(n)) c = c * item->modulate_;
    }
    return c;
}

int CanvasItem::z_in_tree() const {
    int z = z_index_;
    if (!z_as_relative_) return z;
    for (const Node* n = parent(); n; n = n->parent()) {
        if (dynamic_cast<const CanvasLayer*>(n)) break;
        if (auto* item = dynamic_cast<const CanvasItem*>(n)) {
            z += item->z_index_;
            if (!item->z_as_relative_) break;
        }
    }
    return z;
}

Transform2D CanvasItem::global_transform() const {
    Transform2D t = local_transform();
    for (const Node* n = parent(); n; n = n->parent()) {
        if (dynamic_cast<const CanvasLayer*>(n)) break;
        if (auto* item = dynamic_cast<const CanvasItem*>(n)) t = item->local_transform() * t;
    }
    return t;
}

CanvasLayer* CanvasItem::canvas_layer() const {
    for (Node* n = parent(); n; n = n->parent())
        if (auto* layer = dynamic_cast<CanvasLayer*>(n)) return layer;
    return nullptr;
}

void Node2D::set_global_position(Vec2 p) {
    auto* parent_item = dynamic_cast<const CanvasItem*>(parent());
    if (!parent_item) {
        position_ = p;
        return;
    }
    position_ = parent_item->global_transform().affine_inverse().xform(p);
}

void Node2D::set_global_transform(const Transform2D& t) {
    Transform2D local = t;
    if (auto* parent_item = dynamic_cast<const CanvasItem*>(parent()))
        local = parent_item->global_transform().affine_inverse() * t;
    position_ = local.origin;
    rotation_ = local.rotation();
    scale_ = local.scale();
}

void Node2D::look_at(Vec2 global_point) {
    const Vec2 from = global_position();
    const double parent_rot = global_rotation() - rotation_;
    rotation_ = (global_point - from).angle() - parent_rot;
}

}  // namespace engine
