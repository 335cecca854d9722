// What the one-line and the many-line text fields share: the text with its caret and
// selection (in characters), a length limit, a placeholder, typed and pasted text with
// control characters stripped, the clipboard, the input method's composition and the
// keys that edit. Controls that need to know "is a text field focused" test for this.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/ui/control.h"

namespace engine {

class TextField : public Control {
public:
    const std::string& text() const { return text_; }
    // Replaces the text without emitting text_changed (cut to the length limit).
    void set_text(std::string t);
    void set_placeholder(std::string p) {
        placeholder_ = std::move(p);
        queue_redraw();
    }
    std::string shown_placeholder() const { return translate(placeholder_); }
    // In characters; 0 means no limit.
    void set_max_length(int n);
    int max_length() const { return max_length_; }
    void set_editable(bool on) {
        editable_ = on;
        queue_redraw();
    }
    bool editable() const { return editable_; }

    // Caret and selection in characters.
    int caret() const { return caret_; }
    void set_caret(int c);
    bool has_selection() const { return sel_from_ != caret_ && sel_from_ >= 0; }
    // The selected characters as [from, to), from < to; (caret, caret) without a selection.
    std::pair<int, int> selection_range() const;
    std::string selected_text() const;
    void select_all();
    void deselect() {
        sel_from_ = -1;
        queue_redraw();
    }
    // Inserts at the caret, replacing the selection, up to the length limit.
    void insert_text(std::string_view t);
    // The input method's text being composed (shown at the caret, not yet in the text).
    const std::string& composition() const { return composition_; }

    // Clipboard access goes through these, so tests and the platform can supply one.
    std::function<std::string()> clipboard_get;
    std::function<void(const std::string&)> clipboard_set;
    // Called when the field gains or loses focus: start or stop SDL text input.
    std::function<void(bool)> text_input_switch;

    // Typed text, the composition and the editing keys; a subclass takes the pointer itself.
    bool gui_input(const GuiEvent& ev) override;

    Signal<const std::string&> text_changed;

protected:
    // keeps_newlines: a newline in typed or pasted text stays (every other control
    // character is dropped either way).
    TextField(std::string name, bool keeps_newlines);

    // A pressed key, offered to the field before the shared editing keys; true when taken.
    virtual bool field_key(const GuiEvent& ev) {
        (void)ev;
        return false;
    }
    // Whether the selection may leave the field through the clipboard.
    virtual bool may_copy() const { return true; }
    // Where Home and End lead from the caret.
    virtual int home_position() const { return 0; }
    virtual int end_position() const { return char_count(); }
    // The caret moved or the text changed (also by set_text and set_caret).
    virtual void caret_changed() {}

    // Puts the caret at `to` (clamped); with extend the selection grows from where it was.
    void move_caret(int to, bool extend);
    int char_count() const;
    void on_focus_changed(bool focused) override;

private:
    void erase_selection();
    void changed();
    bool edit_key(const GuiEvent& ev);

    std::string text_;
    std::string placeholder_;
    std::string composition_;
    int max_length_ = 0;
    int caret_ = 0;
    int sel_from_ = -1;
    bool editable_ = true;
    bool keeps_newlines_ = false;
};

// Typed or pasted text with the control characters taken out (a newline kept when asked).
std::string strip_control_chars(std::string_view t, bool keep_newlines);

}  // namespace engine
