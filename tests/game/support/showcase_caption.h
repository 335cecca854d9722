// A centred caption in parchment with a dark outline, for the showcase screenshots.
#pragma once

#include <string>
#include <utility>

#include "engine/core/canvas_item.h"
#include "engine/render/canvas.h"
#include "engine/render/text_layout.h"

namespace test_support {

// Lays its text out once, on construction, and at each draw shifts it left by half its width, so
// the node's position marks the horizontal middle.
class Caption : public engine::Node2D {
public:
    Caption(engine::FontPtr font, std::string text, engine::Color color = engine::Color::hex(0xf4e8d2))
        : layout_(std::move(font), std::move(text)), color_(color) {}
    void draw(engine::Canvas& canvas) override {
        engine::TextStyle style;
        style.color = color_;
        style.outline_px = 2;
        style.outline_color = engine::Color::hex(0x1e1008);
        // A layout 300 wide starts at x = -150; y stays 0, so only the width is centred.
        canvas.draw_text(layout_, {-layout_.size().x / 2, 0}, style);
    }

private:
    engine::TextLayout layout_;
    engine::Color color_;
};

}  // namespace test_support
