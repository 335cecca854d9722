// The front end's place in the game's start: its named screens and the first screen a start opens.
#pragma once

#include <string_view>
#include <vector>

namespace game {

class ScreenSwitcher;

// The front end's named screens: the title (screen_names::MAIN_MENU), the settings family
// and the pages and libraries they open.
void register_front_screens(ScreenSwitcher& screens);
// Opens the language welcome, which asks for a language on the first start; once one was
// chosen, the title instead. False when the switcher refused it.
bool open_first_screen(ScreenSwitcher& screens);
// The pictures that screen draws in its first frame, for the picture cache to decode while
// the window opens.
std::vector<std::string_view> first_screen_pictures(ScreenSwitcher& screens);

}  // namespace game
