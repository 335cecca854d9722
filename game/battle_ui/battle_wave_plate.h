// An iron plate for short battle notices (the stage nameplate, the rank notice): the
// iron face with 48 px margins at the sides and 8 px above and below, ignoring the pointer.
#pragma once

#include "engine/ui/slot_containers.h"

namespace game {

class BattleWavePlate : public engine::PanelContainer {
public:
    static constexpr double MARGIN_X = 48.0;
    static constexpr double MARGIN_Y = 8.0;

    explicit BattleWavePlate(std::string name = "BattleWavePlate");
};

}  // namespace game
