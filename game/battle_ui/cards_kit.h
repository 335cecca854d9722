// Puts the pause menu, the victory and defeat cards and the campaign tips into the battle
// widget kit, in place of their stand-ins. Called once at start-up.
#pragma once

#include "game/battle_ui/level_menu_host.h"

namespace engine {
class OsServices;
class SteamClient;
}  // namespace engine

namespace game {

struct BattleWidgetKit;

// os opens the finale's store page (steam: the overlay, when the edition has a client);
// make_screen makes the pause menu's side screens (stand-ins until the real ones are given).
void install_cards_kit(BattleWidgetKit& kit, engine::OsServices& os, engine::SteamClient* steam = nullptr,
                       OverlayScreenMaker make_screen = make_stand_in_overlay);

}  // namespace game
