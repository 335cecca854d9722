// The campfire's two shared looks: labels (size, colour, a dark outline, deaf to the
// pointer) and buttons (the menu button with a dark glassy face).
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game::campfire {

inline constexpr engine::Color TEXT = engine::Color::hex(0xebd9b6);
inline constexpr engine::Color OUTLINE = engine::Color::hex(0x0b1119);

void label_look(engine::Label& label, int size, engine::Color color = TEXT);
void button_look(engine::Button& button, int size = 24);

}  // namespace game::campfire
