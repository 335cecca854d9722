/*
 * Lays out and draws a block of text. The stored string is translated and optionally upper-cased,
 * then split by wrapped(), which both the drawn lines and their positions start from, so the two
 * lists match index by index. Nothing is cached: each query measures again with the current font
 * size and width. Because wrapped height depends on width, a resize can ask for a new minimum
 * size.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

Label::Label(std::string text, std::string name) : Control(std::move(name)), text_(std::move(text)) {
    set_mouse_filter(MouseFilter::Ignore);
}

std::span<const std::string_view> Label::theme_types() const {
    static constexpr std::string_view TYPES[] = {"Label"};
    return TYPES;
}

void Label::set_text(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    update_minimum_size();
    queue_redraw();
}

std::string Label::shown_text() const {
    std::string s = translate(text_);
    return uppercase_ ? utf8::to_upper(s) : s;
}

int Label::total_characters() const { return static_cast<int>(utf8::length(shown_text())); }

double Label::line_step() const { return text_measure().line_height(font_size()) + theme_constant("line_spacing"); }

std::vector<std::string> Label::wrapped() const {
    const std::string s = shown_text();
    const TextMeasure& m = text_measure();
    if (autowrap_ == Autowrap::Off) return wrap_text(m, s, font_size(), 0.0, true);
    // Before the first layout there is no width to wrap to.
    if (size().x <= 0.0) return wrap_text(m, s, font_size(), 0.0, true);
    return wrap_text(m, s, font_size(), size().x, autowrap_ == Autowrap::Word);
}

// Ellipsis and visible-character cuts change what a line holds but not how many lines there are,
// so an index here still fits line_positions().
std::vector<std::string> Label::lines() const {
    std::vector<std::string> out = wrapped();
    const TextMeasure& m = text_measure();
    if (overrun_ == Overrun::Ellipsis && size().x > 0.0)
        for (auto& l : out) l = ellipsize(m, l, font_size(), size().x);
    // Spends one budget of characters across the lines. With 7 visible, "Hello" takes 5 and
    // "world" shows "wo"; later lines become empty strings but stay in the list. The cut follows
    // the ellipsis step, so the ellipsis uses up budget too.
    if (visible_chars_ >= 0) {
        std::size_t left = static_cast<std::size_t>(visible_chars_);
        for (auto& l : out) {
            const std::size_t n = utf8::length(l);
            l = std::string(utf8::prefix(l, left));
            left = left > n ? left - n : 0;
        }
    }
    return out;
}

// Measures the full wrapped lines, not the ones cut by visible characters, so centered or
// right-aligned text does not shift while a typing effect reveals it.
std::vector<Vec2> Label::line_positions() const {
    const auto ls = wrapped();
    const TextMeasure& m = text_measure();
    const double step = line_step();
    // Spacing lies only between lines, so the last one is taken off: three lines with a step of 20
    // and a spacing of 4 make a block of 56.
    const double block = ls.empty() ? 0.0 : step * static_cast<double>(ls.size()) - theme_constant("line_spacing");
    double y = 0.0;
    if (v_align_ == VAlign::Center)
        y = std::floor((size().y - block) / 2);
    else if (v_align_ == VAlign::Bottom)
        y = size().y - block;
    HAlign h = h_align_;
    // In a right-to-left layout the start of a line is its right end.
    if (is_layout_rtl() && h == HAlign::Left)
        h = HAlign::Right;
    else if (is_layout_rtl() && h == HAlign::Right)
        h = HAlign::Left;
    std::vector<Vec2> out;
    for (const auto& l : ls) {
        // With an ellipsis the width is capped at the control's. A text of 130 in a width of 100
        // then centers at x = 0; without the cap it centers at -15 and spills over both sides.
        // 1e18 simply means no cap.
        const double w = std::min(m.text_width(l, font_size()), overrun_ == Overrun::Ellipsis ? size().x : 1e18);
        double x = 0.0;
        if (h == HAlign::Center)
            x = std::floor((size().x - w) / 2);
        else if (h == HAlign::Right)
            x = size().x - w;
        out.push_back({x, y});
        y += step;
    }
    return out;
}

Vec2 Label::minimum_size() const {
    const TextMeasure& m = text_measure();
    const auto ls = wrapped();
    double w = 0.0;
    for (const auto& l : ls) w = std::max(w, m.text_width(l, font_size()));
    const double h = ls.empty() ? 0.0 : line_step() * static_cast<double>(ls.size()) - theme_constant("line_spacing");
    // Wrapping or cutting text needs no width of its own; it fits what it is given.
    if (autowrap_ != Autowrap::Off || overrun_ == Overrun::Ellipsis) w = 0.0;
    return {w, h};
}

void Label::on_resized() {
    // Wrapped text grows or shrinks in height with the width.
    if (autowrap_ != Autowrap::Off && size().x != laid_width_) {
        laid_width_ = size().x;
        update_minimum_size();
    }
}

void Label::draw(Canvas& canvas) {
    const auto ls = lines();
    const auto at = line_positions();
    const FontPtr font = control_font(*this, font_size());
    TextStyle style;
    style.color = theme_color("font_color");
    style.outline_px = theme_constant("outline_size");
    style.outline_color = theme_color("font_outline_color");
    style.shadow_color = theme_color("font_shadow_color");
    style.shadow_offset = {1, 1};
    for (std::size_t i = 0; i < ls.size() && i < at.size(); ++i) draw_text_line(canvas, font, ls[i], at[i], style);
}

}  // namespace engine
