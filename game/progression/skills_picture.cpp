/*
 * Scales a texture to fit the control, at most max_width_ a side, and draws it centred.
 */
#include "game/progression/skills_picture.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_draw.h"

namespace game {

SkillsPicture::SkillsPicture(std::string name, std::string path, engine::Color tint, double max_width)
    : engine::Control(std::move(name)), path_(std::move(path)), tint_(tint), max_width_(max_width) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

void SkillsPicture::draw(engine::Canvas& canvas) {
    const engine::TexturePtr picture = engine::ui_texture(*this, path_);
    // Both ratios below divide by the picture's size, so a missing or empty picture draws nothing.
    if (!picture || picture->size().x <= 0 || picture->size().y <= 0) return;
    const double room = std::min({max_width_, size().x, size().y});
    // The smaller ratio keeps the whole picture inside a square: 200 x 100 in a room of 50 gives
    // 0.25, shown as 50 x 25.
    const double k = std::min(room / picture->size().x, room / picture->size().y);
    const engine::Vec2 shown = picture->size() * k;
    engine::Color tint = tint_;
    if (const auto* button = dynamic_cast<const engine::BaseButton*>(parent()); button && button->disabled())
        tint.a *= 0.5;
    canvas.draw_texture_rect(picture, {(size() - shown) * 0.5, shown}, {}, tint);
}

}  // namespace game
