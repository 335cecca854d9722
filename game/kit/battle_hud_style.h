// The battle kit: the iron button and iron panel faces of the battle interface and the
// iron button look, with its text colours and tints.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/style_box.h"
#include "game/kit/palette.h"

namespace engine {
class Button;
}

namespace game::battle_hud_style {

inline constexpr std::string_view IRON_BUTTON = "assets/buttons/battle/iron_button";
inline constexpr std::string_view IRON_PANEL = "assets/buttons/battle/iron_panel";

inline constexpr engine::Color FONT = palette::HUD_GOLD;
inline constexpr engine::Color FONT_HOVER = palette::GOLD_HOVER;
inline constexpr engine::Color FONT_PRESSED = palette::HUD_GOLD_PRESSED;
inline constexpr engine::Color FONT_LIT = palette::GOLD_LIT;
inline constexpr engine::Color FONT_DISABLED = palette::DISABLED_TEXT;
inline constexpr engine::Color OUTLINE = palette::HUD_OUTLINE;

inline constexpr engine::Color HOT{1.18, 1.12, 1.0};
inline constexpr engine::Color PRESSED{0.72, 0.66, 0.6};
inline constexpr engine::Color LIT{1.3, 1.14, 0.9};
inline constexpr engine::Color DISABLED{0.55, 0.5, 0.45};

// The iron button picture cut in nine (36/36/14/14), content 42/42/6/6.
std::shared_ptr<engine::StyleBoxTexture> face(engine::Color tint = engine::Color::white());
// The iron panel picture cut in nine (40/40/30/30), content 52/52/40/40.
std::shared_ptr<engine::StyleBoxTexture> panel(engine::Color tint = engine::Color::white());
// The iron button's left content margin.
double content_left();

void button(engine::Button& target, int font_size = 26, bool toggle = false);

}  // namespace game::battle_hud_style
