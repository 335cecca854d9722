// The frost bolt: it hurts the enemy it strikes (more when that enemy is frozen), chills
// everything around the impact (the struck enemy too), can hurt the others in the chill,
// and from a rank-5 tower counts toward the struck enemy's freeze.
#pragma once

#include "game/battle/projectile.h"

namespace game {

class FrostProjectile : public Projectile {
public:
    static constexpr double DEFAULT_SPEED = 500.0;
    static constexpr double DEFAULT_DAMAGE = 1.5;

    FrostProjectile() : Projectile("FrostProjectile", DEFAULT_SPEED, DEFAULT_DAMAGE) {}

    double slow_factor = 0.5;
    double slow_duration = 2.0;
    double chill_radius = 90.0;

    // The chill's pace factor, length and radius under the present run modifiers.
    double chill_factor() const;
    double chill_duration() const;
    double chill_reach() const;

protected:
    void strike() override;

private:
    void chill(engine::Vec2 place, engine::Area2D* struck);
};

}  // namespace game
