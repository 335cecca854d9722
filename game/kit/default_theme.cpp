/*
 * Fills a theme with style boxes, colours, fonts and sizes, each filed under a control type and an
 * entry name. A small palette and two local box makers keep related faces alike. Order matters in
 * one place: the check boxes first receive the common button look and then have part of it
 * replaced. Several entries hold the same box by shared pointer, so an edit to such a box shows in
 * each of them. One function builds a new theme on every call, and the other builds one on first
 * use and keeps handing out that one.
 */
#include "game/kit/default_theme.h"

#include "engine/ui/style_box.h"

namespace game {

namespace {

using engine::Color;
using engine::make_flat_box;
using engine::make_trimmed_box;
using engine::Side;
using engine::StyleBoxEmpty;
using engine::StyleBoxFlat;
using engine::Theme;

// Splits a 0xRRGGBB number into channels from 0 to 1. For 0xd4b47a that is 212/255, 180/255 and
// 122/255, about 0.83, 0.71 and 0.48. Opacity is a separate argument, and bits above the lowest 24
// are ignored.
Color hex(unsigned rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

}  // namespace

std::shared_ptr<engine::Theme> make_default_theme() {
    auto t = std::make_shared<Theme>();
    const Color parchment = hex(0xf4e8d2);
    const Color gold = hex(0xd4b47a);
    const Color gold_light = hex(0xedcc8b);
    const Color ink = hex(0x37291f);
    const Color text_disabled = hex(0xa89a86, 0.55);
    const Color leather = hex(0x2a1d15);
    const Color leather_dark = hex(0x1c130d);
    const Color wood = hex(0x6b4a2e);
    const Color wood_light = hex(0x86603b);
    const Color wood_dark = hex(0x4a3220);

    // One ring serves the buttons, text fields, sliders and tabs. Its centre is not drawn, so the
    // face of the current state stays visible inside it.
    auto focus = std::make_shared<StyleBoxFlat>();
    focus->draw_center = false;
    focus->set_border_width_all(2.0);
    focus->border_color = gold_light;
    focus->set_corner_radius_all(6.0);
    focus->expand_margin = {3, 3, 3, 3};

    // Wood planks: lighter at the top, a bevel of light under the gold rim.
    const auto button_face = [&](Color bg, Color rim, double shadow) {
        // The shadow size also decides whether the face looks raised. Above zero it brings the
        // light bevel and a drop of 2; at zero, as for pressed and disabled, both vanish and the
        // face lies flat. The body colour itself runs from 12% lighter at the top to 18% darker at
        // the bottom.
        auto b = make_trimmed_box(bg.lightened(0.12), rim, 2.0, 5.0, 14.0, 6.0);
        b->gradient_bottom = bg.darkened(0.18);
        b->highlight_color = Color{1.0, 0.92, 0.75, shadow > 0 ? 0.22 : 0.0};
        b->shadow_color = Color{0, 0, 0, 0.45};
        b->shadow_size = shadow;
        b->shadow_offset = {0, shadow > 0 ? 2.0 : 0.0};
        return b;
    };
    for (const char* type : {"Button", "CheckBox", "CheckButton", "OptionButton", "TextureButton"}) {
        t->set_stylebox(type, "normal", button_face(wood, gold, 3.0));
        t->set_stylebox(type, "hover", button_face(wood_light, gold_light, 4.0));
        auto pressed = button_face(wood_dark, gold, 0.0);
        // 7 above and 5 below add up to the same 12 as the 6 and 6 of the other faces, so the
        // button keeps its height while the caption moves. Change one margin and the other must
        // follow, or pressing would resize the button.
        pressed->set_content_margin(Side::Top, 7.0);  // the caption sinks a pixel when pressed
        pressed->set_content_margin(Side::Bottom, 5.0);
        t->set_stylebox(type, "pressed", pressed);
        t->set_stylebox(type, "disabled", button_face(hex(0x4a4038, 0.7), hex(0x7a6a55, 0.6), 0.0));
        t->set_stylebox(type, "focus", focus);
        t->set_color(type, "font_color", parchment);
        t->set_color(type, "font_hover_color", hex(0xfff6e4));
        t->set_color(type, "font_pressed_color", gold_light);
        t->set_color(type, "font_focus_color", hex(0xfff6e4));
        t->set_color(type, "font_disabled_color", text_disabled);
        t->set_color(type, "font_outline_color", hex(0x1a100a));
        // With size 0 the outline colour set above stays unseen until a control raises its own
        // outline size, as the battle buttons do with 6.
        t->set_constant(type, "outline_size", 0);
        t->set_constant(type, "h_separation", 8);
    }
    // Has to run after the loop above, because it overwrites entries written there: the wooden
    // faces go and the pressed caption turns back to parchment. The focus ring, the hover caption
    // colour and the disabled caption colour are kept from the common look.
    for (const char* type : {"CheckBox", "CheckButton"}) {
        auto bare = std::make_shared<StyleBoxEmpty>();
        bare->set_content_margin_all(4.0);
        // The same empty box stands for three states, so a ticked box shows its state through the
        // mark or switch colours and not through its background.
        for (const char* state : {"normal", "pressed", "disabled"}) t->set_stylebox(type, state, bare);
        auto hover = make_flat_box(hex(0xffffff, 0.06), 4.0, 4.0, 4.0);
        t->set_stylebox(type, "hover", hover);
        t->set_constant(type, "check_size", 20);
        t->set_color(type, "font_pressed_color", parchment);
        t->set_color(type, "check_color", gold_light);
        t->set_color(type, "box_color", leather_dark);
        t->set_color(type, "box_border_color", gold);
        t->set_color(type, "switch_on_color", hex(0x8a6a2a));
        t->set_color(type, "switch_off_color", hex(0x3a2c22));
    }
    t->set_constant("OptionButton", "arrow_size", 12);
    t->set_color("OptionButton", "arrow_color", gold_light);

    t->set_color("Label", "font_color", parchment);
    t->set_color("Label", "font_outline_color", hex(0x1a100a));
    // Fully transparent, so a label casts no shadow unless it sets a shadow colour of its own.
    t->set_color("Label", "font_shadow_color", Color{0, 0, 0, 0});
    t->set_constant("Label", "outline_size", 0);
    t->set_constant("Label", "line_spacing", 3);
    t->set_color("RichText", "default_color", parchment);
    t->set_color("RichText", "link_color", gold_light);
    t->set_constant("RichText", "line_separation", 0);
    t->set_stylebox("RichText", "normal", std::make_shared<StyleBoxEmpty>());

    auto panel = make_trimmed_box(hex(0x33241a), hex(0xb98b50), 2.0, 8.0, 0.0, 0.0);
    panel->gradient_bottom = leather_dark;
    panel->shadow_color = Color{0, 0, 0, 0.5};
    panel->shadow_size = 8.0;
    panel->shadow_offset = {0, 3};
    t->set_stylebox("Panel", "panel", panel);
    // The same look as the plain panel above, but a box of its own, because this one insets its
    // content by 16 and 14 where the other has no inset. A change to the colours or the shadow has
    // to be made in both.
    auto panel_box = make_trimmed_box(hex(0x33241a), hex(0xb98b50), 2.0, 8.0, 16.0, 14.0);
    panel_box->gradient_bottom = leather_dark;
    panel_box->shadow_color = Color{0, 0, 0, 0.5};
    panel_box->shadow_size = 8.0;
    panel_box->shadow_offset = {0, 3};
    t->set_stylebox("PanelContainer", "panel", panel_box);
    t->set_stylebox("PopupPanel", "panel", make_trimmed_box(leather_dark, gold, 2.0, 6.0, 10.0, 8.0));
    // The shadow grows with how far a surface should stand out: 3 for a resting button, 8 for a
    // panel, 14 for a dialog.
    auto dialog = make_trimmed_box(hex(0x3a291d), gold, 3.0, 10.0, 28.0, 24.0);
    dialog->gradient_bottom = leather;
    dialog->shadow_color = Color{0, 0, 0, 0.6};
    dialog->shadow_size = 14.0;
    dialog->shadow_offset = {0, 4};
    t->set_stylebox("DialogPanel", "panel", dialog);
    // Headings: a display serif in gold.
    for (const char* type : {"DialogTitle", "HeadingLabel"}) {
        t->set_font(type, "font", "EB Garamond");
        t->set_color(type, "font_color", gold_light);
        t->set_color(type, "font_outline_color", hex(0x1a100a));
        t->set_constant(type, "outline_size", 2);
    }
    // The two heading types share font, colour and outline from the loop and differ in size alone.
    t->set_font_size("HeadingLabel", "font_size", 40);
    t->set_font_size("DialogTitle", "font_size", 30);
    t->set_color("ConfirmationDialog", "dim_color", Color{0.04, 0.02, 0.01, 0.6});

    t->set_stylebox("PopupMenu", "panel", make_trimmed_box(leather_dark, gold, 2.0, 6.0, 8.0, 6.0));
    t->set_stylebox("PopupMenu", "hover", make_flat_box(hex(0x6b4a2e, 0.9), 4.0));
    t->set_color("PopupMenu", "font_color", parchment);
    t->set_color("PopupMenu", "font_hover_color", hex(0xfff6e4));
    t->set_color("PopupMenu", "font_disabled_color", text_disabled);
    t->set_color("PopupMenu", "mark_color", gold_light);
    t->set_color("PopupMenu", "separator_color", hex(0xb98b50, 0.6));
    t->set_constant("PopupMenu", "v_separation", 8);
    t->set_constant("PopupMenu", "separator_height", 9);
    t->set_constant("PopupMenu", "mark_width", 22);

    t->set_stylebox("TooltipPanel", "panel", make_trimmed_box(hex(0x140d08, 0.96), hex(0xb98b50), 1.0, 4.0, 8.0, 5.0));
    t->set_color("TooltipLabel", "font_color", parchment);
    t->set_font_size("TooltipLabel", "font_size", 15);

    auto edit = make_trimmed_box(leather_dark, hex(0x8a6a44), 1.0, 4.0, 8.0, 4.0);
    t->set_stylebox("LineEdit", "normal", edit);
    // Border, corner and margins repeat those of the editable face, so the text does not shift
    // when a field becomes read-only.
    t->set_stylebox("LineEdit", "read_only", make_trimmed_box(hex(0x241a13), hex(0x5a4a38), 1.0, 4.0, 8.0, 4.0));
    t->set_stylebox("LineEdit", "focus", focus);
    t->set_color("LineEdit", "font_color", parchment);
    t->set_color("LineEdit", "font_placeholder_color", hex(0xc9b89c, 0.55));
    t->set_color("LineEdit", "selection_color", hex(0xd4b47a, 0.4));
    t->set_color("LineEdit", "caret_color", gold_light);
    t->set_color("SpinBox", "arrow_color", gold_light);

    auto trough = make_trimmed_box(leather_dark, hex(0x5a4630), 1.0, 4.0, 0.0, 0.0);
    t->set_stylebox("ProgressBar", "background", trough);
    auto fill = make_flat_box(gold_light, 4.0, 0.0, 0.0);
    fill->gradient_bottom = hex(0xa8844e);
    fill->highlight_color = Color{1, 1, 0.9, 0.45};
    t->set_stylebox("ProgressBar", "fill", fill);
    t->set_color("ProgressBar", "font_color", parchment);
    t->set_color("ProgressBar", "fill_color", gold);
    t->set_color("ProgressBar", "dial_color", leather_dark);
    t->set_color("ProgressBar", "font_outline_color", ink);
    t->set_stylebox("HSlider", "slider", make_trimmed_box(leather_dark, hex(0x5a4630), 1.0, 3.0, 0.0, 3.0));
    auto grab_area = make_flat_box(gold, 3.0, 0.0, 3.0);
    grab_area->gradient_bottom = hex(0x8a6a3a);
    t->set_stylebox("HSlider", "grabber_area", grab_area);
    // Without the gradient of the normal filled part, the gold stays bright down to the lower
    // edge, which is what marks the highlight. Corner and margins are the same in both, so the
    // filled part keeps its shape.
    t->set_stylebox("HSlider", "grabber_area_highlight", make_flat_box(gold, 3.0, 0.0, 3.0));
    t->set_stylebox("HSlider", "focus", focus);
    t->set_color("HSlider", "grabber_color", gold_light);
    t->set_color("HSlider", "grabber_rim_color", ink);
    t->set_color("HSlider", "tick_color", hex(0xb98b50, 0.7));
    t->set_constant("HSlider", "grabber_size", 16);

    t->set_stylebox("ScrollContainer", "panel", std::make_shared<StyleBoxEmpty>());
    t->set_constant("ScrollContainer", "scroll_bar_width", 8);
    t->set_color("ScrollContainer", "scroll_bar_color", hex(0xb98b50, 0.7));
    t->set_color("ScrollContainer", "scroll_track_color", hex(0x000000, 0.3));
    // These gaps are defaults for containers that set none. An override on the control wins, as in
    // the keyboard guide, whose column asks for 14.
    t->set_constant("HBoxContainer", "separation", 4);
    t->set_constant("VBoxContainer", "separation", 4);
    t->set_constant("GridContainer", "h_separation", 4);
    t->set_constant("GridContainer", "v_separation", 4);
    t->set_constant("FlowContainer", "h_separation", 4);
    t->set_constant("FlowContainer", "v_separation", 4);
    t->set_constant("HSeparator", "separation", 4);
    t->set_constant("VSeparator", "separation", 4);
    t->set_color("HSeparator", "separator", hex(0xb98b50, 0.8));
    t->set_color("VSeparator", "separator", hex(0xb98b50, 0.8));

    // A tab has no bottom border and square lower corners, so it runs into the page beneath it.
    // The radius of 0 passed to the box maker is replaced two lines later by the per-corner
    // values.
    const auto tab = [&](Color bg, Color rim) {
        auto b = make_trimmed_box(bg, rim, 2.0, 0.0, 14.0, 6.0);
        b->border_width[static_cast<int>(Side::Bottom)] = 0.0;
        b->corner_radius = {6, 6, 0, 0};
        return b;
    };
    t->set_stylebox("TabBar", "tab_selected", tab(leather, gold));
    t->set_stylebox("TabBar", "tab_unselected", tab(hex(0x3d2b1e), hex(0x7a5c3a)));
    t->set_stylebox("TabBar", "tab_hovered", tab(hex(0x4f3926), gold));
    t->set_stylebox("TabBar", "tab_disabled", tab(hex(0x3a332d, 0.7), hex(0x5a4a38, 0.6)));
    t->set_stylebox("TabBar", "tab_focus", focus);
    t->set_color("TabBar", "font_selected_color", gold_light);
    t->set_color("TabBar", "font_unselected_color", hex(0xc9b89c));
    t->set_color("TabBar", "font_hovered_color", parchment);
    t->set_color("TabBar", "font_disabled_color", text_disabled);
    t->set_constant("TabBar", "h_separation", 2);
    // Uses the leather and gold of the selected tab, which makes that tab and its page read as one
    // surface.
    t->set_stylebox("TabContainer", "panel", make_trimmed_box(leather, gold, 2.0, 0.0, 12.0, 12.0));
    return t;
}

const std::shared_ptr<const engine::Theme>& default_theme() {
    // Built on the first call and kept for the life of the program; the language makes this first
    // build happen once even if threads race for it. The theme is const because every user shares
    // it, so a screen that wants changes needs its own from make_default_theme().
    static const std::shared_ptr<const engine::Theme> theme = make_default_theme();
    return theme;
}

}  // namespace game
