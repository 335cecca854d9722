// Puts the player abilities, the supplies drawer, the supply flash and the Nuclear Bomb's
// sequence into the battle widget kit, wired to the game's services.
#pragma once

namespace game {

struct BattleWidgetKit;
class Services;

void install_ability_widgets(BattleWidgetKit& kit, Services& services);

}  // namespace game
