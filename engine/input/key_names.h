// Names of keys as the game shows and matches them: "Escape", "F11", "Kp Enter",
// and with modifiers "Shift+Tab", "Alt+Enter".
#pragma once

#include <cstdint>
#include <string>

#include "engine/input/input_events.h"

namespace engine {

// The name of an SDL keycode alone; "Unknown" for a key without one.
std::string key_name(std::int32_t keycode);
// The name with the held modifiers in front (Ctrl, Shift, Alt, Meta in that order).
// A modifier key pressed alone reads as its own name.
std::string key_text(std::int32_t keycode, const KeyModifiers& mods);
bool is_modifier_key(std::int32_t keycode);

}  // namespace engine
