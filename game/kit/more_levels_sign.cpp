/*
 * Draws a pointed board with a caption and a close button, shown while the middle of the map view
 * lies over one zone. The caption, zone and scroller must be set before the sign enters the tree,
 * because on_enter_tree() reads them once. From then on process() decides the visibility, and
 * closing the sign sets a flag that overrules the position.
 */
#include "game/kit/more_levels_sign.h"

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "engine/ui/style_box.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/palette.h"

namespace game {

namespace {

using engine::Color;

constexpr Color INK_TEXT = palette::SIGN_TEXT;
constexpr Color BRASS = palette::BRASS;
// Art-specific: the pennant's painted board.
constexpr Color BOARD = Color::hex(0x0d0d10);

std::shared_ptr<engine::StyleBoxFlat> face(Color fill, Color rim) {
    auto box = engine::make_trimmed_box(fill, rim, 2, 6, 0, 0);
    return box;
}

}  // namespace

MoreLevelsSign::MoreLevelsSign() : engine::Control("MoreLevelsSign") {}

void MoreLevelsSign::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not add a second label and button.
    if (built_) return;
    built_ = true;
    set_name("MoreLevelsSign");
    set_custom_minimum_size(SIZE);
    set_mouse_filter(engine::MouseFilter::Ignore);
    zone_ref_ = engine::NodeRef<engine::Control>(map_zone);
    scroller_ref_ = engine::NodeRef<engine::ScrollContainer>(map_scroller);

    auto& label = add_child<engine::Label>(caption, "Caption");
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.set_vertical_alignment(engine::VAlign::Center);
    // A caption with a line break drops from 32 to 25 px, because the sign's minimum size does not
    // grow with the text.
    label.add_theme_font_size_override("font_size", caption.find('\n') == std::string::npos ? 32 : 25);
    label.add_theme_color_override("font_color", INK_TEXT);
    // Sign-writing in the heading serif.
    label.add_theme_font_override("font", std::string(fantasy_ui::HEADING));
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    label.set_anchor(engine::Side::Left, 0, true);
    label.set_anchor(engine::Side::Right, 1, true);
    label.set_anchor(engine::Side::Top, 0, true);
    label.set_anchor(engine::Side::Bottom, 1, true);
    label.set_offset(engine::Side::Left, 20);
    // Gives up the last 110 px of the width to the close button and the board's point.
    label.set_offset(engine::Side::Right, -110);
    label.set_offset(engine::Side::Top, 0);
    label.set_offset(engine::Side::Bottom, 0);
    label_ = label;

    auto& close = add_child<engine::Button>("\u00d7", "CloseButton");
    close.set_tooltip_text("Close more levels announcement");
    close.set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    close.add_theme_font_size_override("font_size", 32);
    for (const char* c : {"font_color", "font_hover_color", "font_pressed_color", "font_focus_color"})
        close.add_theme_color_override(c, INK_TEXT);
    close.add_theme_stylebox_override("normal", face(palette::SIGN_FACE, BRASS));
    close.add_theme_stylebox_override("hover", face(palette::SHADOW, BRASS));
    close.add_theme_stylebox_override("pressed", face(palette::SHADOW, BRASS));
    close.add_theme_stylebox_override("hover_pressed", face(palette::SHADOW, BRASS));
    // The fill is transparent so that the button's face stays visible inside the focus rim.
    close.add_theme_stylebox_override("focus", face(Color{0, 0, 0, 0}, INK_TEXT));
    close.set_anchor(engine::Side::Left, 1, true);
    close.set_anchor(engine::Side::Right, 1, true);
    // Both sides hang from the right edge, giving a 48 px wide button (112 - 64) that is also 48
    // px tall (68 - 20) and ends about where the point starts to narrow.
    close.set_offset(engine::Side::Left, -112);
    close.set_offset(engine::Side::Right, -64);
    close.set_offset(engine::Side::Top, 20);
    close.set_offset(engine::Side::Bottom, 68);
    close.pressed.connect(
        [this] {
            // Hiding alone would not last, since process() sets the visibility again.
            dismissed_ = true;
            hide();
        },
        this);
    close_ = close;
}

void MoreLevelsSign::process(double) {
    engine::Control* zone = zone_ref_.get();
    engine::ScrollContainer* view = scroller_ref_.get();
    // With either node absent the sign keeps whatever visibility it had.
    if (!zone || !view) return;
    // Both positions are global, so scrolling is already included. A view at 0 that is 1280 wide
    // has its centre at 640: a zone starting at 600 and 1920 wide contains it, one starting at 700
    // does not. The right border is excluded, so a centre on the line between two adjoining zones
    // belongs to the right one.
    const double centre = view->global_position().x + view->size().x / 2;
    const double left = zone->global_position().x;
    const bool under = centre >= left && centre < left + zone->size().x;
    set_visible(!dismissed_ && zone->visible() && under);
}

// The corners run clockwise from the top left. At 400 by 90 the straight edges end at x = 335 and
// the tip is at (396, 45); the 4 px inset leaves room for the 3 px outline.
std::vector<engine::Vec2> MoreLevelsSign::pennant() const {
    const double w = size().x, h = size().y;
    return {{4, 12}, {w - 65, 12}, {w - 4, h / 2}, {w - 65, h - 12}, {4, h - 12}};
}

void MoreLevelsSign::draw(engine::Canvas& canvas) {
    const auto pts = pennant();
    // The board is filled first so that the brass outline and the two studs lie on top of it.
    canvas.draw_colored_polygon(pts, BOARD);
    canvas.draw_polyline(pts, BRASS, 3, true, true);
    canvas.draw_circle({18, 25}, 3, BRASS);
    canvas.draw_circle({18, size().y - 25}, 3, BRASS);
}

}  // namespace game
