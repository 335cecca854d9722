// A plain filled rectangle in the field (the health bar's fill and back); its size can
// change every frame without a redraw of anything else.
#pragma once

#include <string>

#include "engine/core/canvas_item.h"

namespace game {

class FilledRect : public engine::Node2D {
public:
    explicit FilledRect(std::string name = "FilledRect") : engine::Node2D(std::move(name)) {}

    engine::Vec2 size() const { return size_; }
    void set_size(engine::Vec2 size_px);
    const engine::Color& color() const { return color_; }
    void set_color(const engine::Color& c);

    void draw(engine::Canvas& canvas) override;

private:
    engine::Vec2 size_{40.0, 5.0};
    engine::Color color_;
};

}  // namespace game
