// Puts the battle interface's purse, hearts, wave controls, boss bar, build menu and
// tower card into the driver's widget kit; the slots it leaves alone keep their stand-ins.
#pragma once

namespace game {
struct BattleWidgetKit;
class Services;
}  // namespace game

namespace game::battle_ui {

void install_battle_hud(BattleWidgetKit& kit, Services& services);

}  // namespace game::battle_ui
