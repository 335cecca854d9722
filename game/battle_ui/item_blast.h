// The flash where an area supply lands: a tinted disc and a brighter ring that grow from
// 0.4 and 0.6 of the reach and fade out in 0.65 s of game time, then the flash removes itself.
#pragma once

#include "engine/core/canvas_item.h"
#include "game/battle/battle.h"

namespace game::battle_ui {

class ItemBlast : public engine::Node2D {
public:
    // Set before it enters.
    double radius = 180.0;
    engine::Color tint = Battle::BOMB_BLAST;
    static constexpr double DURATION = 0.65;
    static constexpr int DRAW_LEVEL = 110;
    static constexpr engine::Color BOMB_TINT = Battle::BOMB_BLAST;
    static constexpr engine::Color FREEZE_TINT = Battle::FREEZE_BLAST;

    ItemBlast();

    double age() const { return age_; }
    // The disc's and the ring's radii and the opacity now.
    double disc_radius() const { return radius * (0.4 + age_); }
    double ring_radius() const { return radius * (0.6 + age_); }
    double fade() const { return 1.0 - age_ / DURATION; }

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    double age_ = 0.0;
};

}  // namespace game::battle_ui
