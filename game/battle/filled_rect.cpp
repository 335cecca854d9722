/*
 * Paints one solid rectangle from the node's origin, asking for a redraw only when size or colour
 * really changes; a size without area paints nothing.
 */
#include "game/battle/filled_rect.h"

#include "engine/render/canvas.h"

namespace game {

void FilledRect::set_size(engine::Vec2 size_px) {
    if (size_px == size_) return;
    size_ = size_px;
    queue_redraw();
}

void FilledRect::set_color(const engine::Color& c) {
    if (c == color_) return;
    color_ = c;
    queue_redraw();
}

void FilledRect::draw(engine::Canvas& canvas) {
    if (size_.x <= 0.0 || size_.y <= 0.0) return;
    canvas.draw_rect(engine::Rect2({}, size_), color_);
}

}  // namespace game
