/*
 * Measures text with real faces, using EstimateTextMeasure when face returns none. A font name
 * takes precedence over the family, and the default face comes last. Widths and per-font measures
 * are stored during const calls, so one mutex guards both maps.
 */
#include "engine/ui/font_text_measure.h"

#include "engine/render/text_layout.h"
#include "engine/ui/ui_draw.h"

namespace engine {

FontPtr FontTextMeasure::face(int font_size, bool bold) const {
    if (!font_name_.empty()) return ui_font(content_, font_name_, font_size, bold);
    return family_.empty() ? Font::default_font(font_size, bold) : Font::from_family(family_, font_size, bold);
}

const TextMeasure& FontTextMeasure::with_font(std::string_view font_name, const Content* content) const {
    if (font_name.empty() || font_name == font_name_) return *this;
    const std::lock_guard lock(mutex_);
    auto it = by_font_.find(font_name);
    if (it == by_font_.end()) {
        auto measure = std::make_unique<FontTextMeasure>();
        measure->font_name_ = std::string(font_name);
        measure->content_ = content;
        it = by_font_.emplace(std::string(font_name), std::move(measure)).first;
    }
    // The reference stays valid after the lock is released: entries are never erased, and the
    // unique_ptr keeps each measure at a fixed address.
    return *it->second;
}

double FontTextMeasure::text_width(std::string_view utf8, int font_size, bool bold) const {
    // Bold "Hi" at size 16 gives "16b:Hi", distinct from the regular "16:Hi".
    std::string key = std::to_string(font_size) + (bold ? "b:" : ":");
    key += utf8;
    {
        const std::lock_guard lock(mutex_);
        if (auto it = widths_.find(key); it != widths_.end()) return it->second;
    }
    // Shaping runs unlocked; if two threads shape the same text, emplace keeps the first entry.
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
