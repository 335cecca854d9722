// The node type of the stage scenes' root ("test_level"), for the scene registry: the stage
// screen with the settings its scene sets, and the means to open the enemy, tower, plot and
// boss scenes it names.
#pragma once

#include "game/battle/battle_scene_types.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Content;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

// Registers "test_level", whose screens build their widgets with `widgets`. The registry, the
// content and what `widgets` names must outlive the screens it makes.
void register_stage_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                          StageWidgets widgets = {});

}  // namespace game
