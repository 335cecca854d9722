#include "game/camp/camp_stage_button.h"

#include <string>

#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/style_box.h"
#include "game/camp/camp_map_layout.h"
#include "game/kit/fantasy_ui.h"

namespace game {

namespace {

using engine::Color;

std::shared_ptr<engine::StyleBoxFlat> stone(Color fill, Color rim, Color shade) {
    auto box = engine::make_trimmed_box(fill, rim, 5, camp_layout::STAGE_BUTTON_SIDE / 2, 0, 0);
    box->gradient_bottom = shade;
    box->highlight_color = Color{1, 0.95, 0.8, 0.35};
    box->shadow_color = Color{0, 0, 0, 0.5};
    box->shadow_size = 8;
    box->shadow_offset = {2, 5};
    box->corner_detail = 16;
    return box;
}

}  // namespace

CampStageButton::CampStageButton(int stage_number)
    : engine::Button(std::to_string(stage_number), std::string(NAME_PREFIX) + std::to_string(stage_number)) {
    add_to_group(std::string(GROUP));
}

void CampStageButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    if (styled_) return;
    styled_ = true;
    set_auto_translate(engine::AutoTranslate::Disabled);
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    set_custom_minimum_size({camp_layout::STAGE_BUTTON_SIDE, camp_layout::STAGE_BUTTON_SIDE});
    set_size({camp_layout::STAGE_BUTTON_SIDE, camp_layout::STAGE_BUTTON_SIDE});
    add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    add_theme_font_size_override("font_size", 40);
    add_theme_color_override("font_color", Color::hex(0xfff0cc));
    add_theme_color_override("font_hover_color", Color::hex(0xffffff));
    add_theme_color_override("font_pressed_color", Color::hex(0xf0d8a0));
    add_theme_color_override("font_focus_color", Color::hex(0xffffff));
    add_theme_color_override("font_disabled_color", Color::hex(0x8a8078));
    add_theme_color_override("font_outline_color", Color::hex(0x1e1008));
    add_theme_constant_override("outline_size", 6);
    const Color gold = Color::hex(0xd4b47a);
    add_theme_stylebox_override("normal", stone(Color::hex(0x8a3a22), gold, Color::hex(0x4a1a10)));
    add_theme_stylebox_override("hover", stone(Color::hex(0xa8482a), Color::hex(0xedcc8b), Color::hex(0x5a2214)));
    add_theme_stylebox_override("pressed", stone(Color::hex(0x6a2a18), gold, Color::hex(0x3a140c)));
    add_theme_stylebox_override("hover_pressed", stone(Color::hex(0x6a2a18), gold, Color::hex(0x3a140c)));
    add_theme_stylebox_override("disabled", stone(Color::hex(0x3a3634), Color::hex(0x5a5450), Color::hex(0x1e1c1a)));
    add_theme_stylebox_override("focus", engine::make_trimmed_box({0, 0, 0, 0}, Color::hex(0xf3d498), 3,
                                                                  camp_layout::STAGE_BUTTON_SIDE / 2, 0, 0));
}

void CampStageButton::draw(engine::Canvas& canvas) {
    engine::Button::draw(canvas);
    if (!disabled()) return;
    // A small padlock hanging at the marker's foot.
    const engine::Vec2 c{size().x / 2, size().y - 14};
    canvas.draw_arc(c + engine::Vec2{0, -8}, 8, 3.14159, 6.28318, 12, Color::hex(0xb8b0a4), 3.5);
    canvas.draw_rect({c.x - 11, c.y - 8, 22, 17}, Color::hex(0xb8b0a4));
    canvas.draw_rect({c.x - 11, c.y - 8, 22, 17}, Color::hex(0x1e1008), false, 2);
    canvas.draw_circle(c + engine::Vec2{0, 0}, 2.5, Color::hex(0x1e1008));
}

}  // namespace game
