// A picture that turns while motion effects are on and stands still where it is while they
// are off: the settings medallion's gear.
#pragma once

#include "engine/render/sprite.h"

namespace game {

class SpinningSprite : public engine::Sprite {
public:
    explicit SpinningSprite(std::string name = "SpinningSprite") : engine::Sprite(std::move(name)) {}

    // Radians per second; set before the sprite enters the tree.
    double spin_speed = 0.6;

protected:
    void process(double dt_sec) override;
};

}  // namespace game
