// The menu kit: dark menu boxes and buttons, wooden plank buttons, the six painted art
// skins, and icons on tab and difficulty buttons. Every operation writes overrides on
// the control it is given; calling it again replaces them.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/style_box.h"
#include "game/kit/palette.h"

namespace engine {
class BaseButton;
class Button;
class Content;
class Control;
}  // namespace engine

namespace game::field_guide_style {

inline constexpr engine::Color GOLD = palette::GOLD_RIM;
inline constexpr engine::Color INK = palette::GUIDE_INK;
inline constexpr engine::Color FOCUS_RIM = palette::FOCUS_RIM;
inline constexpr std::string_view PLANK = "assets/buttons/plank_button";
// Shown by the pointer over every styled button (read by the window's cursor code).
inline constexpr std::string_view CURSOR_META = "mouse_cursor";
inline constexpr std::string_view POINTING_HAND = "pointing_hand";

// One painted button skin: its picture, the borders that do not stretch, the text's inset.
struct ArtSkin {
    std::string_view id;
    std::array<double, 4> slice;    // left, right, top, bottom
    std::array<double, 2> content;  // left, right
    engine::Color text, hover, pressed, disabled, outline;
};

// The six skins, in the order of the art table.
const std::array<ArtSkin, 6>& art_skins();
// nullptr for an unknown id.
const ArtSkin* art_skin(std::string_view id);

// The tint a hovered, held toggle or push face uses: each colour factor moved 0.08 of the
// way to 1 (a factor above 1 moves down towards it); alpha kept.
engine::Color lighten_pressed(engine::Color pressed_tint);

// A flat box: fill, rim of width on all sides, corner radius, content 18/18/12/12.
std::shared_ptr<engine::StyleBoxFlat> box(engine::Color fill, engine::Color rim, double width = 2, double radius = 8);
// The ring drawn over a button that has the keyboard focus.
std::shared_ptr<engine::StyleBoxFlat> focus_ring();
// The plank picture cut in nine (54/50/8/8), content inset 62/58, multiplied by tint.
std::shared_ptr<engine::StyleBoxTexture> plank(engine::Color tint = engine::Color::white());
// An art skin's picture cut in nine with its margins; nullptr for an unknown id.
std::shared_ptr<engine::StyleBoxTexture> art(std::string_view id, engine::Color tint = engine::Color::white());

// The dark menu button.
void button(engine::Button& target, int font_size = 26);
void plank_button(engine::Button& target, int font_size = 26, bool toggle = false);
// A button in an art skin; nothing for an unknown id.
void art_button(engine::Button& target, std::string_view id, int font_size = 26, bool toggle = false);
// The button's icon: at most max_width square, 8 px before the caption (its right in a
// right-to-left layout). The button grows to hold both, never narrows; calling it again
// replaces the icon.
void tab_icon(engine::Button& target, std::string_view texture, double max_width = 44);
// tab_icon with the difficulty's picture; a warning and no change when it is missing.
void difficulty_icon(engine::Button& target, const engine::Content& content, std::string_view id,
                     double max_width = 44);

}  // namespace game::field_guide_style
