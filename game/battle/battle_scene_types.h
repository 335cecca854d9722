// The node types of the battle's enemy scenes, for the scene registry: the enemy itself
// ("basic_enemy") and the parts its scene is made of.
#pragma once

namespace engine {
class SceneLoader;
}

namespace game {

// Registers "basic_enemy", and "AnimatedSprite2D", "CollisionShape2D" and "FilledRect"
// unless the loader knows them already.
void register_enemy_types(engine::SceneLoader& loader);

}  // namespace game
