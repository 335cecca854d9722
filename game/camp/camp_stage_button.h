// A stage marker on the camp map: a round stone shield carrying the stage's number, lit
// when the stage is open and dark with a padlock while it is locked. Once the stage is cleared
// its clear mark covers the shield, and the number moves to a small tab on the shield's rim.
#pragma once

#include "engine/ui/button.h"

namespace game {

class CampStageButton : public engine::Button {
public:
    static constexpr std::string_view GROUP = "stage_buttons";
    static constexpr std::string_view NAME_PREFIX = "StageButton";

    // Named "StageButton<N>", in the group of stage buttons.
    explicit CampStageButton(int stage_number);

    // The centre of the number's tab on a cleared marker, in the marker's own frame: on its rim,
    // up and to the right, clear of the clear mark's slashes and scorch.
    static constexpr engine::Vec2 TAB_CENTRE{82, 14};
    static constexpr double TAB_RADIUS = 17.0;

    // The stage is cleared: the number leaves the shield's middle for the tab. Once.
    void show_cleared();
    bool cleared() const { return cleared_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    bool styled_ = false;
    bool cleared_ = false;
};

}  // namespace game
