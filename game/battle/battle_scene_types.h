// The node types of the battle's enemy scenes, for the scene registry: the enemy itself
// ("basic_enemy") and the parts its scene is made of.
#pragma once

#include <functional>
#include <string_view>

#include "game/services/frame_sets.h"

namespace engine {
class SceneTypeRegistry;
}

namespace game {

// A frame set by packaged path; null when it cannot be loaded (the game's: the creature
// library's frame sets).
using FrameSetSource = std::function<FramesPtr(std::string_view path)>;

// Registers "basic_enemy", and "AnimatedSprite2D" (its "frames" read through
// `frame_sets`), "CollisionShape2D" and "FilledRect" unless the registry knows them already.
void register_enemy_types(engine::SceneTypeRegistry& types, FrameSetSource frame_sets);

}  // namespace game
