/*
 * Turns the field's text into visual rows and uses them to place the caret, scroll, answer keys
 * and mouse, and draw. Positions are counted in characters, while the text is stored as UTF-8
 * bytes; rows() caches the row breaks together with the byte offsets that slice() needs to convert
 * between the two. Caret moves go through move_caret, and caret_changed then scrolls the caret
 * into view. A line ends at a newline, whereas a row may also end where wrapping broke it, so line
 * and row numbers can differ.
 */
#include "engine/ui/text_edit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/text_measure.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {
// Rows a wheel step scrolls.
constexpr double WHEEL_ROWS = 3.0;
// Room kept right of the caret when scrolling sideways, px.
constexpr double CARET_ROOM_PX = 2.0;
}  // namespace

TextEdit::TextEdit(std::string name) : TextField(std::move(name), true) {}

std::span<const std::string_view> TextEdit::theme_types() const {
    // Looks like the one-line field unless a theme says otherwise.
    static constexpr std::string_view TYPES[] = {"TextEdit", "LineEdit"};
    return TYPES;
}

void TextEdit::set_wrap(bool on) {
    if (wrap_ == on) return;
    wrap_ = on;
    // No real width is negative (rows() uses 0 or at least 1), so this forces the next rows() call
    // to break the text again.
    rows_width_ = -1.0;
    scroll_ = {};
    scroll_to_caret();
    queue_redraw();
}

// ---- lines and rows -------------------------------------------------------------------

int TextEdit::line_count() const { return static_cast<int>(std::count(text().begin(), text().end(), '\n')) + 1; }

int TextEdit::caret_line() const {
    const std::string_view before = slice(0, caret());
    return static_cast<int>(std::count(before.begin(), before.end(), '\n'));
}

int TextEdit::caret_column() const {
    const std::string_view before = slice(0, caret());
    const auto nl = before.rfind('\n');
    return static_cast<int>(utf8::length(nl == std::string_view::npos ? before : before.substr(nl + 1)));
}

void TextEdit::set_caret_line_column(int line, int column) {
    const std::string& t = text();
    line = std::clamp(line, 0, line_count() - 1);
    std::size_t from = 0;
    // The line was clamped to the newlines present, so each find succeeds.
    for (int i = 0; i < line; ++i) from = t.find('\n', from) + 1;
    // On the last line find returns npos, the largest value, and min turns it into the end of the
    // text.
    const std::size_t to = std::min(t.find('\n', from), t.size());
    const int start = static_cast<int>(utf8::length(std::string_view(t).substr(0, from)));
    const int length = static_cast<int>(utf8::length(std::string_view(t).substr(from, to - from)));
    move_caret(start + std::clamp(column, 0, length), false);
}

// Breaks the text again only when the text, width, font size or text measure has changed. Until
// then the returned reference and the views from slice() stay valid, which lets callers hold on to
// a row while calling other helpers that come back here.
const std::vector<TextRow>& TextEdit::rows() const {
    const int fs = theme_font_size("font_size");
    // Width 0 stands for no wrapping, so a wrapped field squeezed to nothing has to pass 1
    // instead.
    const double width = wrap_ ? std::max(1.0, text_rect().size.x) : 0.0;
    const TextMeasure* m = &text_measure();
    if (rows_text_ != text() || rows_width_ != width || rows_font_size_ != fs || rows_measure_ != m) {
        rows_text_ = text();
        rows_width_ = width;
        rows_font_size_ = fs;
        rows_measure_ = m;
        rows_ = break_text_rows(*m, rows_text_, fs, width);
        // Must be rebuilt together with the rows, as slice() applies these offsets to rows_text_.
        bytes_ = char_byte_offsets(rows_text_);
    }
    return rows_;
}

// Character range to bytes. In "aéb" the offsets are 0, 1, 3, 4, so slice(1, 2) takes the two
// bytes of "é". Ends outside the text are clamped and a reversed range comes out empty.
std::string_view TextEdit::slice(int from, int to) const {
    // Called for its side effect: it brings rows_text_ and bytes_ up to date.
    rows();
    const int n = static_cast<int>(bytes_.size()) - 1;
    from = std::clamp(from, 0, n);
    to = std::clamp(to, from, n);
    return std::string_view(rows_text_).substr(bytes_[from], bytes_[to] - bytes_[from]);
}

