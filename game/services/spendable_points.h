// The points the player can spend now: what the camp's SKILLS badge and the victory card's
// skill-point button show.
#pragma once

namespace game {

class SkillManager;

// The available points when there are some and at least one talent or ability can be trained
// with them; otherwise 0 (unspent points that nothing can take are not offered).
int spendable_points(const SkillManager& skills);

}  // namespace game
