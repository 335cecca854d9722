// What every tower shot shares: the fields the tower sets at launch, the homing flight
// toward a live target in game time, and the run-modifier and area-query helpers the
// hits read. Once launched a projectile needs its tower no more.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/geom/area_2d.h"

namespace game {

class RunModifiers;

class Projectile : public engine::Node2D {
public:
    static constexpr double STRIKE_DISTANCE = 10.0;
    static constexpr std::size_t QUERY_CAP = 64;
    static constexpr int DRAW_LAYER = 2;
    // The overlap layer targets sit on (enemies and bosses); towers and plots sit elsewhere.
    static constexpr std::uint32_t TARGET_LAYER = 1u;

    explicit Projectile(std::string name, double default_speed, double default_damage);

    engine::NodeRef<engine::Area2D> target;
    double damage = 0.0;
    double speed = 0.0;
    engine::NodeRef<RunModifiers> run_mods;
    std::string tower_id;
    bool mastery_enabled = false;

    // Multiplier and add of the run modifiers: 1 and 0 without a stack or the key.
    double mod_mult(std::string_view key) const;
    double mod_add(std::string_view key) const;

protected:
    void process(double dt_sec) override;
    // Once, before the first move.
    virtual void on_launch() {}
    // Closer than 10 px to the target.
    virtual void strike() = 0;
    // The areas touching the circle, at most 64, oldest first; empty outside a field.
    std::vector<engine::Area2D*> areas_in_circle(engine::Vec2 center, double radius) const;
    // The node new effects and shells go under: the current scene, else the parent.
    engine::Node* battle_scene() const;
    // Moves toward the target; false (and removed) when the target is gone.
    bool fly(double dt_sec);
    void remove();

    bool launched_ = false;
};

}  // namespace game
