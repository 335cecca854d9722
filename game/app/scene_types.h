// The game's tables, filled in one place: the node types its scene files name and the
// screens the switcher opens by name. Each folder registers its own (register_<folder>_types,
// register_<folder>_screens); a new one adds one line here.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/io/user_dir.h"
#include "engine/render/texture.h"
#include "game/battle/battle_scene_types.h"
#include "game/kit/kit_registrations.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Content;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

class ScreenSwitcher;

// What the scene types load while a scene is read.
struct SceneTypeSources {
    // A picture by packaged path; null when it cannot be loaded.
    PictureSource picture;
    // A creature frame set by packaged path ("assets/characters/mob_pack/wraith"); null when
    // it cannot be loaded.
    FrameSetSource frame_sets;
    // Where the towers' projectile scenes are read from; none leaves towers without shots.
    // It must outlive the registry and the towers it makes.
    const engine::Content* content = nullptr;
    // What the stage screens build their widgets with.
    StageWidgets stage_widgets;
    // The user folder, where the Maelstrom keeps the profile's saved descent; none saves nothing.
    std::optional<engine::UserDir> user_dir;
};

// Adds the game's node types to types: "Sprite2D" (see kit_registrations.h), the enemy
// scene's types ("basic_enemy" and its parts, see battle_scene_types.h), the tower, plot
// and projectile scenes' types (see tower_scene_types.h), the bosses' and the levels'.
// Until a type is here, a node of it loads as a placeholder and the report names the type.
void register_scene_types(engine::SceneTypeRegistry& types, SceneTypeSources sources);

// Adds the screens the game opens by name (game/services/screen_names.h) to the switcher's
// table: the stand-ins first, then the built screens of each folder, which replace theirs.
void register_named_screens(ScreenSwitcher& screens);

// Both, for the switcher's own registry and table: pictures come through its tree's shared
// cache (so a screen and its scene share them), frame sets from its tree's CreatureLibrary.
// The stage screens build their widgets with stage_widgets.
// user_dir: where the Maelstrom saves a descent (none: never).
void register_game(ScreenSwitcher& screens, const engine::Content& content, StageWidgets stage_widgets = {},
                   std::optional<engine::UserDir> user_dir = {});

}  // namespace game
