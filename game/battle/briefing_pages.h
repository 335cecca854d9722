// The pages of spoken dialogue a stage opens with: the guide's lessons on the first five
// stages and one companion's warning on the first stage of every later zone. Pure data,
// so the campfire can recall a briefing without building its overlay.
#pragma once

#include <string>
#include <vector>

#include "game/data/dialogue_page.h"

namespace game {

// The briefing pages of a stage, copied: the guide's lessons for stages 1 to 5, the zone
// companion's one page for stages 6, 11, ..., 46, and nothing for every other stage.
std::vector<DialoguePage> briefing_pages(int stage);

// The voice clip of a page: "assets/audio/voices/briefing/<speaker id>_<stage>_<page from 1>".
std::string briefing_voice_path(const std::string& speaker_id, int stage, int page);

}  // namespace game
