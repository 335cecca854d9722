// Drawing pieces the battle readouts share: the leather palette, the capsule, outlined
// text on a baseline, the heart outline and colour arithmetic.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/font.h"

namespace engine {
class Canvas;
class Control;
}  // namespace engine

namespace game::battle_ui::hud_paint {

inline constexpr engine::Color LEATHER{0.11, 0.075, 0.05, 0.88};
inline constexpr engine::Color LEATHER_RIM{0.62, 0.36, 0.05};
inline constexpr engine::Color SHADOW{0, 0, 0, 0.45};
inline constexpr engine::Color DIGITS{1.0, 0.93, 0.72};
inline constexpr engine::Color DIGITS_OUTLINE{0.18, 0.1, 0.03};

// A rounded box with a rim and a drop shadow.
void rounded_box(engine::Canvas& canvas, const engine::Rect2& rect, engine::Color fill, engine::Color rim,
                 double rim_px, double radius, engine::Color shadow = {0, 0, 0, 0}, double shadow_size = 0,
                 engine::Vec2 shadow_offset = {});
// The readouts' leather capsule over rect.
void leather_pill(engine::Canvas& canvas, const engine::Rect2& rect);

// The interface font of the control at a size (never null while a system font exists).
engine::FontPtr font(const engine::Control& control, int size_px);
// Advance width of the text; 0 for an empty text or no font.
double text_width(const engine::FontPtr& font, std::string_view text);
// One line whose baseline starts at `baseline_left`, with an outline under the fill.
void text(engine::Canvas& canvas, const engine::FontPtr& font, std::string_view text, engine::Vec2 baseline_left,
          engine::Color fill, int outline_px = 0, engine::Color outline = {0, 0, 0, 1});
// The same, centred horizontally on x.
void text_centred(engine::Canvas& canvas, const engine::FontPtr& font, std::string_view text,
                  engine::Vec2 baseline_centre, engine::Color fill, int outline_px = 0,
                  engine::Color outline = {0, 0, 0, 1});

// The heart: 32 points of the classic curve, its widest half-width given, centred on 0.
std::vector<engine::Vec2> heart_outline(double half_width);
// The colour moved toward black by `amount` (0.25 = 25 % darker); alpha kept.
engine::Color darkened(engine::Color c, double amount);
engine::Color with_alpha(engine::Color c, double alpha);

}  // namespace game::battle_ui::hud_paint
