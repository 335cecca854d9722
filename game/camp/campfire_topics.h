// What the campfire conversation says, worked out from the progress alone: the favour
// topic's caption, the recall captions, the tale locks, the favour offer and the scouting
// report. No widgets here, so every line can be checked on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/camp/campfire_data.h"
#include "game/camp/campfire_guests.h"
#include "game/data/dialogue_page.h"

namespace game {
class LevelManager;
namespace balance {
struct Preset;
}
}  // namespace game

namespace game::campfire {

struct Topic {
    std::string caption;  // without the trailing "  →"
    bool enabled = true;
};

// The favour topic for the companion: resting, carried, or on offer.
Topic favour_topic(const LevelManager& levels, const Guest& guest);
// The recall topic's caption for one of the companion's stages.
std::string recall_caption(int stage);

// Why a tale is still closed, "" when it is open. tide_now: the tide that counts now (0 none).
std::string tale_lock_text(const campfire_data::Tale& tale, const Guest& guest, const LevelManager& levels,
                           int tide_now);

// The favour offer's page, and whether accepting is offered (not when it is already carried).
struct Offer {
    std::string text;
    bool offered = false;
};
Offer favour_offer(const campfire_data::Favour& favour, const LevelManager& levels);

// The scouting report for the companion's zone: its target stage, its two pages and the
// creature kinds shown under the second (in roster order, at most seven).
struct Scouting {
    int stage = 0;
    std::vector<DialoguePage> pages;
    std::vector<std::string> roster;
};
Scouting scouting_report(const Guest& guest, const LevelManager& levels, const balance::Preset& difficulty);

}  // namespace game::campfire
