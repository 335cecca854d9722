// The campfire's two shared looks: labels (size, colour, a dark outline, deaf to the
// pointer) and buttons (the menu button with a dark glassy face), and the scene's colours.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game::campfire {

// Art-specific: the campfire is a moonlit scene with a cool palette of its own, matched to
// its painted backdrop; its panels, captions and embers take their colours from here.
inline constexpr engine::Color TEXT = engine::Color::hex(0xebd9b6);
inline constexpr engine::Color OUTLINE = engine::Color::hex(0x0b1119);
// The night behind the backdrop, and the veil over the header.
inline constexpr engine::Color NIGHT = engine::Color::hex(0x090f16);
inline constexpr engine::Color VEIL = engine::Color::hex(0x071019ee, true);
inline constexpr engine::Color VEIL_CLEAR = engine::Color::hex(0x07101900, true);
// The glassy panels: the buttons', the footer's and the jukebox's, the conversation's, and
// the shade over the scene while one talks.
inline constexpr engine::Color BUTTON_FACE = engine::Color::hex(0x111a20ed, true);
inline constexpr engine::Color BUTTON_RIM = engine::Color::hex(0x756044);
inline constexpr engine::Color GLASS = engine::Color::hex(0x0a121bd8, true);
inline constexpr engine::Color GLASS_RIM = engine::Color::hex(0x725b3b88, true);
inline constexpr engine::Color JUKEBOX_GLASS = engine::Color::hex(0x0a121be0, true);
inline constexpr engine::Color JUKEBOX_RIM = engine::Color::hex(0x725b3b77, true);
inline constexpr engine::Color TALK_PANEL = engine::Color::hex(0x101a23fa, true);
inline constexpr engine::Color TALK_RIM = engine::Color::hex(0xb28b50);
inline constexpr engine::Color TALK_SHADE = engine::Color::hex(0x030911a8, true);
// Captions: the kickers' gold, a guest's idle marker, the page line, a role, the footer,
// the conversation's text, the jukebox's title, counter and note.
inline constexpr engine::Color KICKER = engine::Color::hex(0xbf9d65);
inline constexpr engine::Color TALK_KICKER = engine::Color::hex(0xbd9b61);
inline constexpr engine::Color MARKER_IDLE = engine::Color::hex(0xd0ad70);
inline constexpr engine::Color PAGE_LINE = engine::Color::hex(0xc4a571);
inline constexpr engine::Color ROLE = engine::Color::hex(0xb5c3ca);
inline constexpr engine::Color FOOTER = engine::Color::hex(0xd2c7b1);
inline constexpr engine::Color TALK_TEXT = engine::Color::hex(0xf0e5cf);
inline constexpr engine::Color JUKEBOX_TITLE = engine::Color::hex(0xedd9b0);
inline constexpr engine::Color JUKEBOX_COUNTER = engine::Color::hex(0x94825f);
inline constexpr engine::Color JUKEBOX_NOTE = engine::Color::hex(0x9d9079);
// The embers, born clear, bright, dying red.
inline constexpr engine::Color EMBER_BORN = engine::Color::hex(0xffc87500, true);
inline constexpr engine::Color EMBER = engine::Color::hex(0xffc875dd, true);
inline constexpr engine::Color EMBER_DYING = engine::Color::hex(0xc8521400, true);

void label_look(engine::Label& label, int size, engine::Color color = TEXT);
void button_look(engine::Button& button, int size = 24);

}  // namespace game::campfire
