// The plate a resumed descent opens with, on the HUD under the top edge: "DESCENT RESUMED  ·
// WAVE 07", and when the wave left while it ran starts over, what that cost. It lets the pointer
// through, holds, fades in real time and frees itself.
#pragma once

#include <string>

#include "engine/ui/slot_containers.h"

namespace game {

class ResumeNotice : public engine::PanelContainer {
public:
    static constexpr const char* NAME = "ResumeNotice";
    static constexpr double TOP_PX = 290.0;
    static constexpr double HOLD_SECONDS = 3.5;
    static constexpr double FADE_SECONDS = 0.8;
    static constexpr int HEADING_SIZE = 40;
    static constexpr int PENALTY_SIZE = 26;

    // wave: the wave the descent stands at (shown + 1); penalty: the lives the restart cost.
    ResumeNotice(int wave, int penalty);

    static std::string heading_text(int wave);
    // Empty without a penalty.
    static std::string penalty_text(int penalty);

protected:
    void on_ready() override;
};

}  // namespace game
