// A one-line text field: caret, selection, clipboard, a length limit, a placeholder,
// typed text and the input method's composition (SDL text input while focused).
#pragma once

#include <functional>

#include "engine/ui/control.h"

namespace engine {

class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");

    const std::string& text() const { return text_; }
    // Replaces the text without emitting text_changed (cut to the length limit).
    void set_text(std::string t);
    void set_placeholder(std::string p) { placeholder_ = std::move(p); queue_redraw(); }
    std::string shown_placeholder() const { return translate(placeholder_); }
    // In characters; 0 means no limit.
    void set_max_length(int n);
    int max_length() const { return max_length_; }
    void set_editable(bool on) { editable_ = on; }
    void set_secret(bool on) { secret_ = on; queue_redraw(); }

    // Caret and selection in characters.
    int caret() const { return caret_; }
    void set_caret(int c);
    bool has_selection() const { return sel_from_ != caret_ && sel_from_ >= 0; }
    std::string selected_text() const;
    void select_all();
    void deselect() { sel_from_ = -1; }
    // Inserts at the caret, replacing the selection, up to the length limit.
    void insert_text(std::string_view t);
    // The input method's text being composed (shown at the caret, not yet in the text).
    const std::string& composition() const { return composition_; }

    // Clipboard access goes through these, so tests and the platform can supply one.
    std::function<std::string()> clipboard_get;
    std::function<void(const std::string&)> clipboard_set;
    // Called when the field gains or loses focus: start or stop SDL text input.
    std::function<void(bool)> text_input_switch;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

protected:
    Vec2 minimum_size() const override;
    void on_focus_changed(bool focused) override;
    std::span<const std::string_view> theme_types() const override;

private:
    void erase_selection();
    void changed();

    std::string text_;
    std::string placeholder_;
    std::string composition_;
    int max_length_ = 0;
    int caret_ = 0;
    int sel_from_ = -1;
    bool editable_ = true;
    bool secret_ = false;
};

}  // namespace engine
