// A many-line text field: the editing it shares with the one-line field, plus Enter for
// a new line, word wrap at the field's width, Up and Down across the wrapped rows, the
// caret placed and the selection dragged with the pointer, and scrolling (wheel, and
// always far enough to keep the caret in view; sideways too when wrap is off).
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/text_field.h"
#include "engine/ui/text_rows.h"

namespace engine {

class TextEdit : public TextField {
public:
    explicit TextEdit(std::string name = "TextEdit");

    // On by default.
    void set_wrap(bool on);
    bool wrap() const { return wrap_; }

    // Lines as split at newlines; the caret's line and column in characters.
    int line_count() const;
    int caret_line() const;
    int caret_column() const;
    // Puts the caret there with no selection; each is lowered to what exists.
    void set_caret_line_column(int line, int column);

    // The rows as shown at the current width, and the one holding the caret.
    const std::vector<TextRow>& rows() const;
    int caret_row() const;
    double row_height_px() const;

    // How far the text is scrolled, px (kept within the text).
    Vec2 scroll_px() const { return scroll_; }
    void set_scroll_px(Vec2 s);
    // Where the text shows: the style box's content area, in the field's own frame.
    Rect2 text_rect() const;
    // The caret's rectangle in the field's own frame, after scrolling.
    Rect2 caret_rect() const;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;
    std::span<const std::string_view> theme_types() const override;
    bool field_key(const GuiEvent& ev) override;
    int home_position() const override;
    int end_position() const override;
    void caret_changed() override;
    void on_resized() override;

private:
    int row_of(int pos) const;
    // The last place on a row the caret can take: a wrapped row's end belongs to the next row.
    int row_last(const TextRow& r) const;
    std::string_view slice(int from, int to) const;
    double x_in_row(const TextRow& r, int pos) const;
    int pos_at_x(const TextRow& r, double x) const;
    int pos_at(Vec2 local) const;
    void move_vertically(int delta_rows, bool extend);
    void scroll_to_caret();
    double content_width() const;

    // Rows and byte offsets, rebuilt when the text, the width or the font size changes.
    mutable std::vector<TextRow> rows_;
    mutable std::vector<std::size_t> bytes_;
    mutable std::string rows_text_;
    mutable double rows_width_ = -1.0;
    mutable int rows_font_size_ = -1;
    mutable const TextMeasure* rows_measure_ = nullptr;

    Vec2 scroll_;
    // Where Up and Down aim, px from the row's start; kept across a run of vertical moves.
    std::optional<double> goal_x_;
    bool moving_vertically_ = false;
    bool dragging_ = false;
    bool wrap_ = true;
};

}  // namespace engine
