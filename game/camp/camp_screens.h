// The camp's named screens: the camp map and the campfire.
#pragma once

namespace game {

class ScreenSwitcher;

void register_camp_screens(ScreenSwitcher& screens);

}  // namespace game
