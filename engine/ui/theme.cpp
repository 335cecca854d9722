#include "engine/ui/theme.h"

namespace engine {

namespace {

std::shared_ptr<StyleBoxFlat> flat(Color bg, double radius = 4.0, double margin_h = 8.0, double margin_v = 4.0) {
    auto b = std::make_shared<StyleBoxFlat>();
    b->bg_color = bg;
    b->set_corner_radius_all(radius);
    b->set_content_margin(Side::Left, margin_h);
    b->set_content_margin(Side::Right, margin_h);
    b->set_content_margin(Side::Top, margin_v);
    b->set_content_margin(Side::Bottom, margin_v);
    return b;
}

std::shared_ptr<const Theme> make_fallback() {
    auto t = std::make_shared<Theme>();
    const Color text{0.88, 0.88, 0.88, 1.0};
    const Color text_hover{1.0, 1.0, 1.0, 1.0};
    const Color text_pressed{0.75, 0.85, 1.0, 1.0};
    const Color text_disabled{0.55, 0.55, 0.55, 0.6};
    const Color face{0.21, 0.24, 0.29, 1.0};

    auto focus = std::make_shared<StyleBoxFlat>();
    focus->draw_center = false;
    focus->set_border_width_all(2.0);
    focus->border_color = Color{0.45, 0.65, 1.0, 1.0};
    focus->set_corner_radius_all(4.0);

    for (const char* type : {"Button", "CheckBox", "CheckButton", "OptionButton", "TextureButton"}) {
        t->set_stylebox(type, "normal", flat(face));
        t->set_stylebox(type, "hover", flat(Color{0.27, 0.31, 0.37, 1.0}));
        t->set_stylebox(type, "pressed", flat(Color{0.13, 0.15, 0.19, 1.0}));
        t->set_stylebox(type, "disabled", flat(Color{0.19, 0.2, 0.22, 0.6}));
        t->set_stylebox(type, "focus", focus);
        t->set_color(type, "font_color", text);
        t->set_color(type, "font_hover_color", text_hover);
        t->set_color(type, "font_pressed_color", text_pressed);
        t->set_color(type, "font_focus_color", text_hover);
        t->set_color(type, "font_disabled_color", text_disabled);
        t->set_constant(type, "h_separation", 4);
    }
    for (const char* type : {"CheckBox", "CheckButton"}) {
        t->set_stylebox(type, "normal", std::make_shared<StyleBoxEmpty>());
        t->set_constant(type, "check_size", 20);
    }
    t->set_color("Label", "font_color", text);
    t->set_color("Label", "font_outline_color", Color{0, 0, 0, 1});
    t->set_color("Label", "font_shadow_color", Color{0, 0, 0, 0});
    t->set_constant("Label", "outline_size", 0);
    t->set_constant("Label", "line_spacing", 3);
    t->set_color("RichText", "default_color", text);
    t->set_constant("RichText", "line_separation", 0);
    t->set_stylebox("RichText", "normal", std::make_shared<StyleBoxEmpty>());
    t->set_stylebox("Panel", "panel", flat(Color{0.12, 0.13, 0.16, 1.0}, 6.0, 0.0, 0.0));
    t->set_stylebox("PanelContainer", "panel", flat(Color{0.12, 0.13, 0.16, 1.0}, 6.0, 8.0, 8.0));
    t->set_stylebox("PopupPanel", "panel", flat(Color{0.1, 0.11, 0.14, 1.0}, 6.0, 8.0, 8.0));
    t->set_stylebox("TooltipPanel", "panel", flat(Color{0.05, 0.05, 0.07, 0.95}, 3.0, 6.0, 4.0));
    t->set_color("TooltipLabel", "font_color", text);
    auto edit = flat(Color{0.08, 0.09, 0.11, 1.0});
    edit->set_border_width_all(1.0);
    edit->border_color = Color{0.35, 0.38, 0.44, 1.0};
    t->set_stylebox("LineEdit", "normal", edit);
    t->set_stylebox("LineEdit", "focus", focus);
    t->set_color("LineEdit", "font_color", text);
    t->set_color("LineEdit", "font_placeholder_color", Color{0.6, 0.6, 0.6, 0.6});
    t->set_color("LineEdit", "selection_color", Color{0.3, 0.45, 0.8, 0.6});
    t->set_color("LineEdit", "caret_color", text_hover);
    t->set_stylebox("ProgressBar", "background", flat(Color{0.08, 0.09, 0.11, 1.0}, 3.0, 0.0, 0.0));
    t->set_stylebox("ProgressBar", "fill", flat(Color{0.3, 0.55, 0.9, 1.0}, 3.0, 0.0, 0.0));
    t->set_stylebox("HSlider", "slider", flat(Color{0.08, 0.09, 0.11, 1.0}, 2.0, 0.0, 2.0));
    t->set_stylebox("HSlider", "grabber_area", flat(Color{0.3, 0.55, 0.9, 1.0}, 2.0, 0.0, 2.0));
    t->set_stylebox("HSlider", "focus", focus);
    t->set_constant("HSlider", "grabber_size", 16);
    t->set_stylebox("ScrollContainer", "panel", std::make_shared<StyleBoxEmpty>());
    t->set_constant("ScrollContainer", "scroll_bar_width", 8);
    t->set_constant("HBoxContainer", "separation", 4);
    t->set_constant("VBoxContainer", "separation", 4);
    t->set_constant("GridContainer", "h_separation", 4);
    t->set_constant("GridContainer", "v_separation", 4);
    t->set_constant("FlowContainer", "h_separation", 4);
    t->set_constant("FlowContainer", "v_separation", 4);
    t->set_constant("HSeparator", "separation", 4);
    t->set_constant("VSeparator", "separation", 4);
    t->set_color("HSeparator", "color", Color{0.4, 0.4, 0.45, 1.0});
    t->set_color("VSeparator", "color", Color{0.4, 0.4, 0.45, 1.0});
    t->set_stylebox("TabBar", "tab_selected", flat(face));
    t->set_stylebox("TabBar", "tab_unselected", flat(Color{0.15, 0.17, 0.2, 1.0}));
    t->set_stylebox("TabBar", "tab_hovered", flat(Color{0.27, 0.31, 0.37, 1.0}));
    t->set_stylebox("TabBar", "tab_disabled", flat(Color{0.19, 0.2, 0.22, 0.6}));
    t->set_color("TabBar", "font_selected_color", text_hover);
    t->set_color("TabBar", "font_unselected_color", text);
    t->set_color("TabBar", "font_disabled_color", text_disabled);
    return t;
}

}  // namespace

const std::shared_ptr<const Theme>& Theme::fallback() {
    static const std::shared_ptr<const Theme> theme = make_fallback();
    return theme;
}

}  // namespace engine
