// Rich text: bracket mark-up laid out in styled runs with wrapping, alignment, links
// that report clicks, images, indents and bullet lists; optionally selectable and scrolling.
#pragma once

#include "engine/ui/control.h"
#include "engine/ui/rich_text_markup.h"

namespace engine {

class RichText : public Control {
public:
    explicit RichText(std::string markup = {}, std::string name = "RichText");

    const std::string& text() const { return markup_; }
    void set_text(std::string markup);
    const std::vector<RichRun>& runs() const { return runs_; }
    std::string plain_text() const { return rich_plain_text(runs_); }

    // Grows to its content's height instead of scrolling.
    void set_fit_content(bool on) {
        fit_content_ = on;
        update_minimum_size();
    }
    void set_scroll_active(bool on) { scroll_active_ = on; }
    void set_selection_enabled(bool on) { selectable_ = on; }
    bool selection_enabled() const { return selectable_; }
    double scroll_y() const { return scroll_y_; }
    double content_height() const;

    // One laid-out piece of a run: where it sits, local to the control.
    struct Box {
        Rect2 rect;
        std::size_t run = 0;
        std::string text;
        bool bullet = false;  // a list item's bullet, drawn in the run's colour but never lined
        double ink_x = 0.0;   // where its text is drawn inside rect: the spaces at its ends only move it
    };
    const std::vector<Box>& boxes() const;

    bool gui_input(const GuiEvent& ev) override;
    void draw(Canvas& canvas) override;

    // A link was clicked; carries the [url=...] value (or the link's text).
    Signal<const std::string&> url_clicked;

protected:
    Vec2 minimum_size() const override;
    void on_resized() override {
        layout_dirty_ = true;
        if (fit_content_) update_minimum_size();
    }
    void on_translation_changed() override;
    // Font sizes and faces come from the theme: a new override breaks the lines again.
    void on_theme_changed() override { layout_dirty_ = true; }
    std::span<const std::string_view> theme_types() const override;

private:
    void layout() const;
    int run_font_size(const RichRun& r) const;
    double space_width(int font_size, bool bold) const;
    double piece_width(std::string_view text, int font_size, bool bold) const;

    std::string markup_;
    std::vector<RichRun> runs_;
    mutable std::vector<Box> boxes_;
    mutable double content_h_ = 0.0;
    mutable bool layout_dirty_ = true;
    bool fit_content_ = false;
    bool scroll_active_ = true;
    bool selectable_ = false;
    double scroll_y_ = 0.0;
};

}  // namespace engine
