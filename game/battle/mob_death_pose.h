// Where a dying creature's body stands at a moment of its death effect, by death style:
// splatting, rising, crumbling or toppling, and how far the shader has dissolved it.
#pragma once

#include "engine/core/math.h"
#include "game/data/mob_death_profiles.h"

namespace game {

struct DeathPose {
    engine::Vec2 position;         // of the body, from the effect's origin on the ground
    engine::Vec2 scale{1.0, 1.0};  // over the body's starting scale
    double rotation = 0.0;         // radians
    double dissolve = 0.0;         // 0..1.08
    double flash = 0.0;            // 0..1
    double opacity = 1.0;

    static constexpr double LIFETIME = 1.15;
    static constexpr engine::Vec2 BODY_ORIGIN{0.0, -28.0};

    // The pose at `age_sec` (clamped to 0..LIFETIME) for a body facing right (1) or left (-1).
    static DeathPose at(mob_death_profiles::DeathStyle style, double facing, double age_sec);
    // Seconds into the effect at which the shader starts eating the body.
    static double dissolve_start(mob_death_profiles::DeathStyle style);
    // Whether the style's bits float up (spirit, ember, spore) rather than fall.
    static bool bits_lift(mob_death_profiles::DeathStyle style);
    // Whether the style's bits are chips (stone, bone, ice) rather than dots.
    static bool bits_are_chips(mob_death_profiles::DeathStyle style);
};

double smoothstep(double edge0, double edge1, double x);

}  // namespace game
