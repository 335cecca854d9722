// Rows of a many-line text as shown at a width: every newline ends a row, and a line
// wider than the width is wrapped after its spaces (a word wider than a whole row is
// broken between characters). Rows keep their places in the text, so a caret can be
// found on them and placed from them.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

class TextMeasure;

struct TextRow {
    // Characters [start, end) of the whole text; the newline that ends a line is in no row.
    int start = 0;
    int end = 0;
    // The row was wrapped: the next row carries on the same line from `end`.
    bool soft = false;
};

// The byte offset of every character of a UTF-8 text, then its size.
std::vector<std::size_t> char_byte_offsets(std::string_view text);

// Never empty: an empty text has one empty row, and a text ending in a newline ends in
// one. A width of 0 or less wraps nothing.
std::vector<TextRow> break_text_rows(const TextMeasure& m, std::string_view text, int font_size, double width_px);

}  // namespace engine
