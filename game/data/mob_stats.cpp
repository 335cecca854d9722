/*
 * Looks up a creature kind's factors in the table and turns them into encyclopedia text. An
 * unlisted id falls back to neutral factors, so describe reports 100% health, 100% speed and 0%
 * resistance for it, and is_kind tells the two cases apart.
 */
#include "game/data/mob_stats.h"

#include <fmt/format.h>

namespace game::mob_stats {

namespace {

const KindRow* find(std::string_view id) {
    for (const KindRow& row : PROFILES)
        if (row.id == id) return &row;
    return nullptr;
}

}  // namespace

Profile profile(std::string_view id) {
    const KindRow* row = find(id);
    return row ? row->profile : Profile{};
}

bool is_kind(std::string_view id) { return find(id) != nullptr; }

std::string describe(std::string_view id) {
    const Profile p = profile(id);
    return fmt::format(
        "Health: {:.0f}% of wave base. Speed: {:.0f}% of wave base. Damage resistance: {:.0f}%. All attacks are "
        "reduced by resistance; slows and freezes still work normally.",
        p.health_multiplier * 100.0, p.speed_multiplier * 100.0, p.damage_resistance * 100.0);
}

}  // namespace game::mob_stats
