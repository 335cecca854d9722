// The node types of the tower, plot and projectile scenes, for the scene registry:
// "basic_tower", "tower_plot", "basic_projectile", "frost_projectile" and
// "splash_projectile", and "TowerPicture" (a frame set drawn about an offset), plus the
// enemy scenes' parts they share (shapes).
#pragma once

#include <memory>
#include <string>

#include "game/battle/battle_scene_types.h"

namespace engine {
class Content;
class Node;
class SceneTypeRegistry;
}  // namespace engine

namespace game {

struct ProjectileScene;

// What the tower types load while a scene is read.
struct TowerTypeSources {
    // Frame sets by packaged path (the game's: the creature library's frame sets).
    FrameSetSource frame_sets;
    // Where a tower's projectile scene is read from; none leaves towers without shots.
    const engine::Content* content = nullptr;
};

// Registers the tower types (and the enemy scenes' types, see battle_scene_types.h). The
// registry and the content must outlive the towers it makes: their shots are built from it.
void register_tower_types(engine::SceneTypeRegistry& types, TowerTypeSources sources);

// A projectile scene by content path, read once and built fresh for each shot; an empty
// maker (with one warning) when the path names no readable scene.
ProjectileScene projectile_scene_at(engine::SceneTypeRegistry& types, const engine::Content& content,
                                    const std::string& path);

}  // namespace game
