/*
 * Stands a supply's picture and price tag on a shared foot line and lights them with pointer,
 * focus and selection. Entering the tree builds both children once, and item_id and price are read
 * at that moment. lay_out places them again on each resize, while hover, focus and selection
 * changes all end in highlight, which updates the children and queues the redraw that paints the
 * shadow and ring.
 */
#include "game/shop/merchant_counter_item.h"

// Art-specific: the lit ring's gold belongs to the counter's picture.

#include <algorithm>

#include "engine/render/canvas.h"
#include "engine/ui/style_box.h"
#include "game/kit/field_guide_style.h"
#include "game/shop/merchant_item_art.h"
#include "game/shop/merchant_price_tag.h"

namespace game {

MerchantCounterItem::MerchantCounterItem() : engine::Button({}, "MerchantCounterItem") {}

std::size_t MerchantCounterItem::slot_index() const {
    // An out-of-range slot is clamped: -1 uses the first column and 9 the sixth.
    return static_cast<std::size_t>(std::clamp(slot, 0, static_cast<int>(PROP_SIZES.size()) - 1));
}

double MerchantCounterItem::base_line() const { return size().y - FOOT + DEPTH[slot_index()]; }

bool MerchantCounterItem::lit() const { return selected_ || is_hovered() || has_focus(); }

void MerchantCounterItem::on_enter_tree() {
    engine::Button::on_enter_tree();
    if (!built_) build();
}

void MerchantCounterItem::build() {
    built_ = true;
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        add_theme_stylebox_override(state, std::make_shared<engine::StyleBoxEmpty>());
    set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));

    auto& art = add_child<MerchantItemArt>();
    art.set_name("Art");
    art.set_mouse_filter(engine::MouseFilter::Ignore);
    art.set_elapsed(1.17 * static_cast<double>(slot_index()));
    art.set_item_id(item_id);
    art.set_animated(true);
    art_ = art;

    auto& tag = add_child<MerchantPriceTag>();
    tag.set_price(price);
    tag.set_rotation(TILTS[slot_index()]);
    tag_ = tag;
    lay_out();
    highlight();
}

void MerchantCounterItem::on_resized() {
    engine::Button::on_resized();
    lay_out();
}

void MerchantCounterItem::lay_out() {
    MerchantItemArt* art = art_.get();
    MerchantPriceTag* tag = tag_.get();
    // A resize can arrive before build has made the children.
    if (!art || !tag) return;
    const std::size_t i = slot_index();
    const double w = size().x, h = size().y;
    const double base = base_line();
    // The cap keeps the picture's top inside the button. In slot 1 at height 300 the base is 300 -
    // 53 - 24 = 223, so the wanted 266 shrinks to 223 and the top lands at 0.
    const double side = std::max(0.0, std::min(PROP_SIZES[i], h - FOOT + std::min(DEPTH[i], 0.0)));
    art->set_position({(w - side) / 2.0 - 12.0, base - side});
    art->set_size({side, side});
    tag->set_position({w / 2.0 - 32.0, base - 2.0});
    tag->set_size(MerchantPriceTag::BOX);
    queue_redraw();
}

void MerchantCounterItem::set_selected(bool on) {
    selected_ = on;
    highlight();
}

void MerchantCounterItem::on_hover_changed(bool hovered) {
    engine::Button::on_hover_changed(hovered);
    highlight();
}

void MerchantCounterItem::on_focus_changed(bool focused) {
    engine::Button::on_focus_changed(focused);
    highlight();
}

void MerchantCounterItem::highlight() {
    if (MerchantItemArt* art = art_.get()) {
        // Selection alone lights the tag and ring but leaves the picture at normal brightness.
        const double k = is_hovered() || has_focus() ? PICTURE_BRIGHTNESS : 1.0;
        art->set_self_modulate({k, k, k, 1.0});
    }
    if (MerchantPriceTag* tag = tag_.get()) tag->set_highlighted(lit());
    queue_redraw();
}

void MerchantCounterItem::draw(engine::Canvas& canvas) {
    const double base = base_line();
    const engine::Transform2D kept = canvas.transform();
    // Squashing y to 0.22 turns the circles into flat ellipses; the radius 89 becomes about 20
    // vertically. The -12 matches the picture's offset in lay_out.
    canvas.set_transform(kept * engine::Transform2D::make({size().x / 2.0 - 12.0, base - 7.0}, 0.0, {1.0, 0.22}));
    canvas.draw_circle({}, 89, engine::Color{0, 0, 0, 0.15});
    canvas.draw_circle({}, 74, engine::Color{0, 0, 0, 0.24});
    if (lit()) canvas.draw_circle({}, 78, engine::Color::hex(0xddb77a), false, 3);
    canvas.set_transform(kept);
}

}  // namespace game
