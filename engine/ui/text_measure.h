// How the interface measures text: an interface that the renderer's fonts back, and an
// estimate used when no fonts are loaded (headless runs and layout tests).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Content;

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of one line of UTF-8 text at font_size pixels.
    virtual double text_width(std::string_view utf8, int font_size, bool bold = false) const = 0;
    // Distance between two baselines.
    virtual double line_height(int font_size) const = 0;
    // The measure of text in a control's own font (a theme font name: a packaged font or a
    // family); the same measure where fonts are not measured (the estimate).
    virtual const TextMeasure& with_font(std::string_view font_name, const Content* content) const {
        (void)font_name, (void)content;
        return *this;
    }
};

// Every code point is half the font size wide (a space a quarter), a line 1.25 sizes high.
// Bold is a tenth wider. Deterministic, so layout tests can state exact sizes.
class EstimateTextMeasure final : public TextMeasure {
public:
    double text_width(std::string_view utf8, int font_size, bool bold = false) const override;
    double line_height(int font_size) const override;
};

// The estimate, shared by every control that has no renderer fonts behind it.
const TextMeasure& default_text_measure();

// UTF-8 helpers shared by the text controls.
namespace utf8 {
// Code points in s; invalid bytes count as one each.
std::size_t length(std::string_view s);
// Byte offset of code point index cp (s.size() past the end).
std::size_t byte_offset(std::string_view s, std::size_t cp);
// The first n code points.
std::string_view prefix(std::string_view s, std::size_t n);
// The first n characters as a reader counts them (grapheme clusters: a base with the marks,
// variation selectors and emoji modifiers that follow it, code points joined by U+200D, and
// pairs of regional indicators), each keeping at most max_marks of what it carries; a
// character's further marks are dropped.
std::string first_graphemes(std::string_view s, std::size_t n, std::size_t max_marks);
std::vector<char32_t> decode(std::string_view s);
std::string encode(char32_t cp);
std::string to_upper(std::string_view s);
}  // namespace utf8

// Lines of text broken to fit width_px: at spaces when by_word, anywhere otherwise.
// Explicit newlines always break. A word wider than the width is broken by characters.
std::vector<std::string> wrap_text(const TextMeasure& m, std::string_view text, int font_size, double width_px,
                                   bool by_word);
// The text cut to fit width_px with "…" at its end (unchanged when it fits).
std::string ellipsize(const TextMeasure& m, std::string_view text, int font_size, double width_px);

}  // namespace engine
