/*
 * Keeps the last minimum size beside the inputs it came from and asks the base label again only
 * when one of them differs; wrap() clears the stored measure, which forces that.
 */
#include "game/progression/skills_label.h"

namespace game {

void SkillsLabel::wrap() {
    forget();
    set_autowrap(engine::Autowrap::Word);
}

engine::Vec2 SkillsLabel::minimum_size() const {
    const int font = font_size();
    const engine::TextMeasure* measure = &text_measure();
    std::string shown = shown_text();
    if (measure != measure_ || shown != text_ || size().x != width_ || font != font_size_) {
        minimum_ = engine::Label::minimum_size();
        text_ = std::move(shown);
        width_ = size().x;
        font_size_ = font;
        measure_ = measure;
    }
    return minimum_;
}

}  // namespace game
