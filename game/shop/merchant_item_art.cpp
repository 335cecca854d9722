/*
 * Draws one supply, cut from a shared picture sheet, through a shader. The item id picks both the
 * region drawn and the values sent to the material; the setters here store their value, push it
 * and queue a redraw, and entering the tree pushes again once the material exists.
 */
#include "game/shop/merchant_item_art.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/ui/ui_draw.h"

namespace game {

int MerchantItemArt::kind_of(std::string_view id) {
    for (std::size_t i = 0; i < REGIONS.size(); ++i)
        if (REGIONS[i].id == id) return static_cast<int>(i);
    return -1;
}

const MerchantItemArt::Region& MerchantItemArt::region_of(std::string_view id) {
    const int kind = kind_of(id);
    // An unknown id falls back to the first region, while the shader still receives -1 as
    // item_kind.
    return REGIONS[kind < 0 ? 0 : static_cast<std::size_t>(kind)];
}

MerchantItemArt::MerchantItemArt() : engine::Control("MerchantItemArt") {}

void MerchantItemArt::on_enter_tree() {
    engine::Control::on_enter_tree();
    material_ = engine::material_for(*this, SHADER);
    push_params();
}

void MerchantItemArt::set_item_id(std::string id) {
    item_id_ = std::move(id);
    push_params();
    queue_redraw();
}

void MerchantItemArt::set_animated(bool on) {
    animated_ = on;
    push_params();
    queue_redraw();
}

void MerchantItemArt::push_params() {
    if (!material_) return;
    const Region& r = region_of(item_id_);
    material_->set("animated", animated_);
    material_->set("item_kind", kind_of(item_id_));
    material_->set("phase", elapsed_);
    // The shader gets the region as fractions of the sheet, whereas draw passes the same region in
    // pixels.
    material_->set("region_uv", engine::Vec4{r.x / ART_WIDTH, r.y / ART_HEIGHT, r.w / ART_WIDTH, r.h / ART_HEIGHT});
}

engine::Rect2 MerchantItemArt::picture_rect() const {
    // The largest centred square: a 200x120 control gives side 120 at (40, 0).
    const double side = std::max(0.0, std::min(size().x, size().y));
    return {{(size().x - side) / 2.0, (size().y - side) / 2.0}, {side, side}};
}

void MerchantItemArt::draw(engine::Canvas& canvas) {
    const engine::TexturePtr art = engine::ui_texture(*this, ART);
    if (!art) return;
    const Region& r = region_of(item_id_);
    canvas.set_material(material_);
    canvas.draw_texture_rect(art, picture_rect(), {{r.x, r.y}, {r.w, r.h}});
    canvas.set_material(nullptr);
}

}  // namespace game
