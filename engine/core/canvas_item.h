// Anything drawn on a canvas layer: 2D nodes and interface controls. Holds what
// drawing inherits down the tree (visibility, modulate, z order) and the draw hook.
#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

class Canvas;
class CanvasLayer;

class CanvasItem : public Node {
public:
    CanvasItem() : Node("Node", Kind::CanvasItem) {}
    explicit CanvasItem(std::string name) : Node(std::move(name), Kind::CanvasItem) {}
    ~CanvasItem() override { forget_kind(); }

    bool visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible itself and through every drawn ancestor up to its layer.
    bool is_visible_in_tree() const;

    // Multiplies this item and its children; self_modulate only this item.
    const Color& modulate() const { return modulate_; }
    void set_modulate(const Color& c) { modulate_ = c; }
    const Color& self_modulate() const { return self_modulate_; }
    void set_self_modulate(const Color& c) { self_modulate_ = c; }
    Color modulate_in_tree() const;

    int z_index() const { return z_index_; }
    void set_z_index(int z) { z_index_ = z; }
    bool z_as_relative() const { return z_as_relative_; }
    void set_z_as_relative(bool on) { z_as_relative_ = on; }
    int z_in_tree() const;
    // Children of a y-sorted item are drawn in order of their global y.
    bool y_sort_enabled() const { return y_sort_; }
    void set_y_sort_enabled(bool on) { y_sort_ = on; }
    bool show_behind_parent() const { return show_behind_parent_; }
    void set_show_behind_parent(bool on) { show_behind_parent_ = on; }
    bool clip_children() const { return clip_children_; }
    void set_clip_children(bool on) { clip_children_ = on; }

    // The local rectangle children are clipped to when clip_children is on; none by default
    // (controls give their own rectangle).
    virtual std::optional<Rect2> clip_rect() const { return std::nullopt; }

    // Local-to-parent transform; Node2D and Control supply their own.
    virtual Transform2D local_transform() const { return {}; }
    // Local to the canvas layer's space.
    Transform2D global_transform() const;
    Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().affine_inverse().xform(global); }
    // The layer this item draws on, or nullptr for the default layer 0.
    CanvasLayer* canvas_layer() const;

    // Draws this item in its local frame. Called by the renderer, never directly.
    virtual void draw(Canvas& canvas) { (void)canvas; }
    // Marks the item for a redraw; renderers that cache use it.
    void queue_redraw() { ++redraw_serial_; }
    std::uint64_t redraw_serial() const { return redraw_serial_; }

    Signal<> visibility_changed;

private:
    Color modulate_;
    Color self_modulate_;
    int z_index_ = 0;
    std::uint64_t redraw_serial_ = 0;
    bool visible_ = true;
    bool z_as_relative_ = true;
    bool y_sort_ = false;
    bool show_behind_parent_ = false;
    bool clip_children_ = false;
};

// A node placed in 2D by position, rotation, scale and skew.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    double rotation() const { return rotation_; }
    void set_rotation(double radians) { rotation_ = radians; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    double skew() const { return skew_; }
    void set_skew(double s) { skew_ = s; }

    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    double global_rotation() const { return global_transform().rotation(); }
    void set_global_transform(const Transform2D& t);
    void look_at(Vec2 global_point);

    // Transform2D::make's result, with the sines and cosines kept while the rotation and skew stand.
    Transform2D local_transform() const override;

protected:
    void keep_global_transform_begin() override { kept_ = global_transform(); }
    void keep_global_transform_end() override { set_global_transform(kept_); }

private:
    Vec2 position_;
    Vec2 scale_{1.0, 1.0};
    double rotation_ = 0.0;
    double skew_ = 0.0;
    Transform2D kept_;
    // The rotation and skew (as bits) the turn below was worked out for; 0.0 and 0.0 to start.
    mutable std::uint64_t turn_rotation_bits_ = 0;
    mutable std::uint64_t turn_skew_bits_ = 0;
    mutable Vec2 turn_x_{1.0, 0.0};   // cos r, sin r
    mutable Vec2 turn_y_{-0.0, 1.0};  // -sin(r + skew), cos(r + skew)
};

// A screen layer: items under it draw in the layer's order, above lower layers.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(int layer = 1, std::string name = "CanvasLayer")
        : Node(std::move(name), Kind::CanvasLayer), layer_(layer) {}
    ~CanvasLayer() override { forget_kind(); }

    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    double rotation() const { return rotation_; }
    void set_rotation(double r) { rotation_ = r; }
    // Follows the 2D camera (the battle field) instead of staying on the screen.
    bool follow_viewport() const { return follow_viewport_; }
    void set_follow_viewport(bool on) { follow_viewport_ = on; }

    Transform2D transform() const { return Transform2D::make(offset_, rotation_, scale_); }

private:
    int layer_ = 1;
    Vec2 offset_;
    Vec2 scale_{1.0, 1.0};
    double rotation_ = 0.0;
    bool visible_ = true;
    bool follow_viewport_ = false;
};

// The same answers as dynamic_cast to CanvasItem and CanvasLayer, from the kind each node keeps.
inline CanvasItem* as_canvas_item(Node* n) {
    return n->kind() == Node::Kind::CanvasItem ? static_cast<CanvasItem*>(n) : nullptr;
}
inline const CanvasItem* as_canvas_item(const Node* n) {
    return n->kind() == Node::Kind::CanvasItem ? static_cast<const CanvasItem*>(n) : nullptr;
}
inline CanvasLayer* as_canvas_layer(Node* n) {
    return n->kind() == Node::Kind::CanvasLayer ? static_cast<CanvasLayer*>(n) : nullptr;
}
inline const CanvasLayer* as_canvas_layer(const Node* n) {
    return n->kind() == Node::Kind::CanvasLayer ? static_cast<const CanvasLayer*>(n) : nullptr;
}

}  // namespace engine
