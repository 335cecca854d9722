/*
 * Measures and paints a button caption of several lines. Both minimum_size() and draw() split the
 * same shown text with split_lines() and use the same line height, so the space asked for matches
 * what is painted.
 */
#include "game/battle_ui/lines_button.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "engine/render/text_layout.h"
#include "engine/ui/style_box.h"
#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace game::battle_ui {

// The views point into text, which must outlive them. Empty lines are kept: "a\nb" gives "a" and
// "b", "a\n" gives "a" and an empty line, and an empty text gives one empty line.
std::vector<std::string_view> LinesButton::split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

engine::Vec2 LinesButton::minimum_size() const {
    const engine::TextMeasure& m = text_measure();
    const int fs = theme_font_size("font_size");
    // Held in a local because the split lines are views into it.
    const std::string shown = shown_text();
    engine::Vec2 content;
    if (!shown.empty()) {
        const auto lines = split_lines(shown);
        for (std::string_view l : lines) content.x = std::max(content.x, m.text_width(l, fs));
        content.y = m.line_height(fs) * static_cast<double>(lines.size());
    }
    engine::Vec2 box;
    // Takes the largest box of the four states, so the button does not change size when hovered,
    // pressed or disabled.
    for (const char* s : {"normal", "hover", "pressed", "disabled"}) {
        const engine::Vec2 b = theme_stylebox(s)->minimum_size();
        box = {std::max(box.x, b.x), std::max(box.y, b.y)};
    }
    return content + box;
}

void LinesButton::draw(engine::Canvas& canvas) {
    const engine::Rect2 whole{{}, size()};
    current_stylebox()->draw(canvas, whole);
    const engine::Rect2 inner = current_stylebox()->content_rect(whole);
    const std::string shown = shown_text();
    if (!shown.empty()) {
        const int fs = theme_font_size("font_size");
        const engine::FontPtr font = engine::control_font(*this, fs);
        const double h = text_measure().line_height(fs);
        const auto lines = split_lines(shown);
        // Centres the block: two lines of 20 in a height of 60 start 10 down. Flooring keeps the
        // offset whole.
        double y = inner.position.y + std::floor((inner.size.y - h * static_cast<double>(lines.size())) / 2);
        engine::TextStyle style;
        style.color = current_font_color();
        style.outline_px = theme_constant("outline_size");
        style.outline_color = theme_color("font_outline_color");
        style.shadow_offset = {0, 1};
        style.shadow_color = engine::Color{0, 0, 0, draw_mode() == engine::DrawMode::Disabled ? 0.0 : 0.45};
        for (std::string_view l : lines) {
            double x = inner.position.x;
            if (centred_) x += std::floor((inner.size.x - text_measure().text_width(l, fs)) / 2);
            engine::draw_text_line(canvas, font, l, {x, y}, style);
            y += h;
        }
    }
    // Drawn last, so the focus mark lies over face and caption.
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

}  // namespace game::battle_ui
