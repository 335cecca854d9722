/*
 * Builds the theme that serves when no other applies, and hands out one shared copy of it. The
 * builder names a small palette, then fills in colours, constants, font sizes and style boxes per
 * control type; the finished theme is held through a pointer to const. Entries are keyed by exact
 * type and item name, and a later set replaces an earlier one, so the order of the blocks matters
 * where they touch the same type.
 */
#include "engine/ui/theme.h"

namespace engine {

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1, with alpha given apart: 0x9ac0ff has bytes 154, 192
// and 255, so it becomes about 0.60, 0.75 and 1.0. Bits above the lowest 24 are ignored.
Color hex(unsigned rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}

// The built-in look: plain grey boxes and light text, with the spacing every control
// needs to be usable. A game installs its own theme on the Gui.
std::shared_ptr<const Theme> make_fallback() {
    auto t = std::make_shared<Theme>();
    const Color text = hex(0xe6e6e6);
    const Color text_bright = hex(0xffffff);
    const Color text_disabled = hex(0x9a9a9a, 0.6);
    const Color accent = hex(0xc8c8c8);
    const Color rim = hex(0x8a8a8a);
    const Color base = hex(0x2e2e2e);
    const Color base_dark = hex(0x202020);
    const Color outline = hex(0x101010);

    // One focus box is shared by the button types, LineEdit, HSlider and TabBar, so a change to it
    // shows on all of them. It has no centre, just a border, which leaves the control's own box in
    // view.
    auto focus = std::make_shared<StyleBoxFlat>();
    focus->draw_center = false;
    focus->set_border_width_all(2.0);
    focus->border_color = text_bright;
    focus->set_corner_radius_all(6.0);
    focus->expand_margin = {3, 3, 3, 3};

    // Theme lookups match the type name exactly and know no base type, so an entry set for
    // "Button" does nothing for "OptionButton". Every type here therefore gets its own full set.
    for (const char* type : {"Button", "CheckBox", "CheckButton", "OptionButton", "TextureButton"}) {
        t->set_stylebox(type, "normal", make_trimmed_box(hex(0x4a4a4a), rim, 2.0, 5.0, 14.0, 6.0));
        t->set_stylebox(type, "hover", make_trimmed_box(hex(0x5a5a5a), accent, 2.0, 5.0, 14.0, 6.0));
        auto pressed = make_trimmed_box(hex(0x383838), rim, 2.0, 5.0, 14.0, 6.0);
        // The vertical margins go from 6 and 6 to 7 and 5. Their sum stays 12, so the button keeps
        // its height while the caption moves.
        pressed->set_content_margin(Side::Top, 7.0);  // the caption sinks a pixel when pressed
        pressed->set_content_margin(Side::Bottom, 5.0);
        t->set_stylebox(type, "pressed", pressed);
        t->set_stylebox(type, "disabled",
                        make_trimmed_box(hex(0x3a3a3a, 0.7), hex(0x6a6a6a, 0.6), 2.0, 5.0, 14.0, 6.0));
        t->set_stylebox(type, "focus", focus);
        t->set_color(type, "font_color", text);
        t->set_color(type, "font_hover_color", text_bright);
        t->set_color(type, "font_pressed_color", accent);
        t->set_color(type, "font_focus_color", text_bright);
        t->set_color(type, "font_disabled_color", text_disabled);
        t->set_color(type, "font_outline_color", outline);
        t->set_constant(type, "outline_size", 0);
        t->set_constant(type, "h_separation", 8);
    }
    // Must come after the loop above, whose entries for these two types it partly replaces: the
    // normal, hover, pressed and disabled boxes and the pressed font colour. The focus box, the
    // other font colours and the constants set there stay in force.
    for (const char* type : {"CheckBox", "CheckButton"}) {
        auto bare = std::make_shared<StyleBoxEmpty>();
        bare->set_content_margin_all(4.0);
        // The three states share a single empty box, so moving between them changes neither look
        // nor margins.
        for (const char* state : {"normal", "pressed", "disabled"}) t->set_stylebox(type, state, bare);
        // White at 6% opacity lightens whatever lies behind instead of covering it: blended over a
        // channel value of 46 it gives about 59.
        t->set_stylebox(type, "hover", make_flat_box(hex(0xffffff, 0.06), 4.0, 4.0, 4.0));
        t->set_constant(type, "check_size", 20);
        t->set_color(type, "font_pressed_color", text);
        t->set_color(type, "check_color", text_bright);
        t->set_color(type, "box_color", base_dark);
        t->set_color(type, "box_border_color", rim);
        t->set_color(type, "switch_on_color", hex(0x6a8a6a));
        t->set_color(type, "switch_off_color", hex(0x444444));
    }
    t->set_constant("OptionButton", "arrow_size", 12);
    t->set_color("OptionButton", "arrow_color", accent);

    t->set_color("Label", "font_color", text);
    t->set_color("Label", "font_outline_color", outline);
    // Alpha 0 makes the shadow invisible, yet the entry exists, so a lookup finds a colour rather
    // than nullopt.
    t->set_color("Label", "font_shadow_color", Color{0, 0, 0, 0});
    t->set_constant("Label", "outline_size", 0);
    t->set_constant("Label", "line_spacing", 3);
    t->set_color("RichText", "default_color", text);
    t->set_color("RichText", "link_color", hex(0x9ac0ff));
    t->set_constant("RichText", "line_separation", 0);
    // An empty box is not the same as no entry: for a missing one stylebox() returns null, while
    // here the caller gets a real box that draws nothing.
    t->set_stylebox("RichText", "normal", std::make_shared<StyleBoxEmpty>());

    t->set_stylebox("Panel", "panel", make_trimmed_box(base, rim, 2.0, 8.0, 0.0, 0.0));
    // Same colours, border and corners as Panel's box; the last two figures differ, giving the
    // content room inside the rim where Panel leaves none.
    t->set_stylebox("PanelContainer", "panel", make_trimmed_box(base, rim, 2.0, 8.0, 16.0, 14.0));
    t->set_stylebox("PopupPanel", "panel", make_trimmed_box(base_dark, rim, 2.0, 6.0, 10.0, 8.0));
    t->set_stylebox("DialogPanel", "panel", make_trimmed_box(base, rim, 3.0, 10.0, 28.0, 24.0));
    for (const char* type : {"DialogTitle", "HeadingLabel"}) {
        t->set_color(type, "font_color", text_bright);
        t->set_color(type, "font_outline_color", outline);
        t->set_constant(type, "outline_size", 2);
    }
    // The types given a font size in this theme are the exceptions; for the others the theme's
    // default of 16 stands.
    t->set_font_size("HeadingLabel", "font_size", 40);
    t->set_font_size("DialogTitle", "font_size", 30);
    // Black at 0.6 lets 40% of the colours behind the dialog through.
    t->set_color("ConfirmationDialog", "dim_color", Color{0, 0, 0, 0.6});

    t->set_stylebox("PopupMenu", "panel", make_trimmed_box(base_dark, rim, 2.0, 6.0, 8.0, 6.0));
    t->set_stylebox("PopupMenu", "hover", make_flat_box(hex(0x4a4a4a, 0.9), 4.0));
    t->set_color("PopupMenu", "font_color", text);
    t->set_color("PopupMenu", "font_hover_color", text_bright);
    t->set_color("PopupMenu", "font_disabled_color", text_disabled);
    t->set_color("PopupMenu", "mark_color", text_bright);
    t->set_color("PopupMenu", "separator_color", hex(0x8a8a8a, 0.6));
    t->set_constant("PopupMenu", "v_separation", 8);
    t->set_constant("PopupMenu", "separator_height", 9);
    t->set_constant("PopupMenu", "mark_width", 22);

    t->set_stylebox("TooltipPanel", "panel", make_trimmed_box(hex(0x141414, 0.96), rim, 1.0, 4.0, 8.0, 5.0));
    t->set_color("TooltipLabel", "font_color", text);
    t->set_font_size("TooltipLabel", "font_size", 15);

    t->set_stylebox("LineEdit", "normal", make_trimmed_box(base_dark, rim, 1.0, 4.0, 8.0, 4.0));
    // The figures after the two colours match the normal box, so turning a field read-only
    // recolours it without moving its text or changing its size.
    t->set_stylebox("LineEdit", "read_only", make_trimmed_box(hex(0x262626), hex(0x555555), 1.0, 4.0, 8.0, 4.0));
    t->set_stylebox("LineEdit", "focus", focus);
    t->set_color("LineEdit", "font_color", text);
    t->set_color("LineEdit", "font_placeholder_color", hex(0xbbbbbb, 0.55));
    t->set_color("LineEdit", "selection_color", hex(0x9ac0ff, 0.4));
    t->set_color("LineEdit", "caret_color", text_bright);
    t->set_color("SpinBox", "arrow_color", accent);

    t->set_stylebox("ProgressBar", "background", make_trimmed_box(base_dark, hex(0x555555), 1.0, 4.0, 0.0, 0.0));
    t->set_stylebox("ProgressBar", "fill", make_flat_box(accent, 4.0, 0.0, 0.0));
    t->set_color("ProgressBar", "font_color", text);
    // The fill colour is stored twice, in the "fill" box and as a plain colour. Neither follows
    // the other, so a new fill colour has to be set in both places.
    t->set_color("ProgressBar", "fill_color", accent);
    t->set_color("ProgressBar", "dial_color", base_dark);
    t->set_color("ProgressBar", "font_outline_color", outline);
    // The track and the two grabber areas end in the same 3, 0 and 3, which keeps their shapes
    // matched; the highlight differs from the plain area in colour alone.
    t->set_stylebox("HSlider", "slider", make_trimmed_box(base_dark, hex(0x555555), 1.0, 3.0, 0.0, 3.0));
    t->set_stylebox("HSlider", "grabber_area", make_flat_box(accent, 3.0, 0.0, 3.0));
    t->set_stylebox("HSlider", "grabber_area_highlight", make_flat_box(text_bright, 3.0, 0.0, 3.0));
    t->set_stylebox("HSlider", "focus", focus);
    t->set_color("HSlider", "grabber_color", text_bright);
    t->set_color("HSlider", "grabber_rim_color", outline);
    t->set_color("HSlider", "tick_color", hex(0x8a8a8a, 0.7));
    t->set_constant("HSlider", "grabber_size", 16);

    t->set_stylebox("ScrollContainer", "panel", std::make_shared<StyleBoxEmpty>());
    t->set_constant("ScrollContainer", "scroll_bar_width", 8);
    t->set_color("ScrollContainer", "scroll_bar_color", hex(0x8a8a8a, 0.7));
    t->set_color("ScrollContainer", "scroll_track_color", hex(0x000000, 0.3));
    for (const char* type : {"HBoxContainer", "VBoxContainer", "HSeparator", "VSeparator"})
        t->set_constant(type, "separation", 4);
    for (const char* type : {"GridContainer", "FlowContainer"}) {
        t->set_constant(type, "h_separation", 4);
        t->set_constant(type, "v_separation", 4);
    }
    t->set_color("HSeparator", "separator", hex(0x8a8a8a, 0.8));
    t->set_color("VSeparator", "separator", hex(0x8a8a8a, 0.8));

    // The trimmed box comes with one border width and one corner radius for the whole box, so the
    // tab shape is made by editing the box afterwards, before it is stored as const. Dropping the
    // bottom border leaves no line between a tab and what lies below it.
    const auto tab = [&](Color bg, Color tab_rim) {
        auto b = make_trimmed_box(bg, tab_rim, 2.0, 0.0, 14.0, 6.0);
        b->border_width[static_cast<int>(Side::Bottom)] = 0.0;
        b->corner_radius = {6, 6, 0, 0};
        return b;
    };
    // Uses the same background as the TabContainer panel, so the selected tab and its page read as
    // one surface; a change to either colour should be made to both.
    t->set_stylebox("TabBar", "tab_selected", tab(base, accent));
    t->set_stylebox("TabBar", "tab_unselected", tab(hex(0x383838), rim));
    t->set_stylebox("TabBar", "tab_hovered", tab(hex(0x444444), accent));
    t->set_stylebox("TabBar", "tab_disabled", tab(hex(0x333333, 0.7), hex(0x555555, 0.6)));
    t->set_stylebox("TabBar", "tab_focus", focus);
    t->set_color("TabBar", "font_selected_color", text_bright);
    t->set_color("TabBar", "font_unselected_color", hex(0xbbbbbb));
    t->set_color("TabBar", "font_hovered_color", text);
    t->set_color("TabBar", "font_disabled_color", text_disabled);
    t->set_constant("TabBar", "h_separation", 2);
    t->set_stylebox("TabContainer", "panel", make_trimmed_box(base, rim, 2.0, 0.0, 12.0, 12.0));
    return t;
}

}  // namespace

const std::shared_ptr<const Theme>& Theme::fallback() {
    // Built on the first call and once only, even if several threads arrive together, since C++
    // guards the initialisation of a local static. Later calls return the same pointer.
    static const std::shared_ptr<const Theme> theme = make_fallback();
    return theme;
}

}  // namespace engine
