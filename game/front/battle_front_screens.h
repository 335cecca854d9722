// Puts the real settings screen into the battle's widget kit, where the pause menu's
// Settings entry opens it over the paused battle.
#pragma once

namespace game {

struct BattleWidgetKit;

void install_front_screens(BattleWidgetKit& kit);

}  // namespace game
