/*
 * Checks the text made from a key code and its modifiers, including the spellings that hotkeys are
 * matched against.
 */
#include "engine/input/key_names.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

using namespace engine;

TEST(KeyNamesTest, NamesKeysAsTheHotkeysSpellThem) {
    // The flags are given in the order shift, ctrl, alt, whereas the text puts Ctrl before Shift.
    const KeyModifiers none{}, shift{true}, alt{false, false, true}, ctrl_shift{true, true};
    const struct {
        std::int32_t key;
        KeyModifiers mods;
        const char* text;
    } cases[] = {
        {SDLK_ESCAPE, none, "Escape"},
        {SDLK_F11, none, "F11"},
        {SDLK_F1, none, "F1"},
        {SDLK_TAB, shift, "Shift+Tab"},
        {SDLK_RETURN, alt, "Alt+Enter"},
        {SDLK_KP_ENTER, none, "Kp Enter"},
        {SDLK_o, shift, "Shift+O"},
        {SDLK_h, none, "H"},
        {SDLK_4, none, "4"},
        {SDLK_SPACE, none, "Space"},
        {SDLK_BACKQUOTE, none, "QuoteLeft"},
        {SDLK_a, ctrl_shift, "Ctrl+Shift+A"},
        {SDLK_LSHIFT, shift, "Shift"},  // a modifier pressed alone is just itself
        {SDLK_F13, none, "F13"},
    };
    for (const auto& c : cases) EXPECT_EQ(key_text(c.key, c.mods), c.text) << c.text;
    EXPECT_NE(key_text(SDLK_RETURN, none), key_text(SDLK_KP_ENTER, none)) << "keypad Enter is its own key";
    // key_name leaves the modifiers out, so Shift+Tab is still named Tab.
    EXPECT_EQ(KeyEvent(SDLK_TAB, true, shift).key_name(), "Tab");
}
