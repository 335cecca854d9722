// What the developer menu recognises in the running game: the battle (the campaign's or the
// Maelstrom's battle screen, whichever is the current scene) and, among the battle's direct
// children, its enemies, towers, plots and shots. Everything the menu does to a battle goes
// through these; nothing here changes the battle.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
class SceneTree;
}  // namespace engine

namespace game {

class BasicEnemy;
class BasicTower;
class Projectile;
class StageScreen;
class TowerPlot;

namespace dev_battle {

// Where the map point falls without a battle or a road.
inline constexpr engine::Vec2 SCREEN_CENTRE{960.0, 540.0};

// The current scene when it is a battle; null otherwise.
StageScreen* current(const engine::SceneTree& tree);

// What a field child is; null when it is none of it (a tower is never a shot).
BasicEnemy* enemy(engine::Node& node);
BasicTower* tower(engine::Node& node);
TowerPlot* plot(engine::Node& node);
Projectile* projectile(engine::Node& node);

// The enemies and towers among the battle's direct children; none without a battle.
std::vector<BasicEnemy*> enemies(StageScreen* battle);
std::vector<BasicTower*> towers(StageScreen* battle);

// Halfway along the battle's main road (by length), in world coordinates; the screen's
// centre without a battle, a road or a curve.
engine::Vec2 map_point(StageScreen* battle);

}  // namespace dev_battle
}  // namespace game
