// How a tower picks whom to shoot among the enemies in its range: its five target modes, the
// order the card cycles them in, and the choice itself.
#pragma once

#include <vector>

#include "engine/core/node.h"

namespace engine {
class Area2D;
}

namespace game {

enum class TargetMode { FirstInRange = 0, HighestHealth = 1, FurthestAlong = 2, Last = 3, LowestHealth = 4 };

// The card's cycle of the modes.
inline constexpr TargetMode TARGET_MODE_ORDER[5] = {TargetMode::FurthestAlong, TargetMode::Last,
                                                    TargetMode::LowestHealth, TargetMode::HighestHealth,
                                                    TargetMode::FirstInRange};

// The mode after `mode` (a TargetMode number) in the card's cycle, backwards for a negative direction.
TargetMode next_target_mode(int mode, int direction);

// The enemy to shoot among those in range, by target mode (a TargetMode number; another number
// takes the first eligible); none when none is eligible. Frozen enemies are passed over when
// skip_frozen.
engine::Area2D* pick_target(const std::vector<engine::NodeRef<engine::Area2D>>& in_range, int mode, bool skip_frozen);

// The same choice, taking every enemy that is no longer present off `in_range` in the same walk.
engine::Area2D* drop_gone_and_pick(std::vector<engine::NodeRef<engine::Area2D>>& in_range, int mode, bool skip_frozen);

}  // namespace game
