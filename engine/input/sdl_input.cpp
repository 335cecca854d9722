/*
 * Converts SDL events into the engine's input events and appends them to the caller's list. One
 * SDL event may give none, one or, for the wheel, several. Fingers on the screen are remembered in
 * fingers_ from landing to lift, so touch events have to be translated in the order they arrive.
 * Mouse events that SDL makes from touches are dropped, which keeps one touch from being heard
 * twice.
 */
#include "engine/input/sdl_input.h"

#include <SDL_events.h>
#include <SDL_keyboard.h>
#include <SDL_touch.h>

#include <algorithm>
#include <cstring>

#include "engine/input/input_events.h"

namespace engine {

namespace {

// A flood of wheel steps in one event (a fast trackpad fling) is cut to this many presses.
constexpr int MAX_WHEEL_STEPS = 8;

// Each KMOD mask covers the left and right key together. The values are given by position, so
// their order has to match the fields of KeyModifiers: shift, ctrl, alt, meta.
KeyModifiers modifiers_from(std::uint16_t mod) {
    return {(mod & KMOD_SHIFT) != 0, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_GUI) != 0};
}

// Other buttons, such as side buttons, become None, which translate() drops.
MouseButton button_from(std::uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::None;
    }
}

// Callers pass a positive step count. Each step becomes a press followed by its release, so 3
// steps add 6 events and a capped fling adds 16.
void push_wheel(std::vector<std::unique_ptr<InputEvent>>& out, MouseButton b, int steps, Vec2 pos) {
    steps = std::min(steps, MAX_WHEEL_STEPS);
    // SDL's wheel event carries no modifiers, so the current keyboard state is read once for all
    // the steps.
    const KeyModifiers mods = modifiers_from(static_cast<std::uint16_t>(SDL_GetModState()));
    for (int i = 0; i < steps; ++i) {
        for (bool pressed : {true, false}) {
            auto ev = std::make_unique<MouseButtonEvent>(b, pressed, pos);
            ev->modifiers = mods;
            out.push_back(std::move(ev));
        }
    }
}

}  // namespace

// Maps SDL's arbitrary finger ids to small numbers. With claim set, an unknown finger gets the
// lowest number not in use; without it the answer is -1. If fingers 0 and 1 are down and 0 lifts,
// the next to land becomes 0 while the other keeps 1.
int SdlInput::touch_index_for(std::int64_t finger, bool claim) {
    for (const auto& [id, index] : fingers_)
        if (id == finger) return index;
    if (!claim) return -1;
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; })) ++index;
    fingers_.emplace_back(finger, index);
    return index;
}

// Frees the finger's number for the next landing; an unknown id changes nothing.
void SdlInput::release_finger(std::int64_t finger) {
    std::erase_if(fingers_, [&](const auto& f) { return f.first == finger; });
}

