// The interface's text measuring backed by real fonts: shaped widths with fallback
// faces, no window needed.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/render/font.h"
#include "engine/ui/text_measure.h"

namespace engine {

class FontTextMeasure final : public TextMeasure {
public:
    // An empty family measures with the default interface face (Font::default_font).
    explicit FontTextMeasure(std::string family = {}) : family_(std::move(family)) {}
    double text_width(std::string_view utf8, int font_size, bool bold = false) const override;
    double line_height(int font_size) const override;
    // Measures in a control's own font, as the control draws it (ui_font: a packaged font or a
    // family, the default face when it cannot be had). One measure per name, kept with this one.
    const TextMeasure& with_font(std::string_view font_name, const Content* content) const override;

private:
    FontPtr face(int font_size, bool bold) const;

    // Shaping is the costly part of a layout, and a container measures its children again at
    // each change of one of them: a width once shaped is kept (the faces of a family at a size
    // never change while the program runs). Emptied when it grows past MAX_KEPT.
    static constexpr std::size_t MAX_KEPT = 8192;
    std::string family_;
    // Set on the measures with_font makes: the control's font name, looked up in content.
    std::string font_name_;
    const Content* content_ = nullptr;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, double> widths_;
    mutable std::map<std::string, std::unique_ptr<FontTextMeasure>, std::less<>> by_font_;
};

}  // namespace engine
