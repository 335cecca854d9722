// What the battle's screen hands its coaching (BattleTips): the widgets a tip points at, each a
// question asked as the widget stands. The tips read everything else from the battle.
#pragma once

#include "game/battle_ui/battle_tips.h"

namespace game {

class StageScreen;

BattleTipsWidgets stage_tips_widgets(StageScreen& screen);

}  // namespace game
