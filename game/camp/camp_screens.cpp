/*
 * Registers a factory under each camp screen's name. The screens are built when a factory runs,
 * not at registration, and the context is read at that moment. The factories hold the switcher by
 * reference, so it must outlive them.
 */
#include "game/camp/camp_screens.h"

#include <memory>
#include <string>

#include "game/battle/briefing_pages.h"
#include "game/camp/campfire_screen.h"
#include "game/camp/home_base.h"
#include "game/services/screen_switcher.h"

namespace game {

void register_camp_screens(ScreenSwitcher& screens) {
    screens.add_screen(std::string(HomeBase::NAME),
                       [&screens] { return std::make_unique<HomeBase>(screens.context()); });
    screens.add_screen(std::string(CampfireScreen::NAME), [&screens] {
        CampfireScreen::Sources sources;
        sources.briefing_pages = briefing_pages;
        return std::make_unique<CampfireScreen>(screens.context(), std::move(sources));
    });
}

}  // namespace game
