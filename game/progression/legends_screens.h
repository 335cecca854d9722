// What the Hall of Legends adds to the game's tables: the named screen "leaderboards" and its
// maker over the paused battle.
#pragma once

#include "game/stage/stage_widgets.h"

namespace game {

class ScreenSwitcher;
struct ScreenContext;

// Registered after the kit's stand-ins, it replaces the rankings stand-in.
void register_legends_screens(ScreenSwitcher& screens);

// The rankings over the paused battle, with the battle's screen's services.
BattleOverlayScreen make_legends_overlay(const ScreenContext& context);

}  // namespace game
