// One page of spoken dialogue: the briefing's pages and the campfire's tales share it.
#pragma once

#include <string>

namespace game {

struct DialoguePage {
    // One paragraph, as spoken.
    std::string text;
    // A short upper-case caption shown under the text (the briefing shows it; the campfire does not).
    std::string tip;
    // A packaged voice clip; a clip that is missing plays nothing.
    std::string voice;

    bool operator==(const DialoguePage&) const = default;
};

}  // namespace game
