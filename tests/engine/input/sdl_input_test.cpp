/*
 * Feeds hand-built SDL events to SdlInput::translate and inspects the engine events that come out.
 * One SDL event may yield none, one or several of them, so the tests check counts as well as
 * contents. The translator keeps state between calls, such as which fingers are down, so tests
 * that depend on earlier events reuse one SdlInput.
 */
#include "engine/input/sdl_input.h"

#include <SDL_events.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/input/input_events.h"

using namespace engine;

namespace {

using Events = std::vector<std::unique_ptr<InputEvent>>;

// The output list is new for each call, so its size counts just what this event produced, while
// the state in the translator carries over.
Events run(SdlInput& in, const SDL_Event& e) {
    Events out;
    in.translate(e, out);
    return out;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, SDL_Scancode sc, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 and not in
// pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

TEST(SdlInputTest, KeysCarryCodeNameModifiersAndRepeat) {
    SdlInput in;
    auto first = run(in, key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, 0, KMOD_LSHIFT));
    // Differs from the first press only in SDL's repeat field, which is what has to become echo.
    auto held = run(in, key(SDL_KEYDOWN, SDLK_TAB, SDL_SCANCODE_TAB, 1, KMOD_LSHIFT));
    auto up = run(in, key(SDL_KEYUP, SDLK_TAB, SDL_SCANCODE_TAB, 0, KMOD_LSHIFT));
    ASSERT_EQ(first.size(), 1u);
    const auto* k = first[0]->as<KeyEvent>();
    // Stops the test here if the event is of another type, since the checks below dereference the
    // pointer.
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->pressed);
    EXPECT_FALSE(k->echo);
    EXPECT_EQ(k->physical_key, SDL_SCANCODE_TAB);
    EXPECT_EQ(k->key_text(), "Shift+Tab");
    EXPECT_TRUE(held[0]->as<KeyEvent>()->echo) << "a held key's repeats are flagged";
    EXPECT_FALSE(up[0]->as<KeyEvent>()->pressed);

    auto pad = run(in, key(SDL_KEYDOWN, SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER));
    EXPECT_EQ(pad[0]->as<KeyEvent>()->keycode, SDLK_KP_ENTER);
    EXPECT_EQ(pad[0]->as<KeyEvent>()->key_name(), "Kp Enter");
}

TEST(SdlInputTest, AndroidBackBecomesOneBackRequest) {
    // Either the key code or the scancode is enough to recognise the back key, so each is also
    // tried with the other unknown.
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode scancode;
    } cases[] = {
        {"key and scancode", SDLK_AC_BACK, SDL_SCANCODE_AC_BACK},
        {"scancode only", SDLK_UNKNOWN, SDL_SCANCODE_AC_BACK},
        {"key only", SDLK_AC_BACK, SDL_SCANCODE_UNKNOWN},
    };
    for (const Case& c : cases) {
        SdlInput in;
        auto down = run(in, key(SDL_KEYDOWN, c.sym, c.scancode));
        ASSERT_EQ(down.size(), 1u) << c.name;
        EXPECT_TRUE(down[0]->as<BackRequestEvent>()) << c.name;
        // The press alone makes the request; repeats and the release yield nothing, so one push of
        // the button cannot go back twice.
        EXPECT_TRUE(run(in, key(SDL_KEYDOWN, c.sym, c.scancode, 1)).empty()) << c.name << ": a held key asks once";
        EXPECT_TRUE(run(in, key(SDL_KEYUP, c.sym, c.scancode)).empty()) << c.name;
    }
    // Esc stays a key: the desktop's back goes through the screens' Esc handlers.
    SdlInput in;
    EXPECT_TRUE(run(in, key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE))[0]->as<KeyEvent>());
}

TEST(SdlInputTest, MouseButtonsWheelAndDoubleClick) {
    SdlInput in;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 40;
    e.button.y = 30;
    // SDL counts successive clicks here; 2 marks the second press of a double click.
    e.button.clicks = 2;
    auto press = run(in, e);
    ASSERT_EQ(press.size(), 1u);
    const auto* b = press[0]->as<MouseButtonEvent>();
    EXPECT_EQ(b->button, MouseButton::Left);
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(b->double_click);
    EXPECT_EQ(b->position, (Vec2{40, 30}));

    // The same event as before with only its source changed, so the source alone causes the drop.
    e.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(run(in, e).empty()) << "SDL's mouse copy of a touch is dropped; touches speak for themselves";

    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // The sign gives the direction and the size the number of steps: -2 is two steps of WheelDown.
    w.wheel.y = -2;
    w.wheel.mouseX = 5;
    w.wheel.mouseY = 6;
    auto steps = run(in, w);
    ASSERT_EQ(steps.size(), 4u) << "two steps, each a press and a release";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto* s = steps[i]->as<MouseButtonEvent>();
        EXPECT_EQ(s->button, MouseButton::WheelDown);
        // Even entries are presses and odd ones releases, so each step is complete before the next
        // begins.
        EXPECT_EQ(s->pressed, i % 2 == 0);
        EXPECT_EQ(s->position, (Vec2{5, 6}));
    }
    // 1000 steps would make 2000 events; the 16 expected are 8 steps of a press and a release.
    w.wheel.y = 1000;
    EXPECT_EQ(run(in, w).size(), 16u) << "a fling is cut to a few steps";
}

