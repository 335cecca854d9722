/*
 * Turns SDL keycodes into names. key_name tries its own table first, then works out letters,
 * digits and function keys by arithmetic, and asks SDL last. The table's spelling therefore wins
 * over SDL's, which calls Enter "Return". key_text builds on key_name by putting the held
 * modifiers in front.
 */
#include "engine/input/key_names.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>

#include <array>
#include <utility>

namespace engine {

namespace {

// Several codes may share a name, as left and right Shift do, so a name doesn't lead back to one
// code. The array size has to equal the number of rows: spare entries would hold code 0 with a
// null name, which can't become a std::string.
constexpr std::array<std::pair<std::int32_t, const char*>, 56> NAMES{{
    {SDLK_ESCAPE, "Escape"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_RETURN, "Enter"},
    {SDLK_RETURN2, "Enter"},
    {SDLK_KP_ENTER, "Kp Enter"},
    {SDLK_SPACE, "Space"},
    {SDLK_DELETE, "Delete"},
    {SDLK_INSERT, "Insert"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_LSHIFT, "Shift"},
    {SDLK_RSHIFT, "Shift"},
    {SDLK_LCTRL, "Ctrl"},
    {SDLK_RCTRL, "Ctrl"},
    {SDLK_LALT, "Alt"},
    {SDLK_RALT, "Alt"},
    {SDLK_LGUI, "Meta"},
    {SDLK_RGUI, "Meta"},
    {SDLK_CAPSLOCK, "CapsLock"},
    {SDLK_BACKQUOTE, "QuoteLeft"},
    {SDLK_MINUS, "Minus"},
    {SDLK_EQUALS, "Equal"},
    {SDLK_LEFTBRACKET, "BracketLeft"},
    {SDLK_RIGHTBRACKET, "BracketRight"},
    {SDLK_BACKSLASH, "Backslash"},
    {SDLK_SEMICOLON, "Semicolon"},
    {SDLK_QUOTE, "Apostrophe"},
    {SDLK_COMMA, "Comma"},
    {SDLK_PERIOD, "Period"},
    {SDLK_SLASH, "Slash"},
    {SDLK_PAUSE, "Pause"},
    {SDLK_PRINTSCREEN, "Print"},
    {SDLK_MENU, "Menu"},
    {SDLK_KP_MULTIPLY, "Kp Multiply"},
    {SDLK_KP_DIVIDE, "Kp Divide"},
    {SDLK_KP_MINUS, "Kp Subtract"},
    {SDLK_KP_PLUS, "Kp Add"},
    {SDLK_KP_PERIOD, "Kp Period"},
    {SDLK_KP_0, "Kp 0"},
    {SDLK_KP_1, "Kp 1"},
    {SDLK_KP_2, "Kp 2"},
    {SDLK_KP_3, "Kp 3"},
    {SDLK_KP_4, "Kp 4"},
    {SDLK_KP_5, "Kp 5"},
    {SDLK_KP_6, "Kp 6"},
    {SDLK_KP_7, "Kp 7"},
    {SDLK_KP_8, "Kp 8"},
    {SDLK_KP_9, "Kp 9"},
    {SDLK_AC_BACK, "Back"},
}};

}  // namespace

// Left and right variants count alike; CapsLock isn't treated as a modifier.
bool is_modifier_key(std::int32_t keycode) {
    switch (keycode) {
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
        case SDLK_LCTRL:
        case SDLK_RCTRL:
        case SDLK_LALT:
        case SDLK_RALT:
        case SDLK_LGUI:
        case SDLK_RGUI:
            return true;
        default:
            return false;
    }
}

std::string key_name(std::int32_t keycode) {
    for (const auto& [code, name] : NAMES)
        if (code == keycode) return name;
    // SDL's letter keycodes are the lower-case characters, so 'c' (99) becomes 99 - 97 + 65 = 67,
    // 'C'.
    if (keycode >= 'a' && keycode <= 'z') return std::string(1, static_cast<char>(keycode - 'a' + 'A'));
    if (keycode >= '0' && keycode <= '9') return std::string(1, static_cast<char>(keycode));
    // Built by append: GCC 12 at -O3 warns falsely about "F" + std::to_string(n).
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return std::string("F").append(std::to_string(keycode - SDLK_F1 + 1));
    // SDL's codes for F13 onwards don't follow on from F12, hence a second range with its own
    // base: F15 is 2 + 13 = 15.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return std::string("F").append(std::to_string(keycode - SDLK_F13 + 13));
    // Anything else as SDL names it; it needs no initialised subsystem for this.
    const char* sdl = SDL_GetKeyName(static_cast<SDL_Keycode>(keycode));
    // SDL answers with an empty string, not null, for a key it has no name for.
    if (sdl && *sdl) return sdl;
    return "Unknown";
}

std::string key_text(std::int32_t keycode, const KeyModifiers& mods) {
    std::string name = key_name(keycode);
    // Pressing Shift can also set the shift flag, which would otherwise read as "Shift+Shift".
    if (is_modifier_key(keycode)) return name;
    std::string out;
    // The fixed order gives each combination a single spelling, such as "Ctrl+Shift+Tab", so texts
    // can be compared directly.
    if (mods.ctrl) out += "Ctrl+";
    if (mods.shift) out += "Shift+";
    if (mods.alt) out += "Alt+";
    if (mods.meta) out += "Meta+";
    out.append(name);
    return out;
}

}  // namespace engine
