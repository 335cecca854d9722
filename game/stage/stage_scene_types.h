// The node type of the stage scenes' root ("test_level"), for the scene registry: the stage
// screen with the settings its scene sets, and the means to open the enemy, tower, plot and
// boss scenes it names.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "game/battle/battle_scene_types.h"
#include "game/battle/battle_types.h"
#include "game/services/screen_context.h"
#include "game/stage/stage_widgets.h"

namespace engine {
class Content;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

class StageScreen;

// Makes the screen of a stage scene's root from the settings its scene sets.
using StageScreenMaker = std::function<std::unique_ptr<StageScreen>(StageSettings, ScreenContext)>;

// Registers `type` as a stage scene's root made by `make`: the settings read from the scene's
// props, the widgets handed on, the enemy, tower, plot and boss scenes opened from `content`.
void register_stage_type(engine::SceneTypeRegistry& types, std::string_view type, const engine::Content* content,
                         FrameSetSource frame_sets, StageWidgets widgets, StageScreenMaker make);

// Registers "test_level", whose screens build their widgets with `widgets`. The registry, the
// content and what `widgets` names must outlive the screens it makes.
void register_stage_types(engine::SceneTypeRegistry& types, const engine::Content* content, FrameSetSource frame_sets,
                          StageWidgets widgets = {});

}  // namespace game
