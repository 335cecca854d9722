// A label that remembers its minimum size for its text, width and font size. The loadout
// nests its texts eight containers deep, and each container asks its children's minimum
// size again while it lays out; worked out afresh, every ask re-wraps every line.
#pragma once

#include <string>

#include "engine/ui/label.h"

namespace game {

class SkillsLabel : public engine::Label {
public:
    explicit SkillsLabel(std::string text = {}, std::string name = "Label")
        : engine::Label(std::move(text), std::move(name)) {}

protected:
    engine::Vec2 minimum_size() const override;

private:
    mutable std::string text_;
    mutable double width_ = -1.0;
    mutable int font_size_ = -1;
    mutable engine::Vec2 minimum_;
};

}  // namespace game
