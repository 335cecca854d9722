// The chronicle's place in the game's tables: the named screen "encyclopedia" (the camp map's
// ENCYCLOPEDIA and the developer menu open it) and the same screen made over the paused
// battle for the pause menu's Bestiary.
#pragma once

#include "game/progression/encyclopedia_data.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Node;
}

namespace game {

class ScreenSwitcher;

// Registered after the stand-ins, so it replaces the encyclopedia's.
void register_chronicle_screens(ScreenSwitcher& screens);

// The chronicle over the battle, with the battle's screen's services.
BattleOverlayScreen make_chronicle_overlay(const ScreenContext& context);

// What the chronicle reads, from the tree `node` is in: the switcher's scene types for the
// tower scenes (none without a switcher), the creature library's frame sets and the picture
// cache. Each lookup reads nothing once its service is gone.
encyclopedia_data::ChronicleSources live_chronicle_sources(const engine::Node& node, ScreenSwitcher* screens);

}  // namespace game
