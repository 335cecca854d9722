#include "game/progression/honors_screens.h"

#include <memory>
#include <string>

#include "game/progression/achievements_screen.h"
#include "game/services/screen_switcher.h"

namespace game {

void register_honors_screens(ScreenSwitcher& screens) {
    screens.add_screen(std::string(AchievementsScreen::NAME), [&screens] {
        // The title's plaque asks for the catalogue in its opening's options, which last for
        // that opening alone: the next opening (from the camp) is the full hall.
        return std::make_unique<AchievementsScreen>(screens.context(), screens.opened_with().catalogue_only);
    });
}

BattleOverlayScreen make_honors_overlay(const ScreenContext& context) {
    return overlay_screen(std::make_unique<AchievementsScreen>(context));
}

}  // namespace game
