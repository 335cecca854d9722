/*
 * Maps a tree's id to its accent and sets up the plain boxes, capitals and label looks that the
 * skills screen and its talent tree use.
 */
#include "game/progression/skills_look.h"

#include <cctype>

#include "engine/ui/label.h"

namespace game::skills_look {

Color tower_color(std::string_view tree) {
    if (tree == "frost_tower") return FROST;
    if (tree == "cannon_tower") return CANNON;
    if (tree == "sniper_tower") return SNIPER;
    return GOLD;
}

std::shared_ptr<engine::StyleBoxFlat> flat(Color fill, Color rim, double rim_px, double radius_px, double margin_px) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = fill;
    box->border_color = rim;
    box->set_border_width_all(rim_px);
    box->set_corner_radius_all(radius_px);
    box->set_content_margin_all(margin_px);
    return box;
}

std::string capitals(std::string_view text) {
    std::string out(text);
    // toupper takes only values that fit an unsigned char (or EOF); without the cast, a byte of a
    // UTF-8 letter could arrive negative, which is undefined.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void text_look(engine::Label& label, int size, Color color) {
    label.add_theme_font_size_override("font_size", size);
    label.add_theme_color_override("font_color", color);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
}

}  // namespace game::skills_look
