// A drawing node of the battle world whose picture its owner paints: how the widgets that
// are no drawing nodes themselves draw on the field.
#pragma once

#include <functional>

#include "engine/core/canvas_item.h"

namespace game::battle_ui {

class WorldDrawing : public engine::Node2D {
public:
    using engine::Node2D::Node2D;

    std::function<void(engine::Canvas&)> painted;

    void draw(engine::Canvas& canvas) override {
        if (painted) painted(canvas);
    }
};

}  // namespace game::battle_ui
