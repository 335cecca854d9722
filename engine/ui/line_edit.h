// A one-line text field: caret, selection, clipboard, a length limit, a placeholder,
// typed text and the input method's composition (SDL text input while focused).
#pragma once

#include "engine/ui/label.h"
#include "engine/ui/text_field.h"

namespace engine {

class LineEdit : public TextField {
public:
    explicit LineEdit(std::string name = "LineEdit");

    // Shows every character as a dot and keeps the text off the clipboard.
    void set_secret(bool on) {
        secret_ = on;
        queue_redraw();
    }

    // Where a text narrower than the field sits; Left by default (Fill counts as Left).
    void set_alignment(HAlign a) {
        alignment_ = a;
        queue_redraw();
    }
    HAlign alignment() const { return alignment_; }

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

    Signal<const std::string&> text_submitted;

protected:
    Vec2 minimum_size() const override;
    std::span<const std::string_view> theme_types() const override;
    bool field_key(const GuiEvent& ev) override;
    bool may_copy() const override { return !secret_; }

private:
    bool secret_ = false;
    HAlign alignment_ = HAlign::Left;
};

}  // namespace engine