// With rows starting at 0, 6 and 12, position 6 finds the row at 12 as the first one starting
// later, and one step back gives row 1.
int TextEdit::row_of(int pos) const {
    const auto& rs = rows();
    // The last row starting at or before pos: the end of a wrapped row shows on the next.
    const auto it = std::upper_bound(rs.begin(), rs.end(), pos, [](int p, const TextRow& r) { return p < r.start; });
    return std::max(0, static_cast<int>(it - rs.begin()) - 1);
}

// The last caret position that shows on this row. A wrapped row's end already belongs to the next
// row, so a row 0 to 6 stops at 5 if soft and at 6 if it ends its line.
int TextEdit::row_last(const TextRow& r) const { return r.soft ? std::max(r.start, r.end - 1) : r.end; }

int TextEdit::caret_row() const { return row_of(caret()); }

double TextEdit::row_height_px() const {
    return text_measure().line_height(theme_font_size("font_size")) + theme_constant("line_spacing");
}

// A position outside the row is clamped to its left or right edge; draw relies on this for
// selections that span several rows.
double TextEdit::x_in_row(const TextRow& r, int pos) const {
    return text_measure().text_width(slice(r.start, std::clamp(pos, r.start, r.end)), theme_font_size("font_size"));
}

int TextEdit::pos_at_x(const TextRow& r, double x) const {
    // The character boundary nearest to x.
    const int last = row_last(r);
    // Compares x with the middle of each character. With characters 10 wide, x = 14 is past 5 but
    // before 15, so the result is the boundary after the first one.
    double prev = 0.0;
    for (int c = r.start; c < last; ++c) {
        const double next = x_in_row(r, c + 1);
        if (x < (prev + next) / 2) return c;
        prev = next;
    }
    return last;
}

int TextEdit::pos_at(Vec2 local) const {
    const Rect2 area = text_rect();
    const auto& rs = rows();
    // Scrolling is added back to get from the control to the text. Points above or below the text
    // use the first or last row, so a drag may leave the field.
    const int r = static_cast<int>(std::floor((local.y - area.position.y + scroll_.y) / row_height_px()));
    const TextRow& row = rs[static_cast<std::size_t>(std::clamp(r, 0, static_cast<int>(rs.size()) - 1))];
    return pos_at_x(row, local.x - area.position.x + scroll_.x);
}

// Home and End work on the visual row, not on the whole wrapped line.
int TextEdit::home_position() const { return rows()[static_cast<std::size_t>(caret_row())].start; }

int TextEdit::end_position() const { return row_last(rows()[static_cast<std::size_t>(caret_row())]); }

// ---- geometry and scrolling ---------------------------------------------------------------

Rect2 TextEdit::text_rect() const {
    const Rect2 whole{{}, size()};
    return theme_stylebox("normal")->content_rect(whole);
}

Rect2 TextEdit::caret_rect() const {
    const Rect2 area = text_rect();
    const int r = caret_row();
    const TextRow& row = rows()[static_cast<std::size_t>(r)];
    // Text still being composed is not part of text(), so its width is added to put the caret
    // after it.
    const double x = x_in_row(row, caret()) + text_measure().text_width(composition(), theme_font_size("font_size"));
    return {area.position.x + x - scroll_.x, area.position.y + r * row_height_px() - scroll_.y, 2.0, row_height_px()};
}

double TextEdit::content_width() const {
    double widest = 0.0;
    for (const TextRow& r : rows()) widest = std::max(widest, x_in_row(r, r.end));
    // The extra room equals the caret's width, so at the end of the widest row the caret can still
    // be scrolled fully into view.
    return widest + CARET_ROOM_PX;
}

// Every scroll change passes through these limits. With 20 rows of 18 px in a 100 px area, y stops
// at 360 - 100 = 260; text that fits cannot scroll at all.
void TextEdit::set_scroll_px(Vec2 s) {
    const Rect2 area = text_rect();
    const double max_y = std::max(0.0, static_cast<double>(rows().size()) * row_height_px() - area.size.y);
    const double max_x = wrap_ ? 0.0 : std::max(0.0, content_width() - area.size.x);
    const Vec2 clamped{std::clamp(s.x, 0.0, max_x), std::clamp(s.y, 0.0, max_y)};
    if (clamped == scroll_) return;
    scroll_ = clamped;
    queue_redraw();
}

