// What the Hall of Honors adds to the game's tables: the named screen "achievements" (the
// catalogue when its opening asks for it) and its maker over the paused battle.
#pragma once

#include "game/stage/stage_widgets.h"

namespace game {

class ScreenSwitcher;
struct ScreenContext;

// Registered after the kit's stand-ins, it replaces the achievements stand-in.
void register_honors_screens(ScreenSwitcher& screens);

// The hall over the paused battle, with the battle's screen's services.
BattleOverlayScreen make_honors_overlay(const ScreenContext& context);

}  // namespace game
