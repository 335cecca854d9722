// Reads a tower scene's build-menu portrait: the scene is made only to look at its
// picture's idle animation, frame 0, and freed at once.
#pragma once

#include <string_view>

#include "engine/render/texture.h"

namespace engine {
class Content;
class SceneLoader;
}  // namespace engine

namespace game::battle_ui {

// Frame 0 of the "idle" animation of the scene's animated picture; empty when the scene
// cannot be read or has no such picture.
engine::TextureRegion tower_portrait(const engine::Content& content, const engine::SceneLoader& loader,
                                     std::string_view scene_path);

}  // namespace game::battle_ui
