#include "engine/ui/font_text_measure.h"

#include "engine/render/text_layout.h"

namespace engine {

double FontTextMeasure::text_width(std::string_view utf8, int font_size, bool bold) const {
    const FontPtr font = Font::from_family(family_, font_size, bold);
    if (!font) return EstimateTextMeasure().text_width(utf8, font_size, bold);
    return TextLayout::measure(font, std::string(utf8)).x;
}

double FontTextMeasure::line_height(int font_size) const {
    const FontPtr font = Font::from_family(family_, font_size);
    if (!font) return EstimateTextMeasure().line_height(font_size);
    return font->line_height_px();
}

}  // namespace engine
