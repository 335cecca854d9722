// Rowan Thorn's lessons, spoken over the first five stages of the Grimwood Frontier: three
// pages on stage 1 and two on each of stages 2 to 5, each teaching one thing.
#pragma once

#include <array>
#include <vector>

#include "game/battle/briefing_pages.h"

namespace game::grimwood_dialogue {

inline constexpr int LESSON_STAGES = 5;

// LESSONS[stage - 1]: the pages of that stage, voices filled in.
const std::array<std::vector<DialoguePage>, LESSON_STAGES>& LESSONS();

// A copy of the stage's pages; empty for any stage outside 1 to 5.
std::vector<DialoguePage> pages_for(int stage);

}  // namespace game::grimwood_dialogue
