// The heading kit: the display serif and the gold of headings, and the pass that gives
// every large label of a screen the heading look.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "game/kit/palette.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace game::fantasy_ui {

inline constexpr std::string_view HEADING = "assets/fonts/heading";
inline constexpr engine::Color GOLD = palette::GOLD;
inline constexpr engine::Color SHADOW = palette::HEADING_SHADOW;
// Labels this large or larger are headings.
inline constexpr int HEADING_MIN_SIZE = 36;

// The heading font at the size, heading gold, a near-black shadow 2 px below.
void heading(engine::Label& label, int font_size = 36);
// A centred line of a result card: its own size and colour, with the heading look from
// HEADING_MIN_SIZE up.
engine::Label& card_line(engine::Node& parent, std::string name, std::string text, int size, engine::Color colour);
// The heading look for every label under and including node that is 36 px or more and
// has no font of its own; each keeps the text colour it had. Screens call it deferred,
// once, after building their labels.
void polish_headings(engine::Node& node);

}  // namespace game::fantasy_ui
