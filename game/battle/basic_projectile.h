// The homing arrow of the Basic Tower and the bolt of the Sniper Tower. After a hit an
// arrow may chain to the nearest enemy around it (each hop at 60% of the last), a bolt
// may pierce on to the nearest enemy ahead at full damage. Hits can be critical, slay a
// weakened non-boss outright, and weigh more against bosses, by the run modifiers. The
// critical rolls come from the hit generator of its tree's CreatureLibrary (none there:
// no critical hits).
#pragma once

#include <vector>

#include "game/battle/projectile.h"

namespace game {

class BasicProjectile : public Projectile {
public:
    static constexpr double DEFAULT_SPEED = 400.0;
    static constexpr double DEFAULT_DAMAGE = 2.0;
    static constexpr double CHAIN_RADIUS = 140.0;
    static constexpr double CHAIN_DAMAGE = 0.6;
    static constexpr double PIERCE_REACH = 260.0;
    static constexpr double PIERCE_COS = 0.3;
    static constexpr double CRIT_BASE = 2.0;
    static constexpr double EXECUTE_DAMAGE = 1e30;
    static constexpr double SHOWN_CAP = 1e9;

    BasicProjectile() : Projectile("BasicProjectile", DEFAULT_SPEED, DEFAULT_DAMAGE) {}

    int hops_left() const { return hops_; }
    const std::vector<engine::NodeRef<engine::Area2D>>& enemies_hit() const { return hit_; }
    bool pierces() const { return tower_id == "sniper_tower"; }

protected:
    void on_launch() override;
    void strike() override;

private:
    void hit(engine::Area2D& victim);
    engine::Area2D* next_victim() const;
    bool already_hit(const engine::Area2D* a) const;

    int hops_ = 0;
    std::vector<engine::NodeRef<engine::Area2D>> hit_;
};

}  // namespace game
