// What the kit adds to the game's tables: its scene type and the stand-in screens.
#pragma once

#include <functional>
#include <string_view>

#include "engine/render/texture.h"

namespace engine {
class SceneTypeRegistry;
}

namespace game {

class ScreenSwitcher;

// A picture by packaged path ("assets/backgrounds/stage_1"); null when it cannot be loaded.
using PictureSource = std::function<engine::TexturePtr(std::string_view path)>;

// "Sprite2D": a picture placed in a scene (texture, centered); a missing picture leaves the
// sprite empty and is named in the report.
void register_kit_types(engine::SceneTypeRegistry& types, PictureSource picture);

// The plain stand-ins for screens still to come (see stand_in_screen.h). They are added
// first; a built screen registered after replaces its stand-in.
void register_kit_screens(ScreenSwitcher& screens);

}  // namespace game
