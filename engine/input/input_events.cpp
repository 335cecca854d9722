/*
 * Forwards key naming to free functions; the engine:: prefix reaches past the same-named members.
 */
#include "engine/input/input_events.h"

#include "engine/input/key_names.h"

namespace engine {

std::string KeyEvent::key_name() const { return engine::key_name(keycode); }
std::string KeyEvent::key_text() const { return engine::key_text(keycode, modifiers); }

}  // namespace engine
