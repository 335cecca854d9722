#include "game/front/front_screens.h"

#include <memory>
#include <string>

#include "game/front/language_welcome.h"
#include "game/front/title_screen.h"
#include "game/services/screen_switcher.h"

namespace game {

void register_front_screens(ScreenSwitcher& screens) {
    screens.add_screen(std::string(ScreenSwitcher::MAIN_MENU), [] { return std::make_unique<TitleScreen>(); });
}

bool open_first_screen(ScreenSwitcher& screens) { return screens.change_to<LanguageWelcome>().accepted(); }

}  // namespace game
