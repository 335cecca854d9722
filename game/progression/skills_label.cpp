#include "game/progression/skills_label.h"

namespace game {

engine::Vec2 SkillsLabel::minimum_size() const {
    const int font = font_size();
    std::string shown = shown_text();
    if (shown != text_ || size().x != width_ || font != font_size_) {
        minimum_ = engine::Label::minimum_size();
        text_ = std::move(shown);
        width_ = size().x;
        font_size_ = font;
    }
    return minimum_;
}

}  // namespace game
