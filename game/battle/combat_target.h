// What towers and projectiles ask of whatever they shoot at. A battle object is known by
// what it offers: anything that can take damage is a target. The walking enemy (and the
// zone boss that extends it) answers directly; any other battle object that wants to be
// shot derives from CombatTarget. `Target` reads either through one small value.
#pragma once

#include <optional>

#include "engine/geom/area_2d.h"
#include "game/battle/damageable.h"

namespace game {

class BasicEnemy;

// A damageable battle object other than the walking enemy. The defaults say "has no such
// member": no health, no road, cannot be slowed or frozen, not a boss.
class CombatTarget : public Damageable {
public:
    virtual bool has_health() const { return false; }
    virtual double health_now() const { return 0.0; }
    virtual double health_max() const { return 0.0; }
    // Progress along its road as a fraction 0..1 of that road's length; none without a road.
    virtual std::optional<double> road_progress() const { return std::nullopt; }
    virtual bool can_be_slowed() const { return false; }
    virtual void apply_slow(double factor, double duration_sec) {
        (void)factor;
        (void)duration_sec;
    }
    virtual bool is_frozen() const { return false; }
    virtual bool takes_frost_hits() const { return false; }
    virtual void apply_frost_hit(double freeze_scale) { (void)freeze_scale; }
    virtual bool is_boss() const { return false; }
};

// A view of one overlap area as a target. Cheap to make; make a fresh one each frame.
class Target {
public:
    explicit Target(engine::Area2D* area);

    engine::Area2D* area() const { return area_; }
    // Exists and is not being removed (queued, or an enemy already resolved).
    bool present() const;
    bool can_take_damage() const { return damageable_ != nullptr; }
    bool has_health() const;
    double current_health() const;
    double max_health() const;
    std::optional<double> path_fraction() const;
    bool can_be_slowed() const;
    void apply_slow(double factor, double duration_sec) const;
    bool is_frozen() const;
    bool takes_frost_hits() const;
    void apply_frost_hit(double freeze_scale) const;
    bool is_boss() const;
    // The damage `amount` would do; the amount itself for a target without the member.
    double damage_after_resistance(double amount) const;
    void take_damage(double amount) const;

private:
    engine::Area2D* area_ = nullptr;
    Damageable* damageable_ = nullptr;
    CombatTarget* custom_ = nullptr;
    BasicEnemy* enemy_ = nullptr;
};

// Whether an area is present and can still be fought: present, damageable and, when it
// has health, above 0.
bool is_live_target(engine::Area2D* area);

}  // namespace game
