// The blast ring of a cannon shell: a flash disc, a ring and eight spokes that grow
// to the blast radius and fade out over 0.4 s of game time.
#pragma once

#include "engine/core/canvas_item.h"

namespace game {

class CannonBurst : public engine::Node2D {
public:
    static constexpr double LIFETIME = 0.4;
    static constexpr int DRAW_LAYER = 3;

    CannonBurst() : engine::Node2D("CannonBurst") { set_z_index(DRAW_LAYER); }

    double radius = 90.0;
    double age = 0.0;

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;
};

}  // namespace game
