// A label that remembers its minimum size for its text, width, font size and measure. The
// loadout nests its texts eight containers deep, and each container asks its children's
// minimum size again while it lays out; worked out afresh, every ask re-wraps every line.
#pragma once

#include <string>

#include "engine/ui/label.h"

namespace engine {
class TextMeasure;
}

namespace game {

class SkillsLabel : public engine::Label {
public:
    explicit SkillsLabel(std::string text = {}, std::string name = "Label")
        : engine::Label(std::move(text), std::move(name)) {}

    // Wraps at word ends (use this rather than set_autowrap, which the remembered size misses).
    void wrap();

protected:
    engine::Vec2 minimum_size() const override;

private:
    void forget() const { measure_ = nullptr; }

    mutable std::string text_;
    mutable double width_ = -1.0;
    mutable int font_size_ = -1;
    mutable const engine::TextMeasure* measure_ = nullptr;
    mutable engine::Vec2 minimum_;
};

}  // namespace game
