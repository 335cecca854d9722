// An iron plate for short battle notices (the stage nameplate, the rank notice): the
// iron face with 48 px margins at the sides and 8 px above and below, ignoring the pointer.
#pragma once

#include "engine/ui/slot_containers.h"

namespace game::battle_ui {

class BattleWavePlate : public engine::MarginContainer {
public:
    static constexpr int MARGIN_X = 48;
    static constexpr int MARGIN_Y = 8;

    explicit BattleWavePlate(std::string name = "BattleWavePlate");

    void draw(engine::Canvas& canvas) override;
};

}  // namespace game::battle_ui
