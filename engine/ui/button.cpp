/*
 * Implements buttons from input to pixels. gui_input() turns pointer and key events into a held
 * state, and activate() turns a finished press or a shortcut into toggling and signals.
 * draw_mode() condenses disabled, held, hovered and toggled into one state, from which style
 * boxes, colours and textures are chosen. Button measures and draws indicator, icon and caption in
 * that order, and its minimum_size(), text_area() and draw() must agree on the same layout.
 * Buttons and their group point at each other without ownership, so each side unlinks itself when
 * destroyed.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/ui/gui.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

BaseButton::BaseButton(std::string name) : Control(std::move(name)) { set_focus_mode(FocusMode::All); }

// Leaves the group, so its list does not keep a pointer to a destroyed button.
BaseButton::~BaseButton() { set_button_group(nullptr); }

void BaseButton::set_disabled(bool d) {
    if (d == disabled_) return;
    disabled_ = d;
    // A press in progress is dropped without button_up or activation. If the button is enabled
    // again before the release arrives, gui_input() finds nothing held and does not activate.
    if (d) {
        held_ = false;
        release_focus();
    }
    queue_redraw();
}

bool BaseButton::can_take_focus(bool by_keyboard) const { return !disabled_ && Control::can_take_focus(by_keyboard); }

void BaseButton::set_button_group(ButtonGroup* g) {
    // Leaving the old group first keeps a button from being listed twice when it is given the same
    // group again.
    if (group_) std::erase(group_->buttons_, this);
    group_ = g;
    if (g) {
        g->buttons_.push_back(this);
        // Joining a group makes the button a toggle, and leaving it does not undo that.
        toggle_mode_ = true;
    }
}

void BaseButton::set_pressed(bool p, bool emit_signal) {
    // Plain buttons have no toggled state to set, and an unchanged state emits nothing.
    if (!toggle_mode_ || p == pressed_) return;
    // Stored before the others are released, so their toggled(false) handlers already see this
    // button pressed. Those signals come before this button's own toggled(true). The nested calls
    // pass false, so they never walk the group again.
    pressed_ = p;
    if (p && group_) {
        for (BaseButton* other : group_->buttons_)
            if (other != this && other->pressed_) other->set_pressed(false, emit_signal);
    }
    queue_redraw();
    if (emit_signal) toggled.emit(p);
}

DrawMode BaseButton::draw_mode() const {
    if (disabled_) return DrawMode::Disabled;
    // While held, the toggled state is not shown. A pointer hold looks down only over the button,
    // so dragging off a toggled button draws it Normal, while a key hold looks down wherever the
    // pointer is.
    const bool down = held_ ? (held_by_key_ || is_hovered()) : pressed_;
    // HoverPressed is for a toggled button that is hovered but not held.
    if (down) return is_hovered() && !held_ ? DrawMode::HoverPressed : DrawMode::Pressed;
    return is_hovered() ? DrawMode::Hover : DrawMode::Normal;
}

void BaseButton::activate() {
    if (toggle_mode_) {
        // In a group the pressed button stays pressed unless unpressing is allowed.
        if (group_ && pressed_ && !group_->allow_unpress_) {
            // Pressing the chosen button of a group again still emits pressed, but not toggled.
            pressed.emit();
            return;
        }
        set_pressed(!pressed_);
        // The order is toggled, then the group's button_pressed, then pressed. Calling
        // set_pressed() directly reaches only the first.
        if (group_ && pressed_) group_->button_pressed.emit(*this);
    }
    pressed.emit();
}

bool BaseButton::gui_input(const GuiEvent& ev) {
    if (disabled_) return ev.kind == GuiEventKind::MouseButton;  // a disabled button still covers what is behind it
    if (ev.kind == GuiEventKind::MouseButton && ev.button == GuiMouseButton::Left) {
        if (ev.pressed) {
            // The state is set before button_down is emitted, so handlers see the button as held.
            held_ = true;
            held_by_key_ = false;
            queue_redraw();
            button_down.emit();
            if (action_mode_ == ActionMode::ButtonPress) activate();
            return true;
        }
        // The hold may have been dropped since the press, for example by disabling the button; the
        // release is still consumed.
        if (!held_) return true;
        held_ = false;
        queue_redraw();
        // Emitted wherever the pointer is released, and before any activation. The test below uses
        // a rectangle starting at zero, so the event position must be in the button's own
        // coordinates.
        button_up.emit();
        // Releasing outside the button cancels the press.
        if (action_mode_ == ActionMode::ButtonRelease && Rect2{{}, size()}.has_point(ev.position)) activate();
        return true;
    }
    if (ev.kind == GuiEventKind::Key && (ev.key == SDLK_RETURN || ev.key == SDLK_KP_ENTER || ev.key == SDLK_SPACE)) {
        // Key repeats match neither branch: they are consumed and change nothing.
        if (ev.pressed && !ev.echo) {
            held_ = true;
            held_by_key_ = true;
            queue_redraw();
            button_down.emit();
            if (action_mode_ == ActionMode::ButtonPress) activate();
        } else if (!ev.pressed && held_) {
            // A key release has no position to check, so it completes the press whenever the hold
            // is still on.
            held_ = false;
            held_by_key_ = false;
            queue_redraw();
            button_up.emit();
            if (action_mode_ == ActionMode::ButtonRelease) activate();
        }
        return true;
    }
    return false;
}

bool BaseButton::shortcut_input(const GuiEvent& ev) {
    if (shortcut_ == SDLK_UNKNOWN || disabled_ || !is_visible_in_tree()) return false;
    // Ctrl must match exactly, so a shortcut set without it does not answer to the same key with
    // Ctrl held.
    if (ev.kind != GuiEventKind::Key || !ev.pressed || ev.echo || ev.key != shortcut_ || ev.ctrl != shortcut_ctrl_)
        return false;
    // A shortcut acts on key down whatever the action mode, without a held state, button_down or
    // button_up.
    activate();
    return true;
}

void BaseButton::on_focus_changed(bool focused) {
    // A key hold ends with the focus, without button_up or activation. A pointer hold carries on.
    if (!focused && held_by_key_) held_ = held_by_key_ = false;
    queue_redraw();
}

ButtonGroup::~ButtonGroup() {
    // Clears the back pointers, so buttons that outlive the group do not reach into it from their
    // destructors.
    for (BaseButton* b : buttons_) b->group_ = nullptr;
}

BaseButton* ButtonGroup::pressed_button() const {
    for (BaseButton* b : buttons_)
        if (b->is_pressed()) return b;
    return nullptr;
}

// ---- Button ---------------------------------------------------------------------

Button::Button(std::string text, std::string name) : BaseButton(std::move(name)), text_(std::move(text)) {}

std::span<const std::string_view> Button::theme_types() const {
    static constexpr std::string_view TYPES[] = {"Button"};
    return TYPES;
}

void Button::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon(std::string texture) {
    if (texture == icon_) return;
    icon_ = std::move(texture);
    update_minimum_size();
    queue_redraw();
}

void Button::set_icon_separation(double px) {
    if (px == icon_separation_) return;
    icon_separation_ = px;
    update_minimum_size();
    queue_redraw();
}

double Button::icon_separation() const {
    // Zero is a real setting meaning no gap; only negative values fall back to the theme.
    return icon_separation_ >= 0.0 ? icon_separation_ : theme_constant("h_separation");
}

Vec2 Button::icon_box() const {
    // Only the width decides whether a set size counts. Without a set size or a texture the result
    // is empty, which callers read as no icon.
    if (icon_size_.x > 0) return icon_size_;
    if (const TexturePtr tex = ui_texture(*this, icon_)) return tex->size();
    return {};
}

Theme::StyleBoxPtr Button::current_stylebox() const {
    switch (draw_mode()) {
        case DrawMode::Disabled:
            return theme_stylebox("disabled");
        case DrawMode::Pressed:
            return theme_stylebox("pressed");
        case DrawMode::HoverPressed:
            // Themes without a "hover_pressed" box show the pressed one.
            return has_theme_stylebox("hover_pressed") ? theme_stylebox("hover_pressed") : theme_stylebox("pressed");
        case DrawMode::Hover:
            return theme_stylebox("hover");
        case DrawMode::Normal:
            break;
    }
    return theme_stylebox("normal");
}

Color Button::current_font_color() const {
    switch (draw_mode()) {
        case DrawMode::Disabled:
            return theme_color("font_disabled_color");
        case DrawMode::Pressed:
        case DrawMode::HoverPressed:
            return theme_color("font_pressed_color");
        case DrawMode::Hover:
            return theme_color("font_hover_color");
        case DrawMode::Normal:
            break;
    }
    // The focus colour shows only in the Normal state; hover and press colours win over it.
    return has_focus() ? theme_color("font_focus_color") : theme_color("font_color");
}

Vec2 Button::minimum_size() const {
    const TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    const std::string shown = shown_text();
    Vec2 content;
    // With Ellipsis the caption asks for no width but keeps its line height.
    if (!shown.empty()) content = {overrun_ == Overrun::Ellipsis ? 0.0 : m.text_width(shown, fs), m.line_height(fs)};
    const auto add = [&](Vec2 extra, double sep) {
        if (extra.x <= 0) return;
        // The gap is added only after something that has width: a 40 px caption with a 16 px icon
        // and a gap of 4 needs 60, the icon alone 16.
        content.x += extra.x + (content.x > 0 ? sep : 0.0);
        content.y = std::max(content.y, extra.y);
    };
    add(icon_box(), icon_separation());
    add(indicator_size(), theme_constant("h_separation"));
    // Every state's box must fit, so the button does not jump when hovered.
    Vec2 box;
    for (const char* s : {"normal", "hover", "pressed", "disabled"}) {
        const Vec2 b = theme_stylebox(s)->minimum_size();
        box = {std::max(box.x, b.x), std::max(box.y, b.y)};
    }
    return content + box;
}

Rect2 Button::text_area() const {
    const Rect2 inner = current_stylebox()->content_rect({{}, size()});
    const bool rtl = is_layout_rtl();
    Rect2 area = inner;
    const Vec2 ind = indicator_size();
    if (ind.x > 0) {
        const double sep = theme_constant("h_separation");
        area.size.x = std::max(0.0, area.size.x - ind.x - sep);
        // The two flags are equal when the indicator is on the left: at the start in
        // left-to-right, or at the end in right-to-left. Then the area must also move; otherwise
        // narrowing it is enough.
        if (rtl == indicator_at_end()) area.position.x += ind.x + sep;
    }
    const Vec2 icon = icon_box();
    if (icon.x > 0) {
        // Uses shown_text() because drawn_text() calls text_area() itself and would recurse
        // without end.
        const double gap = shown_text().empty() ? 0.0 : icon_separation();
        area.size.x = std::max(0.0, area.size.x - icon.x - gap);
        if (!rtl) area.position.x += icon.x + gap;
    }
    return area;
}

std::string Button::drawn_text() const {
    std::string shown = shown_text();
    if (overrun_ != Overrun::Ellipsis || shown.empty()) return shown;
    const int fs = theme_font_size("font_size");
    const double room = text_area().size.x;
    if (text_measure().text_width(shown, fs) <= room) return shown;
    return ellipsize(text_measure(), shown, fs, room);
}

void Button::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    // A flat button hides its box only in the Normal state, so hover, press and disabled remain
    // visible.
    if (!flat_ || draw_mode() != DrawMode::Normal) current_stylebox()->draw(canvas, whole);
    // The margins apply even when the box is not drawn, which keeps a flat button's content in
    // place.
    const Rect2 inner = current_stylebox()->content_rect(whole);
    const bool rtl = is_layout_rtl();
    // The indicator sits at the start of the line (lists: at its end); the caption takes what is left.
    const Vec2 ind = indicator_size();
    if (ind.x > 0) {
        // The opposite test to the one in text_area(): unequal flags put the indicator at the
        // right edge.
        const Rect2 ind_r{rtl != indicator_at_end() ? inner.end().x - ind.x : inner.position.x,
                          inner.position.y + std::floor((inner.size.y - ind.y) / 2), ind.x, ind.y};
        draw_indicator(canvas, ind_r);
    }
    const Rect2 area = text_area();
    const std::string shown = drawn_text();
    // The icon comes next, before the caption in reading order.
    const Vec2 icon = icon_box();
    if (icon.x > 0) {
        const double gap = shown.empty() ? 0.0 : icon_separation();
        // Works outward from the caption's area, undoing the shift made in text_area(). With
        // content starting at 8, a 16 px icon and a gap of 4, the area starts at 28 and the icon
        // lands back at 8.
        const Rect2 icon_r{rtl ? area.end().x + gap : area.position.x - icon.x - gap,
                           inner.position.y + std::floor((inner.size.y - icon.y) / 2), icon.x, icon.y};
        draw_icon(canvas, *this, icon_, icon_r);
    }
    if (!shown.empty()) {
        const int fs = theme_font_size("font_size");
        const FontPtr font = control_font(*this, fs);
        const double w = text_measure().text_width(shown, fs);
        const double h = text_measure().line_height(fs);
        // An alignment that was set wins over the default. Left and Right then swap in a
        // right-to-left layout, since Left means the start of the line.
        HAlign align = text_align_.value_or(text_centered() ? HAlign::Center : HAlign::Left);
        if (rtl && align == HAlign::Left)
            align = HAlign::Right;
        else if (rtl && align == HAlign::Right)
            align = HAlign::Left;
        double x = area.position.x;
        if (align == HAlign::Center)
            x += std::floor((area.size.x - w) / 2);
        else if (align == HAlign::Right)
            x = area.end().x - w;
        TextStyle style;
        style.color = current_font_color();
        style.outline_px = theme_constant("outline_size");
        style.outline_color = theme_color("font_outline_color");
        style.shadow_offset = {0, 1};
        // A disabled caption has a fully transparent shadow.
        style.shadow_color = Color{0, 0, 0, draw_mode() == DrawMode::Disabled ? 0.0 : 0.45};
        draw_text_line(canvas, font, shown, {x, area.position.y + std::floor((area.size.y - h) / 2)}, style);
    }
    // Drawn last, so the focus box lies over the content.
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

void CheckBox::draw_indicator(Canvas& canvas, const Rect2& r) {
    auto box = std::make_shared<StyleBoxFlat>();
    box->bg_color = theme_color("box_color");
    box->set_border_width_all(2.0);
    box->border_color =
        draw_mode() == DrawMode::Disabled ? theme_color("font_disabled_color") : theme_color("box_border_color");
    if (is_hovered() && draw_mode() != DrawMode::Disabled) box->border_color = box->border_color.lightened(0.3);
    box->set_corner_radius_all(4.0);
    box->draw(canvas, r);
    if (!is_pressed()) return;
    // A tick drawn as two strokes.
    Color tick = theme_color("check_color");
    if (draw_mode() == DrawMode::Disabled) tick.a *= 0.5;
    // Points are fractions of the box, so the tick scales with it: at 20 px they are (4.4, 10.4),
    // (8.4, 14.4) and (15.6, 5.6).
    const Vec2 pts[3] = {r.position + Vec2{r.size.x * 0.22, r.size.y * 0.52},
                         r.position + Vec2{r.size.x * 0.42, r.size.y * 0.72},
                         r.position + Vec2{r.size.x * 0.78, r.size.y * 0.28}};
    // The stroke is 2.8 px at a width of 20 and never thinner than 2.
    canvas.draw_polyline(pts, tick, std::max(2.0, r.size.x * 0.14), true, false);
}

void CheckButton::draw_indicator(Canvas& canvas, const Rect2& r) {
    const bool on = is_pressed();
    const bool off_look = draw_mode() == DrawMode::Disabled;
    auto track = std::make_shared<StyleBoxFlat>();
    track->bg_color = on ? theme_color("switch_on_color") : theme_color("switch_off_color");
    track->set_border_width_all(1.5);
    track->border_color = theme_color("box_border_color");
    track->set_corner_radius_all(r.size.y / 2);
    if (off_look) track->bg_color.a *= 0.5, track->border_color.a *= 0.5;
    track->draw(canvas, r);
    // Leaves 3 px between knob and track edge: a 20 px high track gets a knob of radius 7.
    const double rad = r.size.y / 2 - 3.0;
    // On is at the end of the reading direction: right in left-to-right, left in right-to-left.
    const bool knob_right = on != is_layout_rtl();
    const Vec2 c{knob_right ? r.end().x - r.size.y / 2 : r.position.x + r.size.y / 2, r.center().y};
    Color knob = on ? theme_color("check_color") : theme_color("font_color");
    if (off_look) knob.a *= 0.5;
    // The shadow goes first and 1 px lower, so the knob covers most of it.
    canvas.draw_circle(c + Vec2{0, 1}, rad, Color{0, 0, 0, 0.35});
    canvas.draw_circle(c, rad, knob);
}

void TextureButton::draw(Canvas& canvas) {
    if (TexturePtr tex = ui_texture(*this, current_texture())) canvas.draw_texture_rect(tex, {{}, size()});
    // In the Normal state current_texture() already returns the focus texture, so it is laid on
    // top only in the other states.
    if (has_focus() && !texture_focused.empty() && current_texture() != texture_focused)
        if (TexturePtr f = ui_texture(*this, texture_focused)) canvas.draw_texture_rect(f, {{}, size()});
}

CheckBox::CheckBox(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    set_toggle_mode(true);
}

std::span<const std::string_view> CheckBox::theme_types() const {
    static constexpr std::string_view TYPES[] = {"CheckBox", "Button"};
    return TYPES;
}

Vec2 CheckBox::indicator_size() const {
    const double s = theme_constant("check_size");
    return {s, s};
}

CheckButton::CheckButton(std::string text, std::string name) : Button(std::move(text), std::move(name)) {
    set_toggle_mode(true);
}

std::span<const std::string_view> CheckButton::theme_types() const {
    static constexpr std::string_view TYPES[] = {"CheckButton", "Button"};
    return TYPES;
}

Vec2 CheckButton::indicator_size() const {
    const double s = theme_constant("check_size");
    // Twice as wide as high, which gives the knob room to move: a size of 20 makes a 40 by 20
    // track with knob centres 10 px from either end.
    return {s * 2, s};
}

std::span<const std::string_view> TextureButton::theme_types() const {
    static constexpr std::string_view TYPES[] = {"TextureButton"};
    return TYPES;
}

const std::string& TextureButton::current_texture() const {
    const std::string* t = &texture_normal;
    switch (draw_mode()) {
        case DrawMode::Disabled:
            t = &texture_disabled;
            break;
        case DrawMode::Pressed:
        case DrawMode::HoverPressed:
            t = &texture_pressed;
            break;
        case DrawMode::Hover:
            t = &texture_hover;
            break;
        case DrawMode::Normal:
            if (has_focus()) t = &texture_focused;
            break;
    }
    // A state without its own texture uses the normal one. The result refers to a member string,
    // so it must not outlive the button.
    return t->empty() ? texture_normal : *t;
}

}  // namespace engine
