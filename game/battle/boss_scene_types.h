// The node type of the zone boss scenes ("zone_boss"), for the scene registry. The
// boss's parts are the enemy scene's, so the enemy's types must be registered as well.
#pragma once

namespace engine {
class SceneTypeRegistry;
}

namespace game {

void register_boss_types(engine::SceneTypeRegistry& types);

}  // namespace game
