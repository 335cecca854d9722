// The HUD chip: the small captioned readout at the head of the battle's status bar. The
// Maelstrom's mutation chip wears it as made; the campaign's favour chip renames and restyles it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "game/kit/palette.h"

namespace engine {
class Label;
class Node;
class PanelContainer;
class StyleBoxFlat;
}  // namespace engine

namespace game {

// The chip's own look: the Maelstrom's cold rift steel.
namespace hud_chip {
inline constexpr engine::Color FACE = palette::RIFT_FACE;
inline constexpr double FACE_OPACITY = 0.85;
inline constexpr engine::Color RIM = palette::RIFT_RIM;
inline constexpr engine::Color NAMES = palette::RIFT_TEXT;
inline constexpr int CAPTION_SIZE = 16;
inline constexpr int NAMES_SIZE = 24;
}  // namespace hud_chip

// A new hidden chip "MutationChip", in no scene yet: a panel that lets the mouse through and
// keeps its natural height, centred on the bar's line, holding the column "Readout" with the
// labels "Readout/Caption" ("MUTATION") and "Readout/Names" (empty). Callers place it, and may
// change its name, face, texts, colours and whether it takes the mouse.
std::unique_ptr<engine::PanelContainer> make_chip();

// A chip's frame in the given fill and rim: the kit's box (rim 2, corners 10) with the chip's
// inner margins, 14 to the left and right and 6 above and below.
std::shared_ptr<engine::StyleBoxFlat> chip_frame(engine::Color fill, engine::Color rim);

// A label of a HUD readout (the chip's lines, the mutation banner's): lets the mouse through,
// at its own size and colour.
engine::Label& readout_line(engine::Node& parent, std::string name, std::string text, int size, engine::Color color);

}  // namespace game
