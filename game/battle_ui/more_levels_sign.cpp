/*
 * Builds the caption and close button once, paints the pennant they sit on, and decides frame by
 * frame whether the sign shows. When a map was given, process recomputes visibility from the zone
 * and the view, so a show or hide from elsewhere lasts only until its next run. Without a map,
 * process leaves visibility alone. Closing sets dismissed_, which nothing here clears.
 */
#include "game/battle_ui/more_levels_sign.h"

#include <array>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/kit/field_guide_style.h"

namespace game {

namespace {

std::shared_ptr<engine::StyleBoxFlat> close_face(engine::Color fill, engine::Color rim) {
    auto box = std::make_shared<engine::StyleBoxFlat>();
    box->bg_color = fill;
    box->border_color = rim;
    box->set_border_width_all(2);
    box->set_corner_radius_all(6);
    return box;
}

}  // namespace

MoreLevelsSign::MoreLevelsSign() : engine::Control("MoreLevelsSign") {}

void MoreLevelsSign::set_map(engine::Control* zone, engine::Control* scroller) {
    zone_ = engine::NodeRef<engine::Control>(zone);
    scroller_ = engine::NodeRef<engine::Control>(scroller);
    // Both pointers must be given; with one of them null, process never touches visibility.
    map_set_ = zone && scroller;
}

void MoreLevelsSign::on_enter_tree() {
    engine::Control::on_enter_tree();
    set_name("MoreLevelsSign");
    // Entering the tree a second time must not add a second caption and button.
    if (built_) return;
    built_ = true;
    build();
}

void MoreLevelsSign::build() {
    set_custom_minimum_size({680, 120});
    set_mouse_filter(engine::MouseFilter::Ignore);

    auto& label = add_child<engine::Label>(caption, "Caption");
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.set_vertical_alignment(engine::VAlign::Center);
    // A caption with a line break takes 25 instead of 32, since its lines share the same 120 of
    // height.
    label.add_theme_font_size_override("font_size", caption.find('\n') == std::string::npos ? 32 : 25);
    label.add_theme_color_override("font_color", INK);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    label.set_anchors_preset(engine::LayoutPreset::FullRect);
    label.set_offset(engine::Side::Left, 20);
    label.set_offset(engine::Side::Right, -110);
    label.set_offset(engine::Side::Top, 0);
    label.set_offset(engine::Side::Bottom, 0);
    label_ = label;

    auto& close = add_child<engine::Button>("×", "CloseButton");
    close.set_tooltip_text("Close more levels announcement");
    close.set_meta(std::string(field_guide_style::CURSOR_META), std::string(field_guide_style::POINTING_HAND));
    close.add_theme_font_size_override("font_size", 32);
    for (const char* state : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        close.add_theme_color_override(state, INK);
    close.add_theme_stylebox_override("normal", close_face(engine::Color::hex(0x121114), RIM));
    close.add_theme_stylebox_override("hover", close_face(engine::Color::hex(0x30271e), RIM));
    close.add_theme_stylebox_override("pressed", close_face(engine::Color::hex(0x30271e), RIM));
    close.add_theme_stylebox_override("focus", close_face(engine::Color::transparent(), INK));
    // At the minimum width of 680 this 48 by 48 box spans x 568 to 616, just right of the
    // caption's box, which ends at 570.
    close.set_anchors_preset(engine::LayoutPreset::TopRight);
    close.set_offset(engine::Side::Left, -112);
    close.set_offset(engine::Side::Right, -64);
    close.set_offset(engine::Side::Top, 20);
    close.set_offset(engine::Side::Bottom, 68);
    close.pressed.connect(
        [this] {
            // Hiding alone would not last on the map: process would show the sign again while the
            // view is over the zone.
            dismissed_ = true;
            hide();
        },
        this);
    close_ = close;
}

void MoreLevelsSign::process(double) {
    if (!map_set_) return;
    if (!zone_ || !scroller_) return;
    const engine::Rect2 view = scroller_->global_rect();
    const engine::Rect2 zone = zone_->global_rect();
    const double centre = view.position.x + view.size.x * 0.5;
    // Only x counts, and the right edge is excluded. A view at 100 that is 800 wide has its centre
    // at 500: a zone from 300 to 600 shows the sign, one from 200 to 500 does not.
    const bool over_zone = centre >= zone.position.x && centre < zone.position.x + zone.size.x;
    set_visible(!dismissed_ && zone_->is_visible_in_tree() && over_zone);
}

void MoreLevelsSign::draw(engine::Canvas& canvas) {
    const double w = size().x;
    const double h = size().y;
    // The point lies at half height; at 680 by 120 the corners are (615, 12), (676, 60) and (615,
    // 108).
    const std::array<engine::Vec2, 5> pennant = {
        engine::Vec2{4, 12}, {w - 65, 12}, {w - 4, h / 2}, {w - 65, h - 12}, {4, h - 12}};
    canvas.draw_colored_polygon(pennant, FACE);
    canvas.draw_polyline(pennant, RIM, 3, true, true);
    canvas.draw_circle({18, 25}, 3, RIM);
    canvas.draw_circle({18, h - 25}, 3, RIM);
}

}  // namespace game
