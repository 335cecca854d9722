// The node types of the tower, plot and projectile scenes, for the scene registry:
// "basic_tower", "tower_plot", "basic_projectile", "frost_projectile" and
// "splash_projectile", plus the enemy scenes' parts they share (pictures and shapes).
#pragma once

#include <memory>
#include <string>

namespace engine {
class Node;
class SceneLoader;
}  // namespace engine

namespace game {

struct ProjectileScene;

// The loader must outlive the towers it makes: their projectile scenes load through it.
void register_tower_types(engine::SceneLoader& loader);

// A projectile scene by content path, read once and built fresh for each shot; an empty
// maker (with one warning) when the path names no readable scene.
ProjectileScene projectile_scene_at(const engine::SceneLoader& loader, const std::string& path);

}  // namespace game
