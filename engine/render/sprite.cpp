/*
 * Works out a sprite's local rectangle and draws its region there.
 */
#include "engine/render/sprite.h"

namespace engine {

Rect2 Sprite::rect() const {
    const Vec2 size = region_.size();
    Vec2 pos = offset_;
    // A 32x16 region with no offset starts at (-16, -8).
    if (centered_) pos -= size * 0.5;
    return {pos, size};
}

void Sprite::draw(Canvas& canvas) {
    if (!region_.valid()) return;
    canvas.set_material(material_);
    canvas.set_blend_mode(blend_);
    canvas.draw_texture_rect(region_.texture, rect(), region_.rect(), Color::white(), flip_h_, flip_v_);
}

}  // namespace engine
