// The battle speed toggle: each press steps 1x, 2x (and 3x where the battle allows it),
// back to 1x, and sets the tree's time scale to match. Leaving the battle puts the time
// scale back to 1.
#pragma once

#include <string>

#include "engine/ui/button.h"

namespace game::battle_ui {

class BattleSpeedButton : public engine::Button {
public:
    // Set before it enters: 2 in a campaign battle, 3 in an endless one.
    int max_speed = 2;
    static constexpr engine::Vec2 MIN_SIZE{170, 80};
    static constexpr double LEFT = -194, RIGHT = -24, TOP = -104, BOTTOM = -24;

    BattleSpeedButton();

    int speed() const { return speed_; }
    static std::string caption_for(int speed);
    static std::string tooltip_for(int speed, int max_speed);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void step();
    void apply(int speed);

    int speed_ = 1;
    bool entered_ = false;
};

}  // namespace game::battle_ui
