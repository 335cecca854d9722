/*
 * Draws the iron face behind whatever the margin container holds, at the container's full size.
 */
#include "game/battle_ui/battle_wave_plate.h"

#include "game/kit/battle_hud_style.h"

namespace game::battle_ui {

BattleWavePlate::BattleWavePlate(std::string name) : engine::MarginContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    // The margins are theme constants, so the container lays out around them: content of 200 by 30
    // needs a plate of 296 by 46.
    add_theme_constant_override("margin_left", MARGIN_X);
    add_theme_constant_override("margin_right", MARGIN_X);
    add_theme_constant_override("margin_top", MARGIN_Y);
    add_theme_constant_override("margin_bottom", MARGIN_Y);
}

void BattleWavePlate::draw(engine::Canvas& canvas) { battle_hud_style::face()->draw(canvas, {{0, 0}, size()}); }

}  // namespace game::battle_ui
