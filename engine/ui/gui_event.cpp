/*
 * Turns a runtime input event into the GuiEvent that controls receive. gui_event_from tests for
 * one concrete event type after another, lets a GuiEvent factory set the kind and position, then
 * copies what the factory was not given, such as echo, touch and modifier flags. It keeps no
 * state, so a result depends on its one event alone, and an empty optional means there is nothing
 * to offer the controls.
 */
#include "engine/ui/gui_event.h"

#include "engine/input/input_events.h"

namespace engine {

namespace {

GuiMouseButton gui_button(MouseButton b) {
    switch (b) {
        case MouseButton::Left:
            return GuiMouseButton::Left;
        case MouseButton::Right:
            return GuiMouseButton::Right;
        case MouseButton::Middle:
            return GuiMouseButton::Middle;
        default:
            // Other buttons still become events, but as None, so is_left_press and is_left_release
            // stay false for them.
            return GuiMouseButton::None;
    }
}

Vec2 wheel_steps(MouseButton b) {
    switch (b) {
        case MouseButton::WheelUp:
            return {0, 1};
        case MouseButton::WheelDown:
            return {0, -1};
        case MouseButton::WheelLeft:
            return {-1, 0};
        case MouseButton::WheelRight:
            return {1, 0};
        default:
            return {};
    }
}

void copy_modifiers(GuiEvent& out, const KeyModifiers& m) {
    out.shift = m.shift;
    out.ctrl = m.ctrl;
    out.alt = m.alt;
}

}  // namespace

std::optional<GuiEvent> gui_event_from(const InputEvent& ev) {
    if (const auto* k = ev.as<KeyEvent>()) {
        GuiEvent out = GuiEvent::key_event(static_cast<SDL_Keycode>(k->keycode), k->pressed);
        copy_modifiers(out, k->modifiers);
        out.echo = k->echo;
        return out;
    }
    if (const auto* t = ev.as<TextInputEvent>()) return GuiEvent::text_event(t->text);
    if (const auto* b = ev.as<MouseButtonEvent>()) {
        if (b->is_wheel()) {
            // A wheel notch counts on its press alone; letting the release through as well would
            // turn one WheelUp into two steps of {0, 1}.
            if (!b->pressed) return std::nullopt;
            GuiEvent out = GuiEvent::wheel_event(b->position, wheel_steps(b->button));
            copy_modifiers(out, b->modifiers);
            return out;
        }
        GuiEvent out = GuiEvent::mouse_button(b->position, gui_button(b->button), b->pressed);
        out.double_click = b->double_click;
        out.from_touch = b->from_touch;
        copy_modifiers(out, b->modifiers);
        return out;
    }
    if (const auto* m = ev.as<MouseMotionEvent>()) {
        GuiEvent out = GuiEvent::motion(m->position, m->relative);
        out.from_touch = m->from_touch;
        return out;
    }
    return std::nullopt;
}

}  // namespace engine
