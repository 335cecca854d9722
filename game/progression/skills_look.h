// The skills screen's colours and the small drawing helpers its tree, belt and scroll share.
// These colours belong to the training screen alone (each tree's accent, the leather of the
// belt, the film reel), so they live here beside their drawings rather than in the palette.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/style_box.h"

namespace engine {
class Control;
class Label;
}  // namespace engine

namespace game::skills_look {

using engine::Color;

// Each tree's accent; the Player Abilities tab and any other id take GOLD.
inline constexpr Color GOLD = Color::hex(0xe8b95e);
inline constexpr Color FROST = Color::hex(0x8cdaec);
inline constexpr Color CANNON = Color::hex(0xed9870);
inline constexpr Color SNIPER = Color::hex(0xa9ce91);
// The accent of a tab's tree.
Color tower_color(std::string_view tree);

inline constexpr Color MUTED = Color::hex(0xbbb5ab);
inline constexpr Color CREAM = Color::hex(0xf5ead7);
inline constexpr Color GREY = Color::hex(0xaaa091);
inline constexpr Color INK = Color::hex(0x171719);
inline constexpr Color IRON = Color::hex(0x5a5450);
inline constexpr Color BRONZE = Color::hex(0x9a5f2a);
// A talent's face while untrained, its border at rest, and an unmet arrow.
inline constexpr Color TALENT_FACE = Color::hex(0x17191c);
inline constexpr Color TALENT_RIM = Color::hex(0x625b51);
// A locked emblem and the ring of an untrained talent.
inline constexpr Color EMBLEM_LOCKED = Color::hex(0x6e6660);
inline constexpr Color RING_IDLE = Color::hex(0x4a4440);
// The screen's ground: a dark warm wash, darker at the foot.
inline constexpr Color GROUND_TOP = Color::hex(0x1f1915);
inline constexpr Color GROUND_FOOT = Color::hex(0x0e0b09);

// A flat box with one border width all round.
std::shared_ptr<engine::StyleBoxFlat> flat(Color fill, Color rim, double rim_px, double radius_px,
                                           double margin_px = 0.0);
// The text in capitals (ASCII letters), as tree names and reel titles are shown.
std::string capitals(std::string_view text);
// A label's size and colour; no translation for texts built from numbers.
void text_look(engine::Label& label, int size, Color color);

}  // namespace game::skills_look
