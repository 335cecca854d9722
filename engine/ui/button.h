// Buttons: the shared press/hover/focus/disable behaviour, text buttons, toggles and
// radio groups, check boxes and switches, and buttons drawn from textures.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/text_options.h"

namespace engine {

class ButtonGroup;

enum class DrawMode { Normal, Pressed, Hover, Disabled, HoverPressed };
enum class ActionMode { ButtonPress, ButtonRelease };

class BaseButton : public Control {
public:
    explicit BaseButton(std::string name);
    ~BaseButton() override;

    bool disabled() const { return disabled_; }
    void set_disabled(bool d);
    bool toggle_mode() const { return toggle_mode_; }
    void set_toggle_mode(bool on) { toggle_mode_ = on; }
    bool is_pressed() const { return pressed_; }
    // Sets the toggled state; emits toggled unless told not to.
    void set_pressed(bool p, bool emit_signal = true);
    void set_action_mode(ActionMode m) { action_mode_ = m; }
    // A key that presses the button from anywhere while it is visible.
    void set_shortcut(SDL_Keycode key, bool ctrl = false) {
        shortcut_ = key;
        shortcut_ctrl_ = ctrl;
    }
    void set_button_group(ButtonGroup* g);
    ButtonGroup* button_group() const { return group_; }
    // The state to draw: what the player sees right now.
    DrawMode draw_mode() const;
    bool is_held() const { return held_; }

    bool gui_input(const GuiEvent& ev) override;
    bool shortcut_input(const GuiEvent& ev) override;
    bool can_take_focus(bool by_keyboard) const override;

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

protected:
    void on_hover_changed(bool) override { queue_redraw(); }
    void on_focus_changed(bool focused) override;

private:
    friend class ButtonGroup;
    void activate();

    bool disabled_ = false;
    bool toggle_mode_ = false;
    bool pressed_ = false;  // toggled state
    bool held_ = false;     // pointer or key down on it
    bool held_by_key_ = false;
    ActionMode action_mode_ = ActionMode::ButtonRelease;
    SDL_Keycode shortcut_ = SDLK_UNKNOWN;
    bool shortcut_ctrl_ = false;
    ButtonGroup* group_ = nullptr;
};

// At most one button of a group is pressed; pressing another releases the first.
class ButtonGroup {
public:
    ButtonGroup() = default;
    ButtonGroup(const ButtonGroup&) = delete;
    ButtonGroup& operator=(const ButtonGroup&) = delete;
    ~ButtonGroup();

    BaseButton* pressed_button() const;
    const std::vector<BaseButton*>& buttons() const { return buttons_; }
    // Lets the pressed button be released by pressing it again.
    void set_allow_unpress(bool on) { allow_unpress_ = on; }
    bool allow_unpress() const { return allow_unpress_; }
    Signal<BaseButton&> button_pressed;

private:
    friend class BaseButton;
    std::vector<BaseButton*> buttons_;
    bool allow_unpress_ = false;
};

// A button with a caption (translated) and an optional icon before it.
class Button : public BaseButton {
public:
    explicit Button(std::string text = {}, std::string name = "Button");

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    std::string shown_text() const { return translate(text_); }
    // A picture (packaged path) drawn before the caption: at the start of the content, at
    // its end in a right-to-left layout. Empty = none.
    void set_icon(std::string texture);
    const std::string& icon() const { return icon_; }
    // The box the icon is fitted into, keeping its shape; zero = the picture's own size.
    void set_icon_size(Vec2 s) {
        icon_size_ = s;
        update_minimum_size();
    }
    Vec2 icon_size() const { return icon_size_; }
    // The gap between the icon and the caption; below zero = the theme's h_separation.
    void set_icon_separation(double px);
    double icon_separation() const;
    void set_flat(bool on) {
        flat_ = on;
        queue_redraw();
    }
    // Overrun::Ellipsis cuts a caption wider than the button with an ellipsis, and the
    // caption then asks for no width of its own (the button takes the size it is given).
    void set_text_overrun(Overrun o) {
        overrun_ = o;
        update_minimum_size();
        queue_redraw();
    }
    Overrun text_overrun() const { return overrun_; }
    // Where the caption sits in its room; unset, plain buttons centre it and toggles and
    // lists start it after their indicator. Left is the start of the line (right in a
    // right-to-left layout).
    void set_text_alignment(HAlign a) {
        text_align_ = a;
        queue_redraw();
    }
    // The caption as drawn: cut to the room it has when the overrun asks for it.
    std::string drawn_text() const;
    // The caption's room inside the box, after the indicator and the icon.
    Rect2 text_area() const;
    // The style box for the current state ("normal", "hover", "pressed", "disabled").
    Theme::StyleBoxPtr current_stylebox() const;
    Color current_font_color() const;

    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;
    void on_translation_changed() override { update_minimum_size(); }
    std::span<const std::string_view> theme_types() const override;
    // Space the check mark or switch takes at the start.
    virtual Vec2 indicator_size() const { return {}; }
    // Option buttons put their arrow at the end instead.
    virtual bool indicator_at_end() const { return false; }
    virtual void draw_indicator(Canvas& canvas, const Rect2& r) { (void)canvas, (void)r; }
    // Plain buttons centre their caption; toggles and lists start it after the indicator.
    virtual bool text_centered() const { return indicator_size().x <= 0; }

private:
    // The room the icon takes: its set size, else its picture's.
    Vec2 icon_box() const;

    std::string text_;
    std::string icon_;
    Vec2 icon_size_;
    double icon_separation_ = -1.0;
    bool flat_ = false;
    Overrun overrun_ = Overrun::None;
    std::optional<HAlign> text_align_;
};

// A toggle with a box to tick in front of its caption.
class CheckBox : public Button {
public:
    explicit CheckBox(std::string text = {}, std::string name = "CheckBox");

protected:
    std::span<const std::string_view> theme_types() const override;
    Vec2 indicator_size() const override;
    void draw_indicator(Canvas& canvas, const Rect2& r) override;
};

// A toggle drawn as an on/off switch.
class CheckButton : public Button {
public:
    explicit CheckButton(std::string text = {}, std::string name = "CheckButton");

protected:
    std::span<const std::string_view> theme_types() const override;
    Vec2 indicator_size() const override;
    void draw_indicator(Canvas& canvas, const Rect2& r) override;
};

// A button drawn from textures per state; its size is the normal texture's.
class TextureButton : public BaseButton {
public:
    explicit TextureButton(std::string name = "TextureButton") : BaseButton(std::move(name)) {}
    std::string texture_normal, texture_pressed, texture_hover, texture_disabled, texture_focused;
    void set_texture_size(Vec2 s) {
        texture_size_ = s;
        update_minimum_size();
    }
    // The texture for the current state, falling back to the normal one.
    const std::string& current_texture() const;
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override { return texture_size_; }
    std::span<const std::string_view> theme_types() const override;

private:
    Vec2 texture_size_;
};

}  // namespace engine