void SdlInput::translate(const SDL_Event& e, std::vector<std::unique_ptr<InputEvent>>& out) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& ks = e.key.keysym;
            // The system back button or gesture; some keymaps give it only as the scancode.
            if (ks.sym == SDLK_AC_BACK || ks.scancode == SDL_SCANCODE_AC_BACK) {
                // The release and held-key repeats are swallowed, so one press makes one request
                // and no KeyEvent.
                if (e.type == SDL_KEYDOWN && !e.key.repeat) out.push_back(std::make_unique<BackRequestEvent>());
                return;
            }
            auto ev =
                std::make_unique<KeyEvent>(ks.sym, e.type == SDL_KEYDOWN, modifiers_from(ks.mod), e.key.repeat != 0);
            // The layout-independent key goes along beside the layout-aware keycode.
            ev->physical_key = ks.scancode;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_TEXTINPUT: {
            // SDL's buffer is fixed; never read past it even if it is not terminated.
            const std::size_t len = strnlen(e.text.text, sizeof(e.text.text));
            if (len > 0) out.push_back(std::make_unique<TextInputEvent>(std::string(e.text.text, len)));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as touch events; ours are made from those by the router.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const MouseButton b = button_from(e.button.button);
            // Without this, an unmapped button would arrive as a press of no button.
            if (b == MouseButton::None) return;
            const bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
            // A third quick click also counts as double, since clicks is then 3; a release never
            // does.
            auto ev = std::make_unique<MouseButtonEvent>(b, pressed, Vec2{double(e.button.x), double(e.button.y)},
                                                         pressed && e.button.clicks >= 2);
            ev->modifiers = modifiers_from(static_cast<std::uint16_t>(SDL_GetModState()));
            out.push_back(std::move(ev));
            return;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            auto ev = std::make_unique<MouseMotionEvent>(Vec2{double(e.motion.x), double(e.motion.y)},
                                                         Vec2{double(e.motion.xrel), double(e.motion.yrel)});
            // SDL's state has the same layout as button_mask, bit 0 for left, 1 for middle and 2
            // for right, so it is copied as it is.
            ev->button_mask = e.motion.state;
            out.push_back(std::move(ev));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL reports opposite signs when the direction is flipped; multiplying by -1 turns
            // them back, so up means WheelUp either way.
            const int flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const int y = e.wheel.y * flip, x = e.wheel.x * flip;
            const Vec2 pos{double(e.wheel.mouseX), double(e.wheel.mouseY)};
            // The two axes are handled separately, so a diagonal scroll sends vertical steps
            // first, then horizontal ones.
            if (y > 0) push_wheel(out, MouseButton::WheelUp, y, pos);
            if (y < 0) push_wheel(out, MouseButton::WheelDown, -y, pos);
            if (x > 0) push_wheel(out, MouseButton::WheelRight, x, pos);
            if (x < 0) push_wheel(out, MouseButton::WheelLeft, -x, pos);
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            // Only a landing may claim a number; a lift has to find the one its landing got.
            const int index = touch_index_for(e.tfinger.fingerId, down);
            if (index < 0) return;  // a lift we never saw land
            // SDL gives finger positions as shares of the window, so 0.5 across a width of 800 is
            // pixel 400.
            const Vec2 pos{double(e.tfinger.x) * window_size_.x, double(e.tfinger.y) * window_size_.y};
            // The index was read above, so the lift still reports its own number though the entry
            // is now gone.
            if (!down) release_finger(e.tfinger.fingerId);
            out.push_back(std::make_unique<TouchEvent>(index, down, pos));
            return;
        }
        case SDL_FINGERMOTION: {
            const int index = touch_index_for(e.tfinger.fingerId, false);
            // A drag by a finger whose landing wasn't recorded is ignored.
            if (index < 0) return;
            out.push_back(std::make_unique<TouchDragEvent>(
                index, Vec2{double(e.tfinger.x) * window_size_.x, double(e.tfinger.y) * window_size_.y},
                Vec2{double(e.tfinger.dx) * window_size_.x, double(e.tfinger.dy) * window_size_.y}));
            return;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.push_back(std::make_unique<WindowEvent>(WindowEventKind::FocusIn));
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.push_back(std::make_unique<WindowEvent>(WindowEventKind::FocusOut));
                    return;
                case SDL_WINDOWEVENT_ENTER:
                    out.push_back(std::make_unique<HoverEvent>(true));
                    return;
                case SDL_WINDOWEVENT_LEAVE:
                    out.push_back(std::make_unique<HoverEvent>(false));
                    return;
                default:
                    return;  // closing the one window also sends SDL_QUIT, handled below
            }
        case SDL_QUIT:
            out.push_back(std::make_unique<WindowEvent>(WindowEventKind::CloseRequest));
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            out.push_back(std::make_unique<WindowEvent>(WindowEventKind::Pause));
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            out.push_back(std::make_unique<WindowEvent>(WindowEventKind::Resume));
            return;
        default:
            return;
    }
}

// Has the signature is_touch_device() expects for its check.
bool sdl_touch_screen_present() { return SDL_GetNumTouchDevices() > 0; }

// The check runs only when mobile_feature is false, and a null pointer counts as no touch screen.
bool is_touch_device(bool mobile_feature, bool (*touch_screen_present)()) {
    return mobile_feature || (touch_screen_present && touch_screen_present());
}

}  // namespace engine