void TextEdit::scroll_to_caret() {
    const Rect2 area = text_rect();
    if (area.size.x <= 0.0 || area.size.y <= 0.0) return;  // not laid out yet
    const Rect2 c = caret_rect();
    Vec2 s = scroll_;
    // caret_rect is after scrolling; bring it back inside the text area.
    if (c.position.y < area.position.y) s.y -= area.position.y - c.position.y;
    // A caret whose bottom is at 118 in an area ending at 100 scrolls down by 18, just enough to
    // show it.
    if (c.end().y > area.end().y) s.y += c.end().y - area.end().y;
    if (!wrap_) {
        if (c.position.x < area.position.x) s.x -= area.position.x - c.position.x;
        if (c.end().x > area.end().x) s.x += c.end().x - area.end().x;
    }
    set_scroll_px(s);
}

void TextEdit::caret_changed() {
    // Any move other than up or down sets a new starting column, so the remembered x is dropped.
    if (!moving_vertically_) goal_x_.reset();
    scroll_to_caret();
    queue_redraw();
}

void TextEdit::on_resized() {
    // A larger field has a smaller scroll range, so the old offset is clamped again before the
    // caret is looked for.
    set_scroll_px(scroll_);
    scroll_to_caret();
}

// ---- input ----------------------------------------------------------------------------

void TextEdit::move_vertically(int delta_rows, bool extend) {
    const auto& rs = rows();
    const int r = caret_row();
    // The x to aim for is kept across repeated moves. From x 80, passing through a row only 30
    // wide puts the caret at that row's end, and the next step returns to about 80.
    const double goal = goal_x_ ? *goal_x_ : x_in_row(rs[static_cast<std::size_t>(r)], caret());
    const int target = r + delta_rows;
    int pos = 0;
    if (target < 0)
        pos = 0;
    else if (target >= static_cast<int>(rs.size()))
        pos = char_count();
    else
        pos = pos_at_x(rs[static_cast<std::size_t>(target)], goal);
    // Tells caret_changed that this move must not clear goal_x_.
    moving_vertically_ = true;
    move_caret(pos, extend);
    moving_vertically_ = false;
    goal_x_ = goal;
}

bool TextEdit::field_key(const GuiEvent& ev) {
    switch (ev.key) {
        case SDLK_UP:
            return move_vertically(-1, ev.shift), true;
        case SDLK_DOWN:
            return move_vertically(1, ev.shift), true;
        case SDLK_HOME:
        case SDLK_END:
            // Ctrl goes to the start or the end of the whole text.
            if (!ev.ctrl) return false;
            return move_caret(ev.key == SDLK_HOME ? 0 : char_count(), ev.shift), true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Enter is consumed even in a read-only field, where it inserts nothing.
            if (editable()) insert_text("\n");
            return true;
        default:
            return false;
    }
}

bool TextEdit::gui_input(const GuiEvent& ev) {
    switch (ev.kind) {
        case GuiEventKind::MouseButton:
            if (ev.button == GuiMouseButton::Left) {
                // Both press and release arrive here, so the release ends the drag.
                dragging_ = ev.pressed;
                if (ev.pressed) move_caret(pos_at(ev.position), ev.shift);
            }
            return true;
        case GuiEventKind::MouseMotion:
            if (!dragging_) return false;
            move_caret(pos_at(ev.position), true);
            return true;
        case GuiEventKind::Wheel: {
            // Taken only while it scrolls, so a scroller around the field gets the rest.
            const Vec2 before = scroll_;
            // A positive wheel step scrolls towards the start: one step with 18 px rows moves 54
            // px.
            set_scroll_px(scroll_ - Vec2{0.0, ev.wheel.y * WHEEL_ROWS * row_height_px()});
            return scroll_ != before;
        }
        default:
            return TextField::gui_input(ev);
    }
}

// ---- drawing --------------------------------------------------------------------------

