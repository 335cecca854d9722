#include "engine/ui/line_edit.h"

#include <SDL.h>

#include <algorithm>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {
int len(const std::string& s) { return static_cast<int>(utf8::length(s)); }
std::size_t at(const std::string& s, int cp) { return utf8::byte_offset(s, static_cast<std::size_t>(std::max(0, cp))); }
}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_focus_mode(FocusMode::All);
    clipboard_get = [] {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    };
    clipboard_set = [](const std::string& s) { SDL_SetClipboardText(s.c_str()); };
    text_input_switch = [](bool on) {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
        if (on) SDL_StartTextInput();
        else SDL_StopTextInput();
    };
}

std::span<const std::string_view> LineEdit::theme_types() const {
    static constexpr std::string_view TYPES[] = {"LineEdit"};
    return TYPES;
}

void LineEdit::set_text(std::string t) {
    if (max_length_ > 0 && len(t) > max_length_) t = std::string(utf8::prefix(t, static_cast<std::size_t>(max_length_)));
    text_ = std::move(t);
    caret_ = std::min(caret_, len(text_));
    sel_from_ = -1;
    queue_redraw();
}

void LineEdit::set_max_length(int n) {
    max_length_ = std::max(0, n);
    set_text(text_);
}

void LineEdit::set_caret(int c) {
    caret_ = std::clamp(c, 0, len(text_));
    queue_redraw();
}

std::string LineEdit::selected_text() const {
    if (!has_selection()) return {};
    const int a = std::min(sel_from_, caret_), b = std::max(sel_from_, caret_);
    return text_.substr(at(text_, a), at(text_, b) - at(text_, a));
}

void LineEdit::select_all() {
    sel_from_ = 0;
    caret_ = len(text_);
    queue_redraw();
}

void LineEdit::erase_selection() {
    if (!has_selection()) return;
    const int a = std::min(sel_from_, caret_), b = std::max(sel_from_, caret_);
    text_.erase(at(text_, a), at(text_, b) - at(text_, a));
    caret_ = a;
    sel_from_ = -1;
}

void LineEdit::insert_text(std::string_view t) {
    // Control characters never enter a one-line field.
    std::string clean;
    for (char c : t)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;
    const std::string before = text_;
    erase_selection();
    if (max_length_ > 0) {
        const int room = max_length_ - len(text_);
        if (room <= 0) clean.clear();
        else clean = std::string(utf8::prefix(clean, static_cast<std::size_t>(room)));
    }
    text_.insert(at(text_, caret_), clean);
    caret_ += len(clean);
    if (text_ != before) changed();
}

void LineEdit::changed() {
    queue_redraw();
    text_changed.emit(text_);
}

bool LineEdit::gui_input(const GuiEvent& ev) {
    if (ev.kind == GuiEventKind::MouseButton) return true;
    if (ev.kind == GuiEventKind::TextEditing) {
        composition_ = ev.text;
        queue_redraw();
        return true;
    }
    if (ev.kind == GuiEventKind::Text) {
        composition_.clear();
        if (editable_) insert_text(ev.text);
        return true;
    }
    if (ev.kind != GuiEventKind::Key || !ev.pressed) return ev.kind == GuiEventKind::Key;
    const int n = len(text_);
    auto move = [&](int to) {
        if (ev.shift) {
            if (sel_from_ < 0) sel_from_ = caret_;
        } else {
            sel_from_ = -1;
        }
        caret_ = std::clamp(to, 0, n);
        queue_redraw();
        return true;
    };
    switch (ev.key) {
        case SDLK_LEFT: return move(caret_ - 1);
        case SDLK_RIGHT: return move(caret_ + 1);
        case SDLK_HOME: return move(0);
        case SDLK_END: return move(n);
        case SDLK_RETURN:
        case SDLK_KP_ENTER: text_submitted.emit(text_); return true;
        case SDLK_BACKSPACE:
            if (!editable_) return true;
            if (has_selection()) erase_selection(), changed();
            else if (caret_ > 0) {
                text_.erase(at(text_, caret_ - 1), at(text_, caret_) - at(text_, caret_ - 1));
                --caret_;
                changed();
            }
            return true;
        case SDLK_DELETE:
            if (!editable_) return true;
            if (has_selection()) erase_selection(), changed();
            else if (caret_ < n) {
                text_.erase(at(text_, caret_), at(text_, caret_ + 1) - at(text_, caret_));
                changed();
            }
            return true;
        default: break;
    }
    if (ev.ctrl) {
        if (ev.key == SDLK_a) return select_all(), true;
        if (ev.key == SDLK_c && has_selection() && !secret_) return clipboard_set(selected_text()), true;
        if (ev.key == SDLK_x && has_selection() && editable_ && !secret_) {
            clipboard_set(selected_text());
            erase_selection();
            changed();
            return true;
        }
        if (ev.key == SDLK_v && editable_) return insert_text(clipboard_get()), true;
    }
    // Printable keys arrive as text events; swallow their key presses so the field
    // behind (hotkeys) does not also act on them while typing.
    return ev.key >= SDLK_SPACE && ev.key < SDLK_DELETE;
}

