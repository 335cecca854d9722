// The interface's own view of one input event: what a control needs to react to a
// pointer, a key or typed text. The router fills it from the input module's events.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string>

#include "engine/core/math.h"

namespace engine {

class InputEvent;

enum class GuiEventKind { MouseButton, MouseMotion, Wheel, Key, Text, TextEditing };

enum class GuiMouseButton { None, Left, Right, Middle };

struct GuiEvent {
    GuiEventKind kind = GuiEventKind::MouseMotion;
    // Pointer position: global (canvas) on entry, local to the receiving control in gui_input.
    Vec2 position;
    Vec2 global_position;
    GuiMouseButton button = GuiMouseButton::None;
    bool pressed = false;
    bool double_click = false;
    // Touch presses and drags arrive as the left button with this set.
    bool from_touch = false;
    Vec2 relative;  // motion since the last motion event
    Vec2 wheel;     // wheel steps: +y is away from the player (scroll up)
    SDL_Keycode key = SDLK_UNKNOWN;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool echo = false;
    std::string text;    // typed text, or the IME's composition for TextEditing
    int edit_start = 0;  // caret inside the composition

    static GuiEvent mouse_button(Vec2 pos, GuiMouseButton b, bool down) {
        GuiEvent e;
        e.kind = GuiEventKind::MouseButton;
        e.position = e.global_position = pos;
        e.button = b;
        e.pressed = down;
        return e;
    }
    static GuiEvent motion(Vec2 pos, Vec2 rel = {}) {
        GuiEvent e;
        e.kind = GuiEventKind::MouseMotion;
        e.position = e.global_position = pos;
        e.relative = rel;
        return e;
    }
    static GuiEvent key_event(SDL_Keycode k, bool down, bool shift_held = false, bool ctrl_held = false) {
        GuiEvent e;
        e.kind = GuiEventKind::Key;
        e.key = k;
        e.pressed = down;
        e.shift = shift_held;
        e.ctrl = ctrl_held;
        return e;
    }
    static GuiEvent text_event(std::string t) {
        GuiEvent e;
        e.kind = GuiEventKind::Text;
        e.text = std::move(t);
        return e;
    }
    static GuiEvent wheel_event(Vec2 pos, Vec2 steps) {
        GuiEvent e;
        e.kind = GuiEventKind::Wheel;
        e.position = e.global_position = pos;
        e.wheel = steps;
        return e;
    }

    bool is_pointer() const {
        return kind == GuiEventKind::MouseButton || kind == GuiEventKind::MouseMotion || kind == GuiEventKind::Wheel;
    }
    bool is_key_down(SDL_Keycode k) const { return kind == GuiEventKind::Key && pressed && key == k; }
    bool is_left_press() const {
        return kind == GuiEventKind::MouseButton && button == GuiMouseButton::Left && pressed;
    }
    bool is_left_release() const {
        return kind == GuiEventKind::MouseButton && button == GuiMouseButton::Left && !pressed;
    }
};

// The interface's view of a runtime event: keys, text, mouse buttons (wheel presses as
// wheel steps) and motion. Nothing for wheel releases, touches and window events, which
// the router handles itself.
std::optional<GuiEvent> gui_event_from(const InputEvent& ev);

}  // namespace engine
