// The game's names for what it builds: the node types its scene files name, and the
// screens the switcher opens by name. Each later type or screen adds one line here.
#pragma once

#include <functional>
#include <string_view>

#include "engine/render/texture.h"
#include "game/battle/battle_scene_types.h"

namespace engine {
class Content;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

class ScreenSwitcher;

// What the scene types load while a scene is read.
struct SceneTypeSources {
    // A picture by packaged path ("assets/backgrounds/stage_1"); null when it cannot be loaded.
    std::function<engine::TexturePtr(std::string_view path)> picture;
    // A creature frame set by packaged path ("assets/characters/mob_pack/wraith"); null when
    // it cannot be loaded.
    FrameSetSource frame_sets;
    // Where the towers' projectile scenes are read from; none leaves towers without shots.
    // It must outlive the registry and the towers it makes.
    const engine::Content* content = nullptr;
};

// Adds the game's node types to types: "Sprite2D" (a picture: texture, centered), the
// enemy scene's types ("basic_enemy" and its parts, see battle_scene_types.h) and the
// tower, plot and projectile scenes' types (see tower_scene_types.h).
// Still to come: "test_level" and "rift_level" (the stage drivers). Until a type is here,
// a node of it loads as a placeholder and the report names the type.
void register_scene_types(engine::SceneTypeRegistry& types, SceneTypeSources sources);

// Adds the screens the game opens by name, the names SettingsManager.return_scene_path
// holds ("main_menu" for the title screen, the camp map, ...), to the switcher's table.
void register_named_screens(ScreenSwitcher& screens);
// The plain stand-ins for screens still to come (see stand_in_screen.h); register_named_screens
// adds them first, and a built screen registered after replaces its stand-in.
void register_stand_in_screens(ScreenSwitcher& screens);

}  // namespace game
