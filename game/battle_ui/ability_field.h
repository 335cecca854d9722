// The battle as the player's abilities and the supplies drawer see it: what they read of
// the stage driver, the few requests they make of it, and its enemies, towers and roads.
// The stage driver serves it; tests serve it with a small field of their own.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/battle/battle.h"

namespace engine {
class Control;
class Node2D;
class Path2D;
}  // namespace engine

namespace game {

class BasicEnemy;
class BasicTower;
class RunModifiers;

class AbilityField {
public:
    virtual ~AbilityField() = default;

    virtual bool level_over() const = 0;
    virtual bool nuclear_pending() const = 0;
    virtual bool wave_in_progress() const = 0;
    virtual int level_number() const = 0;
    // Seconds of a running Map Freeze, 0 when none runs.
    virtual double map_freeze_left() const = 0;
    virtual bool is_nuclear_blocked() const = 0;
    virtual double dynamite_radius() const { return 180.0; }
    virtual double area_freeze_radius() const { return 180.0; }

    // Spends one supply and applies it at a world point; false when refused (nothing spent).
    virtual bool use_battle_item(std::string_view id, engine::Vec2 at) = 0;
    virtual void close_tower_menu() = 0;
    virtual void close_tower_stats() = 0;

    // Enemies and bosses on the field that are not being removed, in the battle's order.
    virtual std::vector<BasicEnemy*> battle_enemies() const = 0;
    // The towers standing in the battle.
    virtual std::vector<BasicTower*> built_towers() const = 0;
    // The road whose end is the exit; nullptr when the stage has none.
    virtual const engine::Path2D* main_road() const = 0;
    // Every road an enemy may walk (the endless battle's arms); empty means the main road.
    virtual std::vector<const engine::Path2D*> battle_paths() const { return {}; }
    // The run-modifier stack, or nullptr without one.
    virtual const RunModifiers* run_mods() const = 0;

    // The battle's drawing root: its transform to the screen is the view transform.
    virtual engine::Node2D& world() = 0;
    // The HUD container every battle widget lives in.
    virtual engine::Control& hud_layer() = 0;
    // The size of the visible view in screen pixels.
    virtual engine::Vec2 view_size() const { return {1920.0, 1080.0}; }
    // The abilities' cooldowns and Last Stand's shield: the battle's, or the field's own.
    virtual AbilityLedger& ability_ledger() { return own_ledger_; }

private:
    AbilityLedger own_ledger_;
};

}  // namespace game
