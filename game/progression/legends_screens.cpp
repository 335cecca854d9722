/*
 * Makes the same rankings screen two ways: a maker stored in the switcher, which reads the
 * switcher's context when it runs, and an overlay built at once from the caller's context.
 */
#include "game/progression/legends_screens.h"

#include <memory>
#include <string>

#include "game/progression/leaderboards_screen.h"
#include "game/services/screen_switcher.h"

namespace game {

void register_legends_screens(ScreenSwitcher& screens) {
    screens.add_screen(std::string(LeaderboardsScreen::NAME),
                       [&screens] { return std::make_unique<LeaderboardsScreen>(screens.context()); });
}

BattleOverlayScreen make_legends_overlay(const ScreenContext& context) {
    return overlay_screen(std::make_unique<LeaderboardsScreen>(context));
}

}  // namespace game
