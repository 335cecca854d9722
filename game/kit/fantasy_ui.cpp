/*
 * Writes the heading look onto labels as theme overrides, either one label at a time or through a
 * whole subtree.
 */
#include "game/kit/fantasy_ui.h"

#include <string>

#include "engine/ui/label.h"

namespace game::fantasy_ui {

void heading(engine::Label& label, int font_size) {
    label.add_theme_font_override("font", std::string(HEADING));
    label.add_theme_font_size_override("font_size", font_size);
    label.add_theme_color_override("font_color", GOLD);
    label.add_theme_color_override("font_shadow_color", SHADOW);
    label.add_theme_constant_override("shadow_offset_y", 2);
}

engine::Label& card_line(engine::Node& parent, std::string name, std::string text, int size, engine::Color colour) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_horizontal_alignment(engine::HAlign::Center);
    // Must come before the two overrides below, because heading() also sets the gold: a 40 px line
    // gets the serif and shadow but ends in the caller's colour.
    if (size >= HEADING_MIN_SIZE) heading(label, size);
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", colour);
    return label;
}

void polish_headings(engine::Node& node) {
    if (auto* label = dynamic_cast<engine::Label*>(&node)) {
        // The font override doubles as the mark of a finished heading, so a repeated pass skips
        // the labels it has already styled.
        if (label->font_size() >= HEADING_MIN_SIZE && !label->has_theme_font_override("font")) {
            const engine::Color kept = label->theme_color("font_color");
            heading(*label, label->font_size());
            label->add_theme_color_override("font_color", kept);
        }
    }
    for (const auto& child : node.children()) polish_headings(*child);
}

}  // namespace game::fantasy_ui
