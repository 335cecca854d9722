/*
 * Applies the campfire's shared font, colour and outline settings to a label, and its glassy face
 * to a button.
 */
#include "game/camp/campfire_looks.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/kit/field_guide_style.h"

namespace game::campfire {

void label_look(engine::Label& label, int size, engine::Color color) {
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    label.add_theme_color_override("font_outline_color", OUTLINE);
    label.add_theme_constant_override("outline_size", 4);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
}

void button_look(engine::Button& button, int size) {
    field_guide_style::button(button, size);
    // Comes after the kit's styling so that this face is the one that lasts; the other states keep
    // what the kit gave them.
    button.add_theme_stylebox_override("normal", field_guide_style::box(BUTTON_FACE, BUTTON_RIM, 1, 5));
}

}  // namespace game::campfire
