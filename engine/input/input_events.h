// The kinds of input event the runtime delivers: keys, text, mouse, touch, the
// system back request and window notifications. Positions are window pixels.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/input_event.h"
#include "engine/core/math.h"

namespace engine {

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool operator==(const KeyModifiers&) const = default;
};

// Key codes are SDL keycodes (layout-aware), physical keys SDL scancodes.
class KeyEvent : public InputEvent {
public:
    KeyEvent() = default;
    KeyEvent(std::int32_t code, bool is_pressed, KeyModifiers mods = {}, bool is_echo = false)
        : keycode(code), pressed(is_pressed), echo(is_echo), modifiers(mods) {}

    // The key's name alone: "Escape", "F11", "Tab", "A", "Kp Enter".
    std::string key_name() const;
    // With held modifiers in front: "Shift+Tab", "Alt+Enter".
    std::string key_text() const;

    std::int32_t keycode = 0;
    std::int32_t physical_key = 0;
    bool pressed = false;
    // A repeat sent while the key is held down.
    bool echo = false;
    KeyModifiers modifiers;
};

// Text typed (already composed, UTF-8).
class TextInputEvent : public InputEvent {
public:
    TextInputEvent() = default;
    explicit TextInputEvent(std::string t) : text(std::move(t)) {}
    std::string text;
};

enum class MouseButton {
    None = 0,
    Left = 1,
    Middle = 2,
    Right = 3,
    WheelUp = 4,
    WheelDown = 5,
    WheelLeft = 6,
    WheelRight = 7
};

class MouseButtonEvent : public InputEvent {
public:
    MouseButtonEvent() = default;
    MouseButtonEvent(MouseButton b, bool is_pressed, Vec2 pos, bool is_double_click = false)
        : button(b), pressed(is_pressed), double_click(is_double_click), position(pos) {}
    bool is_wheel() const { return button >= MouseButton::WheelUp; }

    MouseButton button = MouseButton::None;
    bool pressed = false;
    bool double_click = false;
    // Made from a touch on a touch screen.
    bool from_touch = false;
    Vec2 position;
    KeyModifiers modifiers;
};

class MouseMotionEvent : public InputEvent {
public:
    MouseMotionEvent() = default;
    MouseMotionEvent(Vec2 pos, Vec2 rel) : position(pos), relative(rel) {}
    Vec2 position;
    Vec2 relative;
    // Bit (1 << (button - 1)) for each held button.
    std::uint32_t button_mask = 0;
    bool from_touch = false;
};

// The pointer entered or left the window.
class HoverEvent : public InputEvent {
public:
    explicit HoverEvent(bool has_entered = true) : entered(has_entered) {}
    bool entered = true;
};

// A finger on a touch screen; index is the lowest free number when it lands.
class TouchEvent : public InputEvent {
public:
    TouchEvent() = default;
    TouchEvent(int finger_index, bool is_pressed, Vec2 pos) : index(finger_index), pressed(is_pressed), position(pos) {}
    int index = 0;
    bool pressed = false;
    Vec2 position;
};

class TouchDragEvent : public InputEvent {
public:
    TouchDragEvent() = default;
    TouchDragEvent(int finger_index, Vec2 pos, Vec2 rel) : index(finger_index), position(pos), relative(rel) {}
    int index = 0;
    Vec2 position;
    Vec2 relative;
};

// The system's back request (Android back button or gesture).
class BackRequestEvent : public InputEvent {};

enum class WindowEventKind { FocusIn, FocusOut, CloseRequest, Pause, Resume };

class WindowEvent : public InputEvent {
public:
    explicit WindowEvent(WindowEventKind k) : kind(k) {}
    WindowEventKind kind;
};

}  // namespace engine
