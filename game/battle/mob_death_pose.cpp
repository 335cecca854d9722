/*
 * Computes a death pose as a pure function of style, facing and age, with no state between calls.
 * DeathPose::at eases the movement over the first 0.34 s, picks the motion by style, then adds
 * dissolve, flash and opacity on their own timings. The two bit queries and smoothstep serve the
 * effect's drawing, so a new style has to be considered in each switch and test here.
 */
#include "game/battle/mob_death_pose.h"

#include <algorithm>
#include <cmath>

namespace game {

using mob_death_profiles::DeathStyle;

// Eases from 0 to 1 with a flat start and end, and holds those values outside the edges. The edges
// must differ, since their distance is the divisor. From 0.7 to 1.15, x = 0.925 gives t = 0.5 and
// a result of 0.5.
double smoothstep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double DeathPose::dissolve_start(DeathStyle style) {
    switch (style) {
        case DeathStyle::Spirit:
        case DeathStyle::Ember:
        case DeathStyle::Ice:
        case DeathStyle::Stone:
        case DeathStyle::Bone:
        case DeathStyle::Spore:
            return 0.13;
        default:
            return 0.5;
    }
}

bool DeathPose::bits_lift(DeathStyle style) {
    return style == DeathStyle::Spirit || style == DeathStyle::Ember || style == DeathStyle::Spore;
}

bool DeathPose::bits_are_chips(DeathStyle style) {
    return style == DeathStyle::Stone || style == DeathStyle::Bone || style == DeathStyle::Ice;
}

DeathPose DeathPose::at(DeathStyle style, double facing, double age_sec) {
    const double age = std::clamp(age_sec, 0.0, LIFETIME);
    const double impact = std::clamp(age / 0.34, 0.0, 1.0);
    // Cubic ease-out, quick at first and then settling: at 0.17 s impact is 0.5 and e is already
    // 0.875.
    const double e = 1.0 - std::pow(1.0 - impact, 3.0);
    DeathPose p;
    p.position = BODY_ORIGIN;
    // Swings the body about the ground point and not its own centre, so rotation and position must
    // use one angle. Facing mirrors both lean and slide; with a negative lean the creature tips
    // backward.
    auto topple = [&](double lean) {
        const double angle = facing * e * lean;
        p.rotation = angle;
        p.position = BODY_ORIGIN.rotated(angle) + engine::Vec2{-10.0 * facing * e, 15.0 * e};
    };
    switch (style) {
        case DeathStyle::Slime:
            p.scale = {1.0 + 0.65 * e, 1.0 - 0.88 * e};
            p.position.y += 25.0 * e;
            break;
        case DeathStyle::Spirit:
        case DeathStyle::Ember:
        case DeathStyle::Ice:
            p.position.y -= 18.0 * e;
            p.scale = {1.0 - 0.25 * e, 1.0 + 0.2 * e};
            break;
        case DeathStyle::Stone:
        case DeathStyle::Bone:
            // The sideways shake starts at up to 4 px and dies out as impact reaches 1 at 0.34 s.
            p.position.x += 4.0 * (1.0 - impact) * std::sin(65.0 * age);
            p.position.y += 21.0 * e;
            p.scale = {1.0, 1.0 - 0.32 * e};
            break;
        case DeathStyle::Fall:
        case DeathStyle::Heavy:
        case DeathStyle::Spore:
            topple(-1.3);
            break;
        default:
            topple(-0.45);
            break;
    }
    // Early styles are fully dissolved at about 0.76 s, the others at about 1.13 s, just inside
    // the 1.15 s life.
    p.dissolve = std::clamp((age - dissolve_start(style)) / 0.58, 0.0, 1.08);
    p.flash = std::max(0.0, 1.0 - age / 0.1);
    p.opacity = 1.0 - smoothstep(0.7, LIFETIME, age);
    return p;
}

}  // namespace game
