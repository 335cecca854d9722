/*
 * Fills the kit's settings_screen slot with a factory that makes a new SettingsScreen, wrapped by
 * overlay_screen(), on each call.
 */
#include "game/front/battle_front_screens.h"

#include <memory>

#include "game/battle/battle_widgets.h"
#include "game/front/settings_screen.h"

namespace game {

void install_front_screens(BattleWidgetKit& kit) {
    kit.settings_screen = [] { return overlay_screen(std::make_unique<SettingsScreen>()); };
}

}  // namespace game
