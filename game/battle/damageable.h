// What every battle target offers: anything that can take damage (enemies and bosses)
// is found by towers, projectiles, supplies and abilities through this.
#pragma once

namespace game {

class Damageable {
public:
    virtual ~Damageable() = default;
    // The damage `amount` would do before any shield; 0 once the target is resolved.
    virtual double damage_after_resistance(double amount) const = 0;
    virtual void take_damage(double amount) = 0;
};

}  // namespace game
