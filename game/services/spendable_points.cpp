#include "game/services/spendable_points.h"

#include <algorithm>

#include "game/services/skill_manager.h"

namespace game {

int spendable_points(const SkillManager& skills) {
    const int points = skills.available_points();
    if (points <= 0) return 0;
    const auto& table = skills::SKILLS();
    const bool trainable = std::any_of(table.begin(), table.end(),
                                       [&](const skills::SkillRecord& row) { return skills.can_upgrade(row.id); });
    return trainable ? points : 0;
}

}  // namespace game
