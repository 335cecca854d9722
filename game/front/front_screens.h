// The front end's place in the game's start: its named screens and the first screen a start opens.
#pragma once

namespace game {

class ScreenSwitcher;

// The front end's named screens: the title (screen_names::MAIN_MENU), the settings family
// and the pages and libraries they open.
void register_front_screens(ScreenSwitcher& screens);
// Opens the language welcome, which asks for a language on the first start and otherwise
// passes straight on to the title. False when the switcher refused it.
bool open_first_screen(ScreenSwitcher& screens);

}  // namespace game
