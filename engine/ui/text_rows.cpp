/*
 * Cuts a UTF-8 text into display rows. The text is decoded once and the byte offset of every
 * character is listed beside it; it is then split at newlines, and for a positive width each line
 * goes to the breaker, which takes whole words while they fit. Row bounds count characters, and
 * the offsets turn them into the byte slices that get measured.
 */
#include "engine/ui/text_rows.h"

#include "engine/ui/text_measure.h"

namespace engine {

namespace {

// One line (no newline) of the text, cut into rows that fit.
class LineBreaker {
public:
    // Holds references and a view, so the text and both vectors must outlive it; bytes needs one
    // entry more than cps, to give the end of the last character.
    LineBreaker(const TextMeasure& m, std::string_view text, const std::vector<char32_t>& cps,
                const std::vector<std::size_t>& bytes, int font_size, double width_px)
        : m_(m), text_(text), cps_(cps), bytes_(bytes), size_(font_size), width_(width_px) {}

    void run(int from, int to, std::vector<TextRow>& out) const {
        int start = from;
        while (true) {
            // Take whole words (with the spaces after them) while they fit.
            int fit = start;
            int word_end = start;
            int next = start;
            while (next < to) {
                int k = next;
                while (k < to && cps_[k] != U' ') ++k;
                word_end = k;
                while (k < to && cps_[k] == U' ') ++k;
                // Trailing spaces go into the row but are not measured, so they may hang past the
                // edge. With room for two characters of equal width, "ab cd" gives [0, 3) soft,
                // then [3, 5).
                if (!fits(start, word_end)) break;
                fit = next = k;
            }
            if (next >= to) {
                out.push_back({start, to, false});
                return;
            }
            if (fit > start) {
                out.push_back({start, fit, true});
                start = fit;
                continue;
            }
            // The first word alone is too wide: as many of its characters as fit, at least one.
            int cut = start + 1;
            while (cut < word_end && fits(start, cut + 1)) ++cut;
            out.push_back({start, cut, true});
            start = cut;
        }
    }

private:
    bool fits(int a, int b) const {
        // The small tolerance keeps rounding from wrapping a row that exactly fills the width.
        return m_.text_width(text_.substr(bytes_[a], bytes_[b] - bytes_[a]), size_) <= width_ + 1e-9;
    }

    const TextMeasure& m_;
    std::string_view text_;
    const std::vector<char32_t>& cps_;
    const std::vector<std::size_t>& bytes_;
    int size_;
    double width_;
};

}  // namespace

std::vector<std::size_t> char_byte_offsets(std::string_view text) {
    std::vector<std::size_t> bytes;
    for (std::size_t b = 0; b < text.size(); b += utf8::byte_offset(text.substr(b), 1)) bytes.push_back(b);
    bytes.push_back(text.size());
    return bytes;
}

std::vector<TextRow> break_text_rows(const TextMeasure& m, std::string_view text, int font_size, double width_px) {
    const std::vector<char32_t> cps = utf8::decode(text);
    const int n = static_cast<int>(cps.size());
    const std::vector<std::size_t> bytes = char_byte_offsets(text);
    const LineBreaker breaker(m, text, cps, bytes, font_size, width_px);
    std::vector<TextRow> rows;
    int line_start = 0;
    // Goes one step past the last character to close the final line: "a\n" gives [0, 1) and [2,
    // 2).
    for (int i = 0; i <= n; ++i) {
        if (i < n && cps[i] != U'\n') continue;
        if (width_px <= 0.0)
            rows.push_back({line_start, i, false});
        else
            breaker.run(line_start, i, rows);
        line_start = i + 1;
    }
    return rows;
}

}  // namespace engine
