/*
 * Makes room for a check box inside the kit's toggle styles, then paints box and tick over the
 * finished button.
 */
#include "game/battle_ui/auto_wave_button.h"

#include "engine/render/canvas.h"
#include "game/kit/battle_hud_style.h"

namespace game::battle_ui {

using engine::Color;
using engine::Vec2;

AutoWaveButton::AutoWaveButton() : engine::Button("AUTO", "AutoButton") {
    set_toggle_mode(true);
    battle_hud_style::button(*this, 28, true);
    // The box sits 8 px inside the kit's left margin; the caption starts 12 px after it.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        // Cloned so that the wider margin applies to this button's override and not to the style
        // box it came from.
        auto box = theme_stylebox(state)->clone();
        // 34 + 34 + 12 puts the caption 80 px from the left edge.
        box->set_content_margin(engine::Side::Left, CHECK_BOX.position.x + CHECK_BOX.size.x + 12);
        add_theme_stylebox_override(state, std::shared_ptr<const engine::StyleBox>(std::move(box)));
    }
    set_meta("mouse_cursor", "pointing_hand");
}

void AutoWaveButton::draw(engine::Canvas& canvas) {
    // The base goes first, as its face would otherwise cover the check box.
    engine::Button::draw(canvas);
    const bool on = is_pressed();
    canvas.draw_rect(CHECK_BOX, on ? palette::CHECK_FACE_ON : palette::CHECK_FACE_OFF);
    canvas.draw_rect(CHECK_BOX, on ? palette::CHECK_RIM_ON : palette::CHECK_RIM_OFF, false, 2.0);
    if (!on) return;
    const Vec2 o = CHECK_BOX.position;
    const Vec2 tick[] = {o + Vec2{7, 17}, o + Vec2{15, 25}, o + Vec2{29, 7}};
    canvas.draw_polyline(tick, CREAM, 4.0, true, false);
}

}  // namespace game::battle_ui