Vec2 LineEdit::minimum_size() const {
    const int fs = theme_font_size("font_size");
    return Vec2{text_measure().text_width("M", fs), text_measure().line_height(fs)} + theme_stylebox("normal")->minimum_size();
}

void LineEdit::on_focus_changed(bool focused) {
    if (!focused) composition_.clear();
    if (text_input_switch) text_input_switch(focused);
    queue_redraw();
}

void LineEdit::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    const auto box = theme_stylebox(editable_ || !has_theme_stylebox("read_only") ? "normal" : "read_only");
    box->draw(canvas, whole);
    const Rect2 inner = box->content_rect(whole);
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    const FontPtr font = control_font(*this, fs);
    std::string shown = text_;
    if (secret_) {
        shown.clear();
        for (std::size_t i = 0; i < utf8::length(text_); ++i) shown += "\u2022";
    }
    const std::size_t caret_cp = static_cast<std::size_t>(caret_);
    const std::string before = std::string(utf8::prefix(shown, caret_cp));
    const std::string after = shown.substr(before.size());
    const std::string line = before + composition_ + after;
    const double line_w = m.text_width(line, fs);
    const double caret_x_in_text = m.text_width(before + composition_, fs);
    // Scroll so the caret stays inside; right-to-left fields hug the right edge.
    double x0 = inner.position.x;
    if (is_layout_rtl() && line_w < inner.size.x) x0 = inner.end().x - line_w;
    if (caret_x_in_text > inner.size.x - 2.0) x0 = inner.position.x + inner.size.x - 2.0 - caret_x_in_text;
    const double y = inner.position.y + std::floor((inner.size.y - m.line_height(fs)) / 2);
    canvas.push_clip(inner);
    if (shown.empty() && composition_.empty()) {
        TextStyle ph;
        ph.color = theme_color("font_placeholder_color");
        draw_text_line(canvas, font, shown_placeholder(), {x0, y}, ph);
    } else {
        if (has_selection()) {
            const int a = std::min(sel_from_, caret_), b = std::max(sel_from_, caret_);
            const double xa = m.text_width(utf8::prefix(shown, static_cast<std::size_t>(a)), fs);
            const double xb = m.text_width(utf8::prefix(shown, static_cast<std::size_t>(b)), fs);
            canvas.draw_rect({x0 + xa, y, xb - xa, m.line_height(fs)}, theme_color("selection_color"));
        }
        TextStyle st;
        st.color = theme_color("font_color");
        if (!editable_) st.color.a *= 0.7;
        draw_text_line(canvas, font, line, {x0, y}, st);
        if (!composition_.empty()) {
            // The text being composed is underlined until the input method commits it.
            const double cx = x0 + m.text_width(before, fs);
            const double uy = y + m.line_height(fs) - 2.0;
            canvas.draw_line({cx, uy}, {cx + m.text_width(composition_, fs), uy}, st.color, 1.0);
        }
    }
    if (has_focus() && editable_) {
        const double cx = std::floor(x0 + caret_x_in_text) + 0.5;
        canvas.draw_line({cx, y + 1}, {cx, y + m.line_height(fs) - 1}, theme_color("caret_color"), 2.0);
    }
    canvas.pop_clip();
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

}  // namespace engine
