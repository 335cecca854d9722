/*
 * Builds the nine-slice style boxes of the battle interface and dresses a button in them. Both box
 * makers go through one helper that allocates a new box on each call, so changing a returned box
 * leaves the others alone. The button look is laid on as overrides of the single control: one
 * picture, tinted anew for each state.
 */
#include "game/kit/battle_hud_style.h"

#include <string>

#include "engine/ui/button.h"
#include "game/kit/field_guide_style.h"

namespace game::battle_hud_style {

using engine::Color;
using engine::Side;

namespace {

// The slice margins fix how much of the picture's rim keeps its size, while the content margins
// place the caption. The two are independent: on a button the caption starts 6 from the top though
// the top slice is 14 tall.
std::shared_ptr<engine::StyleBoxTexture> iron(std::string_view path, double slice_lr, double slice_tb,
                                              double content_lr, double content_tb, Color tint) {
    auto b = std::make_shared<engine::StyleBoxTexture>();
    b->texture_path = std::string(path);
    b->patch_margin = {slice_lr, slice_tb, slice_lr, slice_tb};  // by Side: left, top, right, bottom
    b->set_content_margin(Side::Left, content_lr);
    b->set_content_margin(Side::Right, content_lr);
    b->set_content_margin(Side::Top, content_tb);
    b->set_content_margin(Side::Bottom, content_tb);
    b->modulate = tint;
    return b;
}

}  // namespace

std::shared_ptr<engine::StyleBoxTexture> face(Color tint) { return iron(IRON_BUTTON, 36, 14, 42, 6, tint); }

std::shared_ptr<engine::StyleBoxTexture> panel(Color tint) { return iron(IRON_PANEL, 40, 30, 52, 40, tint); }

// Repeats the 42 that face() passes as its side content margin, so the two must change together.
double content_left() { return 42.0; }

void button(engine::Button& target, int font_size, bool toggle) {
    // A toggle stays pressed while it is on, so its held face is brightened instead of darkened.
    const Color held = toggle ? LIT : PRESSED;
    target.add_theme_font_size_override("font_size", font_size);
    target.add_theme_stylebox_override("normal", face());
    target.add_theme_stylebox_override("hover", face(HOT));
    target.add_theme_stylebox_override("pressed", face(held));
    target.add_theme_stylebox_override("hover_pressed", face(field_guide_style::lighten_pressed(held)));
    target.add_theme_stylebox_override("disabled", face(DISABLED));
    target.add_theme_stylebox_override("focus", field_guide_style::focus_ring());
    target.add_theme_color_override("font_color", FONT);
    target.add_theme_color_override("font_focus_color", FONT);
    target.add_theme_color_override("font_hover_color", FONT_HOVER);
    target.add_theme_color_override("font_pressed_color", toggle ? FONT_LIT : FONT_PRESSED);
    target.add_theme_color_override("font_hover_pressed_color", toggle ? FONT_HOVER : FONT_PRESSED);
    target.add_theme_color_override("font_disabled_color", FONT_DISABLED);
    target.add_theme_color_override("font_outline_color", OUTLINE);
    target.add_theme_constant_override("outline_size", 6);
    target.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
}

}  // namespace game::battle_hud_style
