// A picture placed in 2D: texture or atlas region, centred or not, offset, flips,
// an optional material and blend mode.
#pragma once

#include "engine/core/canvas_item.h"
#include "engine/render/canvas.h"

namespace engine {

class Sprite : public Node2D {
public:
    using Node2D::Node2D;

    const TexturePtr& texture() const { return region_.texture; }
    void set_texture(TexturePtr t) { set_region(TextureRegion{std::move(t), {}}); }
    const TextureRegion& region() const { return region_; }
    void set_region(TextureRegion r) {
        region_ = std::move(r);
        queue_redraw();
    }
    // Centred on the node's position (the default), else the top-left corner sits there.
    bool centered() const { return centered_; }
    void set_centered(bool on) { set_and_redraw(centered_, on); }
    // Shifts the picture from the pivot, in the sprite's own pixels.
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { set_and_redraw(offset_, o); }
    bool flip_h() const { return flip_h_; }
    void set_flip_h(bool on) { set_and_redraw(flip_h_, on); }
    bool flip_v() const { return flip_v_; }
    void set_flip_v(bool on) { set_and_redraw(flip_v_, on); }

    // Shared between sprites or owned by one; null draws the plain texture.
    const MaterialPtr& material() const { return material_; }
    void set_material(MaterialPtr m) {
        material_ = std::move(m);
        queue_redraw();
    }
    BlendMode blend_mode() const { return blend_; }
    void set_blend_mode(BlendMode b) { set_and_redraw(blend_, b); }

    // The drawn rectangle in local coordinates.
    Rect2 rect() const;

    void draw(Canvas& canvas) override;

private:
    template <class T>
    void set_and_redraw(T& field, const T& v) {
        if (field == v) return;
        field = v;
        queue_redraw();
    }

    TextureRegion region_;
    MaterialPtr material_;
    Vec2 offset_;
    BlendMode blend_ = BlendMode::Normal;
    bool centered_ = true;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

}  // namespace engine
