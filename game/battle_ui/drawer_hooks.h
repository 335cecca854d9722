// What the ability bar and the supplies drawer need of their screen besides the Battle they
// are handed: where the battle is drawn, the HUD they sit in, the size of the view and the
// closing of the field's panels. Everything battle-like they read on the Battle itself.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Control;
class Node2D;
}  // namespace engine

namespace game {

class BasicEnemy;
class BasicTower;
class Battle;

struct DrawerHooks {
    // The battle's drawing root: its transform to the screen is the view transform.
    engine::Node2D* world = nullptr;
    // The HUD container every battle widget lives in.
    engine::Control* hud = nullptr;
    // Closes the build menu and the tower card before an ability or a supply is aimed.
    std::function<void()> close_field_panels;
    // The size of the visible view in screen pixels; 1920×1080 when not given.
    std::function<engine::Vec2()> view_size;
};

// The enemies and bosses on the field that are not being removed, in the battle's order.
std::vector<BasicEnemy*> field_enemies(const Battle& battle);
// The towers standing in the battle.
std::vector<BasicTower*> standing_towers(const Battle& battle);
engine::Vec2 view_size_of(const DrawerHooks& hooks);
void close_field_panels(const DrawerHooks& hooks);

}  // namespace game
