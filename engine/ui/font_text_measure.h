// The interface's text measuring backed by real fonts: shaped widths with fallback
// faces, no window needed.
#pragma once

#include <string>

#include "engine/ui/text_measure.h"

namespace engine {

class FontTextMeasure final : public TextMeasure {
public:
    explicit FontTextMeasure(std::string family = "Noto Sans") : family_(std::move(family)) {}
    double text_width(std::string_view utf8, int font_size, bool bold = false) const override;
    double line_height(int font_size) const override;

private:
    std::string family_;
};

}  // namespace engine
