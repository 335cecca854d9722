// A line or block of plain text: alignment, word or character wrapping, an ellipsis
// when it does not fit, outline and shadow, a typing effect through visible characters.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"
#include "engine/ui/text_options.h"

namespace engine {

class Label : public Control {
public:
    explicit Label(std::string text = {}, std::string name = "Label");

    const std::string& text() const { return text_; }
    void set_text(std::string t);
    // The text the player sees: translated, upper-cased when asked, not yet wrapped.
    std::string shown_text() const;

    void set_horizontal_alignment(HAlign a) {
        h_align_ = a;
        queue_redraw();
    }
    HAlign horizontal_alignment() const { return h_align_; }
    void set_vertical_alignment(VAlign a) {
        v_align_ = a;
        queue_redraw();
    }
    void set_autowrap(Autowrap w) {
        autowrap_ = w;
        update_minimum_size();
    }
    void set_overrun(Overrun o) {
        overrun_ = o;
        update_minimum_size();
    }
    void set_uppercase(bool on) {
        uppercase_ = on;
        update_minimum_size();
    }
    // -1 shows everything; otherwise the first n characters (typing effects).
    void set_visible_characters(int n) {
        visible_chars_ = n;
        queue_redraw();
    }
    int visible_characters() const { return visible_chars_; }
    int total_characters() const;

    int font_size() const { return theme_font_size("font_size"); }
    // The lines as laid out at the current width, ellipsis and visible characters applied.
    std::vector<std::string> lines() const;
    // Where each line starts, local to the control (after alignment).
    std::vector<Vec2> line_positions() const;

    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;
    void on_resized() override;
    void on_translation_changed() override { update_minimum_size(); }
    std::span<const std::string_view> theme_types() const override;

private:
    std::vector<std::string> wrapped() const;
    double line_step() const;

    std::string text_;
    HAlign h_align_ = HAlign::Left;
    VAlign v_align_ = VAlign::Top;
    Autowrap autowrap_ = Autowrap::Off;
    Overrun overrun_ = Overrun::None;
    bool uppercase_ = false;
    int visible_chars_ = -1;
    double laid_width_ = -1.0;
};

}  // namespace engine
