// A stage marker on the camp map: a round stone shield carrying the stage's number, lit
// when the stage is open and dark with a padlock while it is locked.
#pragma once

#include "engine/ui/button.h"

namespace game {

class CampStageButton : public engine::Button {
public:
    static constexpr std::string_view GROUP = "stage_buttons";
    static constexpr std::string_view NAME_PREFIX = "StageButton";

    // Named "StageButton<N>", in the group of stage buttons.
    explicit CampStageButton(int stage_number);

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    bool styled_ = false;
};

}  // namespace game
