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
class OsServices;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

class ScreenSwitcher;

namespace rift_tide {
class Calendar;
}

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

// What the camp map is composed with from the other screen folders: the Maelstrom's panel reads
// the saved descent in user_dir (none: nothing saved) as os allows, and the tide of tides (null:
// no tide). The calendar must outlive the switcher's screens.
struct CampComposition {
    std::optional<engine::UserDir> user_dir;
    const engine::OsServices* os = nullptr;
    const rift_tide::Calendar* tides = nullptr;
};

// Adds the screens the game opens by name (game/services/screen_names.h) to the switcher's
// table: the stand-ins first, then the built screens of each folder, which replace theirs; the
// camp map last, with the Maelstrom's panel in its zone row.
void register_named_screens(ScreenSwitcher& screens, CampComposition camp = {});

// Both, for the switcher's own registry and table: pictures come through its tree's shared
// cache (so a screen and its scene share them), frame sets from its tree's CreatureLibrary.
// The stage screens build their widgets with stage_widgets.
// user_dir: where the Maelstrom saves a descent (none: never); tides: the tide calendar the camp's
// Maelstrom panel reads (null: no tide).
void register_game(ScreenSwitcher& screens, const engine::Content& content, StageWidgets stage_widgets = {},
                   std::optional<engine::UserDir> user_dir = {}, const rift_tide::Calendar* tides = nullptr);

}  // namespace game
