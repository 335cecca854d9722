/*
 * Paints a stage's round marker and its number, with a padlock while the stage is disabled and a
 * corner tab once it is cleared. Entering the tree sets fonts, colours and size once and empties
 * the button's own boxes, so that draw supplies the face and the base button adds only the text.
 * show_cleared may be called at any time and moves the number from the face to a label on the tab.
 */
#include "game/camp/camp_stage_button.h"

#include <algorithm>
#include <string>

#include "engine/render/canvas.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/camp/camp_map_layout.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/palette.h"

namespace game {

namespace {

using engine::Color;

// The marker's face by state: fill, shade toward the foot, rim.
struct Face {
    // Painted as nested circles from the rim inward, so each colour shows only where the next,
    // smaller circle leaves it uncovered.
    Color fill, shade, rim;
};

// Art-specific: the marker's painted faces (open, locked, held, under the pointer) and the
// number's colours matched to them.
constexpr Face OPEN_FACE{Color::hex(0x8a3a22), Color::hex(0x4a1a10), palette::GOLD_RIM};
constexpr Face LOCKED_FACE{Color::hex(0x46403c), Color::hex(0x24201e), Color::hex(0x6a625c)};
constexpr Face HELD_FACE{Color::hex(0x6a2a18), Color::hex(0x3a140c), palette::GOLD_RIM};
constexpr Face LIT_FACE{Color::hex(0xa8482a), Color::hex(0x5a2214), palette::GOLD};
constexpr Color NUMBER_PRESSED = Color::hex(0xf0d8a0);
constexpr Color NUMBER_LOCKED = Color::hex(0x8a8078);

}  // namespace

CampStageButton::CampStageButton(int stage_number)
    : engine::Button(std::to_string(stage_number), std::string(NAME_PREFIX) + std::to_string(stage_number)) {
    // The group lets other code reach the markers together, without knowing which zone panel holds
    // them.
    add_to_group(std::string(GROUP));
}

void CampStageButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    if (styled_) return;
    styled_ = true;
    // The text is a bare number, so it is kept from being looked up as a phrase to translate.
    set_auto_translate(engine::AutoTranslate::Disabled);
    set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    set_custom_minimum_size({camp_layout::STAGE_BUTTON_SIDE, camp_layout::STAGE_BUTTON_SIDE});
    set_size({camp_layout::STAGE_BUTTON_SIDE, camp_layout::STAGE_BUTTON_SIDE});
    add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    add_theme_font_size_override("font_size", 40);
    add_theme_color_override("font_color", palette::WARM_WHITE);
    add_theme_color_override("font_hover_color", Color::white());
    add_theme_color_override("font_pressed_color", NUMBER_PRESSED);
    add_theme_color_override("font_focus_color", Color::white());
    add_theme_color_override("font_disabled_color", NUMBER_LOCKED);
    add_theme_color_override("font_outline_color", palette::INK);
    add_theme_constant_override("outline_size", 6);
    // Empty boxes for each state, focus included, keep the base button's draw from covering the
    // painted marker.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled", "focus"})
        add_theme_stylebox_override(state, std::make_shared<engine::StyleBoxEmpty>());
}

void CampStageButton::show_cleared() {
    // Clearing is one way, and a repeated call must not add a second label.
    if (cleared_) return;
    cleared_ = true;
    // The shield's own number would lie under the mark; the tab carries it instead.
    for (const char* c :
         {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color", "font_outline_color"})
        add_theme_color_override(c, Color::transparent());
    auto& number = add_child<engine::Label>(text(), "NumberTab");
    number.set_mouse_filter(engine::MouseFilter::Ignore);
    number.set_auto_translate(engine::AutoTranslate::Disabled);
    number.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    number.add_theme_font_size_override("font_size", 22);
    number.add_theme_color_override("font_color", palette::WARM_WHITE);
    number.add_theme_color_override("font_outline_color", palette::INK);
    number.add_theme_constant_override("outline_size", 4);
    number.set_horizontal_alignment(engine::HAlign::Center);
    number.set_vertical_alignment(engine::VAlign::Center);
    const engine::Vec2 half{TAB_RADIUS, TAB_RADIUS};
    // The label's box is the square around the tab's circle, so its centred text sits in the
    // middle of the tab.
    number.set_rect({TAB_CENTRE - half, half * 2.0});
    queue_redraw();
}

void CampStageButton::draw(engine::Canvas& canvas) {
    const engine::Vec2 c = size() * 0.5;
    // A side of 96 gives r = 44: the rim shows from 44 in to 38, then the shade, then the fill of
    // radius 34 set slightly up and left.
    const double r = std::min(size().x, size().y) / 2 - 4;
    Face face = OPEN_FACE;
    // The order decides when states overlap: locked beats held, and held beats lit, so a pressed
    // marker under the pointer shows the held face.
    if (disabled())
        face = LOCKED_FACE;
    else if (is_held())
        face = HELD_FACE;
    else if (is_hovered() || has_focus())
        face = LIT_FACE;
    canvas.draw_circle(c + engine::Vec2{2, 5}, r + 3, Color{0, 0, 0, 0.45});
    canvas.draw_circle(c, r + 2, palette::INK);
    canvas.draw_circle(c, r, face.rim);
    canvas.draw_circle(c, r - 6, face.shade);
    canvas.draw_circle(c + engine::Vec2{-2, -3}, r - 10, face.fill);
    canvas.draw_arc(c, r - 12, 3.5, 5.2, 16, Color{1, 0.95, 0.8, disabled() ? 0.12 : 0.35}, 3);
    // At r + 6 = 50 the ring runs just past the marker's half side of 48, clear of the dark
    // outline at 46.
    if (has_focus()) canvas.draw_circle(c, r + 6, palette::FOCUS_RIM, false, 3);
    // Only the tab's disc is drawn here, in the colours of the present face; its number is the
    // child label from show_cleared.
    if (cleared_) {
        canvas.draw_circle(TAB_CENTRE + engine::Vec2{1, 3}, TAB_RADIUS + 2, Color{0, 0, 0, 0.45});
        canvas.draw_circle(TAB_CENTRE, TAB_RADIUS + 2, palette::INK);
        canvas.draw_circle(TAB_CENTRE, TAB_RADIUS, face.rim);
        canvas.draw_circle(TAB_CENTRE, TAB_RADIUS - 3, face.shade);
    }
    // Comes after the circles, which would otherwise hide the number, and before the padlock,
    // which lies over it.
    engine::Button::draw(canvas);
    if (!disabled()) return;
    // A small padlock at the marker's foot.
    const engine::Vec2 lock{c.x, size().y - 13};
    // Half a circle, from pi to 2 pi, makes the shackle. On a 96 pixel marker the lock's centre is
    // at y = 83, so the shackle springs from y = 76, the top edge of the body drawn next.
    canvas.draw_arc(lock + engine::Vec2{0, -7}, 7, 3.14159, 6.28318, 12, palette::IRON, 3);
    canvas.draw_rect({lock.x - 10, lock.y - 7, 20, 15}, palette::IRON);
    canvas.draw_rect({lock.x - 10, lock.y - 7, 20, 15}, palette::INK, false, 2);
    canvas.draw_circle(lock, 2.5, palette::INK);
}

}  // namespace game