TEST(SdlInputTest, TouchesGetTheLowestFreeIndexAndWindowPixels) {
    SdlInput in;
    in.set_window_size({1000, 500});
    // SDL's finger ids are arbitrary, so 77 becomes index 0 and 12 becomes index 1. The position
    // scales by the window: 0.5 * 1000 = 500 and 0.5 * 500 = 250.
    auto a = run(in, finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    auto b = run(in, finger(SDL_FINGERDOWN, 12, 0.1f, 0.2f));
    EXPECT_EQ(a[0]->as<TouchEvent>()->index, 0);
    EXPECT_EQ(b[0]->as<TouchEvent>()->index, 1);
    EXPECT_TRUE(a[0]->as<TouchEvent>()->position.is_equal_approx({500, 250}));
    auto drag = run(in, finger(SDL_FINGERMOTION, 12, 0.2f, 0.2f));
    EXPECT_EQ(drag[0]->as<TouchDragEvent>()->index, 1);
    auto lift = run(in, finger(SDL_FINGERUP, 77, 0.5f, 0.5f));
    EXPECT_FALSE(lift[0]->as<TouchEvent>()->pressed);
    // Finger 12 still holds index 1, so the newcomer gets the 0 that finger 77 gave up and nobody
    // else's index shifts.
    auto again = run(in, finger(SDL_FINGERDOWN, 99, 0.3f, 0.3f));
    EXPECT_EQ(again[0]->as<TouchEvent>()->index, 0) << "the freed index is reused";
    EXPECT_TRUE(run(in, finger(SDL_FINGERUP, 555, 0, 0)).empty()) << "a lift never seen landing";
    // Fingers 12 and 99 remain; the unknown lift must not lower the count.
    EXPECT_EQ(in.touch_count(), 2u);
}

TEST(SdlInputTest, WindowTextAndAppNotifications) {
    SdlInput in;
    const struct {
        Uint32 type;
        Uint8 window_event;
        WindowEventKind kind;
    } cases[] = {
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED, WindowEventKind::FocusIn},
        {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, WindowEventKind::FocusOut},
        {SDL_QUIT, 0, WindowEventKind::CloseRequest},
        {SDL_APP_WILLENTERBACKGROUND, 0, WindowEventKind::Pause},
        {SDL_APP_DIDENTERFOREGROUND, 0, WindowEventKind::Resume},
    };
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = c.type;
        e.window.event = c.window_event;
        auto out = run(in, e);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0]->as<WindowEvent>()->kind, c.kind);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    EXPECT_TRUE(run(in, close).empty()) << "SDL_QUIT follows; one close request, not two";
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    EXPECT_FALSE(run(in, leave)[0]->as<HoverEvent>()->entered);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // With the array filled to its last byte, the reader must stop at the array's size and not
    // search on for a terminator.
    std::memset(text.text.text, 'x', sizeof(text.text.text));  // no terminator at all
    auto typed = run(in, text);
    EXPECT_EQ(typed[0]->as<TextInputEvent>()->text.size(), sizeof(text.text.text));
    // The copy ends with a terminator after two bytes, so the x's left behind it must not appear
    // in the text.
    std::strcpy(text.text.text, "\xc3\xa9");
    EXPECT_EQ(run(in, text)[0]->as<TextInputEvent>()->text, "\xc3\xa9");
}

TEST(SdlInputTest, TouchDeviceIsTheMobileBuildOrATouchScreen) {
    // The build flag decides by itself even when the probe says no; the probe matters only when
    // the flag is false.
    EXPECT_TRUE(is_touch_device(true, [] { return false; }));
    EXPECT_TRUE(is_touch_device(false, [] { return true; }));
    EXPECT_FALSE(is_touch_device(false, [] { return false; }));
    // A missing probe counts as no touch screen.
    EXPECT_FALSE(is_touch_device(false, nullptr));
}
