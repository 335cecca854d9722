#include "game/battle/briefing_speakers.h"

namespace game::briefing_speakers {

const Speaker* companion_for_stage(int stage) {
    for (const Speaker& s : COMPANIONS)
        if (s.stage == stage) return &s;
    return nullptr;
}

const Speaker& speaker_for_stage(int stage) {
    const Speaker* companion = companion_for_stage(stage);
    return companion ? *companion : GUIDE;
}

std::array<std::string_view, 10> portrait_ids() {
    std::array<std::string_view, 10> ids{GUIDE.id};
    for (std::size_t i = 0; i < COMPANIONS.size(); ++i) ids[i + 1] = COMPANIONS[i].id;
    return ids;
}

std::string portrait_path(std::string_view id) { return "assets/characters/companions/" + std::string(id); }

}  // namespace game::briefing_speakers
