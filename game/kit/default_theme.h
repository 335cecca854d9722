// The game's look for every engine control: dark leather and wood with gold trim,
// parchment text and a gold serif for headings. Installed on the Gui at start-up.
#pragma once

#include <memory>

#include "engine/ui/theme.h"

namespace game {

// A fresh copy of the look, for a test or a screen that changes it.
std::shared_ptr<engine::Theme> make_default_theme();
// The shared copy the Gui is given; never changed.
const std::shared_ptr<const engine::Theme>& default_theme();

}  // namespace game
