// The front end's place in the game's start: its named screen and the first screen a start opens.
#pragma once

namespace game {

class ScreenSwitcher;

// The title screen under ScreenSwitcher::MAIN_MENU.
void register_front_screens(ScreenSwitcher& screens);
// Opens the language welcome, which asks for a language on the first start and otherwise
// passes straight on to the title. False when the switcher refused it.
bool open_first_screen(ScreenSwitcher& screens);

}  // namespace game
