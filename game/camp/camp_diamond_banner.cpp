/*
 * Styles a button once and keeps its text equal to the shop's diamond balance. The first entry
 * into the tree sets the look, shows the current balance and subscribes to later changes; with no
 * shop it shows 0. Both the first value and each change pass through show_balance, so the text and
 * shown_diamonds() agree.
 */
#include "game/camp/camp_diamond_banner.h"

#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "game/services/shop_manager.h"

namespace game {

CampDiamondBanner::CampDiamondBanner(ShopManager* shop) : engine::Button(std::string(), "DiamondPurse"), shop_(shop) {}

void CampDiamondBanner::on_enter_tree() {
    engine::Button::on_enter_tree();
    // Without this guard, entering the tree again would connect to the shop a second time. It also
    // means press_hint is read only on the first entry, so set it before then.
    if (built_) return;
    built_ = true;
    set_tooltip_text(press_hint);
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    set_meta("sfx", "crystal");
    set_custom_minimum_size({220, 76});
    set_auto_translate(engine::AutoTranslate::Disabled);
    add_theme_font_size_override("font_size", 36);
    const engine::Color text = engine::Color::hex(0xbff4ff);
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        add_theme_color_override(c, text);
    add_theme_color_override("font_outline_color", engine::Color::hex(0x0b1a22));
    add_theme_constant_override("outline_size", 5);
    const auto face = [](engine::Color fill) {
        return engine::make_trimmed_box(fill, engine::Color::hex(0xd4b47a), 3, 14, 22, 8);
    };
    add_theme_stylebox_override("normal", face(engine::Color::hex(0x1d2630)));
    add_theme_stylebox_override("hover", face(engine::Color::hex(0x2a3846)));
    add_theme_stylebox_override("pressed", face(engine::Color::hex(0x141b22)));
    add_theme_stylebox_override("hover_pressed", face(engine::Color::hex(0x141b22)));
    // The fill is fully transparent, so focus adds just a brighter rim.
    add_theme_stylebox_override("focus",
                                engine::make_trimmed_box({0, 0, 0, 0}, engine::Color::hex(0xf3d498), 3, 14, 0, 0));
    if (shop_) {
        // The signal reports changes only, so the starting balance has to be read here.
        show_balance(shop_->diamonds());
        shop_->diamonds_changed.connect([this](long long d) { show_balance(d); }, this);
    } else {
        show_balance(0);
    }
}

void CampDiamondBanner::show_balance(long long diamonds) {
    shown_ = diamonds;
    // The escape is a solid diamond sign, so 250 reads as the sign, a space and 250.
    set_text("\u25c6 " + std::to_string(diamonds));
}

}  // namespace game
