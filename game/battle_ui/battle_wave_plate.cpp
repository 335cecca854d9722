#include "game/battle_ui/battle_wave_plate.h"

#include "game/kit/battle_hud_style.h"

namespace game {

BattleWavePlate::BattleWavePlate(std::string name) : engine::PanelContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto face = battle_hud_style::face();
    face->set_content_margin(engine::Side::Left, MARGIN_X);
    face->set_content_margin(engine::Side::Right, MARGIN_X);
    face->set_content_margin(engine::Side::Top, MARGIN_Y);
    face->set_content_margin(engine::Side::Bottom, MARGIN_Y);
    add_theme_stylebox_override("panel", face);
}

}  // namespace game
