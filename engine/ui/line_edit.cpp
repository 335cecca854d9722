/*
 * Draws a one-line text field on top of TextField, which supplies the text, caret, selection and
 * composition. Drawing joins the text before the caret, the composition and the text after it into
 * one line, and finds the horizontal start from alignment and caret position. Selection, text,
 * underline and caret are all placed from that same start, so they move together when the line
 * scrolls.
 */
#include "engine/ui/line_edit.h"

#include <algorithm>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

LineEdit::LineEdit(std::string name) : TextField(std::move(name), false) {}

std::span<const std::string_view> LineEdit::theme_types() const {
    static constexpr std::string_view TYPES[] = {"LineEdit"};
    return TYPES;
}

bool LineEdit::gui_input(const GuiEvent& ev) {
    if (ev.kind == GuiEventKind::MouseButton) return true;
    return TextField::gui_input(ev);
}

// Both Enter keys emit the current text and count as handled; the text itself is left in the
// field. Other keys return false.
bool LineEdit::field_key(const GuiEvent& ev) {
    if (ev.key != SDLK_RETURN && ev.key != SDLK_KP_ENTER) return false;
    text_submitted.emit(text());
    return true;
}

// Room for one "M" and one line plus the box's own minimum, so typing does not change the size the
// field asks for.
Vec2 LineEdit::minimum_size() const {
    const int fs = theme_font_size("font_size");
    return Vec2{text_measure().text_width("M", fs), text_measure().line_height(fs)} +
           theme_stylebox("normal")->minimum_size();
}

void LineEdit::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    // A theme without a "read_only" box falls back to "normal" for fields that cannot be edited.
    const auto box = theme_stylebox(editable() || !has_theme_stylebox("read_only") ? "normal" : "read_only");
    box->draw(canvas, whole);
    const Rect2 inner = box->content_rect(whole);
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    const FontPtr font = control_font(*this, fs);
    std::string shown = text();
    if (secret_) {
        shown.clear();
        // One dot per character, not per byte, keeps caret and selection indices valid for the
        // masked string.
        for (std::size_t i = 0; i < utf8::length(text()); ++i) shown += "\u2022";
    }
    const std::size_t caret_cp = static_cast<std::size_t>(caret());
    const std::string before = std::string(utf8::prefix(shown, caret_cp));
    // The caret counts characters while substr counts bytes, so the split uses the byte length of
    // the prefix and cannot cut a multi-byte character.
    const std::string after = shown.substr(before.size());
    const std::string line = before + composition() + after;
    const double line_w = m.text_width(line, fs);
    const double caret_x_in_text = m.text_width(before + composition(), fs);
    // Scroll so the caret stays inside; right-to-left fields hug the right edge.
    double x0 = inner.position.x;
    if (line_w < inner.size.x) {
        if (alignment_ == HAlign::Center)
            x0 = inner.position.x + std::floor((inner.size.x - line_w) / 2);
        else if (alignment_ == HAlign::Right || is_layout_rtl())
            x0 = inner.end().x - line_w;
    }
    // Puts the caret 2 units inside the right edge, leaving room for its stroke. With an inner
    // width of 100 and the caret at 130, the text starts at -32 and the caret lands at 98; the
    // clip hides what sticks out on the left.
    if (caret_x_in_text > inner.size.x - 2.0) x0 = inner.position.x + inner.size.x - 2.0 - caret_x_in_text;
    const double y = inner.position.y + std::floor((inner.size.y - m.line_height(fs)) / 2);
    canvas.push_clip(inner);
    if (shown.empty() && composition().empty()) {
        TextStyle ph;
        ph.color = theme_color("font_placeholder_color");
        draw_text_line(canvas, font, shown_placeholder(), {x0, y}, ph);
    } else {
        // The selection is painted first so that the glyphs stay readable on top of it.
        if (has_selection()) {
            const auto [a, b] = selection_range();
            const double xa = m.text_width(utf8::prefix(shown, static_cast<std::size_t>(a)), fs);
            const double xb = m.text_width(utf8::prefix(shown, static_cast<std::size_t>(b)), fs);
            canvas.draw_rect({x0 + xa, y, xb - xa, m.line_height(fs)}, theme_color("selection_color"));
        }
        TextStyle st;
        st.color = theme_color("font_color");
        if (!editable()) st.color.a *= 0.7;
        draw_text_line(canvas, font, line, {x0, y}, st);
        if (!composition().empty()) {
            // The text being composed is underlined until the input method commits it.
            const double cx = x0 + m.text_width(before, fs);
            const double uy = y + m.line_height(fs) - 2.0;
            canvas.draw_line({cx, uy}, {cx + m.text_width(composition(), fs), uy}, st.color, 1.0);
        }
    }
    if (has_focus() && editable()) {
        const double cx = std::floor(x0 + caret_x_in_text) + 0.5;
        canvas.draw_line({cx, y + 1}, {cx, y + m.line_height(fs) - 1}, theme_color("caret_color"), 2.0);
    }
    canvas.pop_clip();
    // Drawn after the clip is popped, since the focus box covers the whole control and not just
    // the content area.
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

}  // namespace engine
