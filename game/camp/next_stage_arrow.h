// The bobbing arrow over the next stage to play on the camp map. It sizes itself when it
// enters the tree, so its owner adds it first and places it afterwards.
#pragma once

#include "engine/ui/control.h"

namespace game {

class NextStageArrow : public engine::Control {
public:
    NextStageArrow();

    double arrow_width = 64.0;
    double arrow_height = 84.0;
    double bob_height = 14.0;
    double bob_speed = 3.2;
    engine::Color fill_color{1.0, 0.82, 0.2, 1.0};
    engine::Color outline_color{0.25, 0.12, 0.02, 1.0};
    double outline_width = 5.0;

    double motion_time() const { return t_; }
    // How far the arrow is raised now, 0 to bob_height.
    double bob() const;
    // The arrow's outline, pointing down, raised by bob().
    std::vector<engine::Vec2> outline() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    double t_ = 0.0;
};

}  // namespace game