Vec2 TextEdit::minimum_size() const {
    // Asks for one character and one row plus the box's margins. The text's own size is not
    // counted, as longer text scrolls.
    const int fs = theme_font_size("font_size");
    return Vec2{text_measure().text_width("M", fs), row_height_px()} + theme_stylebox("normal")->minimum_size();
}

void TextEdit::draw(Canvas& canvas) {
    const Rect2 whole{{}, size()};
    // The read-only look is used only if the theme has one. The text area still comes from the
    // "normal" box, so the text stays in place when editing is switched off.
    const auto box = theme_stylebox(editable() || !has_theme_stylebox("read_only") ? "normal" : "read_only");
    box->draw(canvas, whole);
    const Rect2 area = text_rect();
    const int fs = theme_font_size("font_size");
    const TextMeasure& m = text_measure();
    const FontPtr font = control_font(*this, fs);
    const double rh = row_height_px();
    // Keeps partly scrolled rows out of the margins. Any return added below would have to pop this
    // clip first.
    canvas.push_clip(area);
    if (text().empty() && composition().empty()) {
        TextStyle ph;
        ph.color = theme_color("font_placeholder_color");
        double y = area.position.y;
        for (const std::string& line : wrap_text(m, shown_placeholder(), fs, wrap_ ? area.size.x : 0.0, true)) {
            draw_text_line(canvas, font, line, {area.position.x, y}, ph);
            y += rh;
        }
    } else {
        TextStyle st;
        st.color = theme_color("font_color");
        if (!editable()) st.color.a *= 0.7;
        const auto [sel_a, sel_b] = selection_range();
        const auto& rs = rows();
        const int crow = caret_row();
        // Only rows that touch the visible area are drawn. Scrolled by 40 with 18 px rows, the
        // first is row 2, which is partly cut off.
        const int first = std::max(0, static_cast<int>(std::floor(scroll_.y / rh)));
        const int last =
            std::min(static_cast<int>(rs.size()) - 1, static_cast<int>(std::ceil((scroll_.y + area.size.y) / rh)));
        for (int r = first; r <= last; ++r) {
            const TextRow& row = rs[static_cast<std::size_t>(r)];
            const Vec2 at{area.position.x - scroll_.x, area.position.y + r * rh - scroll_.y};
            // A row that ends its line also owns the newline after it, hence the extra 1. For a
            // row 0 to 5, a selection from 5 to 6 covers just the newline and still gets its mark.
            if (has_selection() && sel_a < row.end + (row.soft ? 0 : 1) && sel_b > row.start) {
                const double xa = x_in_row(row, sel_a);
                const double xb = x_in_row(row, sel_b);
                // A selected newline shows as a little room past the line's end.
                const double nl = sel_b > row.end && !row.soft ? m.text_width(" ", fs) : 0.0;
                // Drawn before the text so that the text stays on top.
                canvas.draw_rect({at.x + xa, at.y, xb - xa + nl, rh}, theme_color("selection_color"));
            }
            if (r == crow && !composition().empty()) {
                const std::string_view before = slice(row.start, caret());
                // The composed text is put in at the caret for display only; the rows are not
                // broken again for it.
                const std::string line = std::string(before) + composition() + std::string(slice(caret(), row.end));
                draw_text_line(canvas, font, line, at, st);
                // The text being composed is underlined until the input method commits it.
                const double cx = at.x + m.text_width(before, fs);
                const double uy = at.y + m.line_height(fs) - 2.0;
                canvas.draw_line({cx, uy}, {cx + m.text_width(composition(), fs), uy}, st.color, 1.0);
            } else {
                draw_text_line(canvas, font, slice(row.start, row.end), at, st);
            }
        }
    }
    if (has_focus() && editable()) {
        const Rect2 c = caret_rect();
        // Snapping to a pixel's centre keeps the caret equally sharp whatever fraction the text
        // width has.
        const double cx = std::floor(c.position.x) + 0.5;
        canvas.draw_line({cx, c.position.y + 1}, {cx, c.end().y - 1}, theme_color("caret_color"), 2.0);
    }
    canvas.pop_clip();
    // Comes after the clip is removed, because the focus box covers the whole control and not just
    // the text area.
    if (has_focus()) theme_stylebox("focus")->draw(canvas, whole);
}

}  // namespace engine
