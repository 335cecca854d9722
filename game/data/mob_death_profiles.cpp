/*
 * Looks up a creature's death style and tint by id, and names styles as text; both fall back to
 * the plain fall.
 */
#include "game/data/mob_death_profiles.h"

namespace game::mob_death_profiles {

DeathProfile profile(std::string_view id) {
    for (const KindDeath& row : PROFILES)
        if (row.id == id) return row.profile;
    return DEFAULT_PROFILE;
}

std::string_view style_name(DeathStyle style) {
    switch (style) {
        case DeathStyle::Fall:
            return "fall";
        case DeathStyle::Heavy:
            return "heavy";
        case DeathStyle::Bone:
            return "bone";
        case DeathStyle::Beast:
            return "beast";
        case DeathStyle::Slime:
            return "slime";
        case DeathStyle::Spore:
            return "spore";
        case DeathStyle::Spirit:
            return "spirit";
        case DeathStyle::Stone:
            return "stone";
        case DeathStyle::Ice:
            return "ice";
        case DeathStyle::Ember:
            return "ember";
    }
    // Reached only by a value outside the enum. With no default label, compilers can warn when a
    // new style lacks a case.
    return "fall";
}

}  // namespace game::mob_death_profiles
