#include "engine/ui/font_text_measure.h"

#include "engine/render/text_layout.h"

namespace engine {

FontPtr FontTextMeasure::face(int font_size, bool bold) const {
    return family_.empty() ? Font::default_font(font_size, bold) : Font::from_family(family_, font_size, bold);
}

double FontTextMeasure::text_width(std::string_view utf8, int font_size, bool bold) const {
    std::string key = std::to_string(font_size) + (bold ? "b:" : ":");
    key += utf8;
    {
        const std::lock_guard lock(mutex_);
        if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    }
    const FontPtr font = face(font_size, bold);
    const double w =
        font ? TextLayout::measure(font, std::string(utf8)).x : EstimateTextMeasure().text_width(utf8, font_size, bold);
    const std::lock_guard lock(mutex_);
    if (widths_.size() >= MAX_KEPT) widths_.clear();
    widths_.emplace(std::move(key), w);
    return w;
}

double FontTextMeasure::line_height(int font_size) const {
    const FontPtr font = face(font_size, false);
    if (!font) return EstimateTextMeasure().line_height(font_size);
    return font->line_height_px();
}

}  // namespace engine
