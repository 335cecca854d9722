/*
 * Splits UTF-8 into code points, estimates text widths and breaks or shortens text to fit a width.
 * step() decides how many bytes each code point takes, and the counting, cutting and decoding
 * helpers all advance by it, so an index from one is valid in another even when the bytes are
 * malformed. Wrapping and shortening ask a TextMeasure for the width of each whole candidate
 * string, so the same code serves real fonts and the estimate.
 */
#include "engine/ui/text_measure.h"

#include <hb.h>

#include <cwctype>

namespace engine {

namespace utf8 {

namespace {
std::size_t seq_len(unsigned char c) {
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    // A stray continuation byte or an impossible lead byte stands alone.
    return 1;
}
// Length of the sequence at i, clipped to the string and to valid continuation bytes.
std::size_t step(std::string_view s, std::size_t i) {
    const std::size_t n = seq_len(static_cast<unsigned char>(s[i]));
    std::size_t k = 1;
    while (k < n && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
    // A sequence cut short counts as one byte, and the bytes after it are then judged on their
    // own: E2 82 at the end of a string is two characters. The result is at least 1, so loops that
    // add it move forward.
    return k == n ? n : 1;
}
}  // namespace

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += step(s, i)) ++n;
    return n;
}

std::size_t byte_offset(std::string_view s, std::size_t cp) {
    std::size_t i = 0;
    for (std::size_t n = 0; n < cp && i < s.size(); ++n) i += step(s, i);
    return i;
}

std::string_view prefix(std::string_view s, std::size_t n) { return s.substr(0, byte_offset(s, n)); }

namespace {
char32_t code_point_at(std::string_view s, std::size_t i, std::size_t k) {
    const auto c0 = static_cast<unsigned char>(s[i]);
    if (k == 1) return c0 < 0x80 ? c0 : U'\uFFFD';
    // The lead byte gives its low 5, 4 or 3 bits and each continuation byte 6 more: E2 82 AC
    // becomes 0x20AC. k must come from step(), which has checked that those bytes exist.
    char32_t cp = c0 & (k == 2 ? 0x1F : k == 3 ? 0x0F : 0x07);
    for (std::size_t j = 1; j < k; ++j) cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
    return cp;
}

// What stays on the character before it rather than starting one of its own.
bool extends(char32_t cp) {
    // Emoji modifiers are symbols and tag characters are format characters by general category, so
    // the switch below would not catch them.
    if ((cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F))
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
            return true;
        default:
            return false;
    }
}

bool regional_indicator(char32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
}  // namespace

std::string first_graphemes(std::string_view s, std::size_t n, std::size_t max_marks) {
    constexpr char32_t JOINER = 0x200D;
    std::string out;
    std::size_t clusters = 0;
    std::size_t marks = 0;        // marks and joined code points the current character carries
    bool joins_next = false;      // the last code point was a joiner
    bool open_indicator = false;  // the character is a single regional indicator so far
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t k = step(s, i);
        const char32_t cp = code_point_at(s, i, k);
        const bool pairs = open_indicator && regional_indicator(cp);
        // A mark at the very start has nothing to sit on, so it begins a character of its own.
        const bool carried = clusters > 0 && (extends(cp) || cp == JOINER || joins_next || pairs);
        if (!carried) {
            // Stops only when a new character would begin, so the marks following the last wanted
            // one are still taken. With n of 0 the result is empty.
            if (clusters == n) break;
            ++clusters;
            marks = 0;
            open_indicator = regional_indicator(cp);
            joins_next = false;
            out.append(s, i, k);
        } else if (pairs) {
            // Closing the pair here makes a third indicator start a new character: four in a row
            // count as two. The second of a pair does not use up the mark allowance.
            open_indicator = false;
            out.append(s, i, k);
        } else {
            joins_next = cp == JOINER;
            // Marks past the limit are skipped but still belong to the character: with max_marks
            // 2, a letter with five accents keeps two and counts once.
            if (marks < max_marks) out.append(s, i, k);
            ++marks;
        }
        i += k;
    }
    return out;
}

std::vector<char32_t> decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t k = step(s, i);
        const auto c0 = static_cast<unsigned char>(s[i]);
        char32_t cp = c0;
        if (k == 2)
            cp = c0 & 0x1F;
        else if (k == 3)
            cp = c0 & 0x0F;
        else if (k == 4)
            cp = c0 & 0x07;
        for (std::size_t j = 1; j < k; ++j) cp = (cp << 6) | (static_cast<unsigned char>(s[i + j]) & 0x3F);
        // Each undecodable byte yields one replacement character, so the result has exactly
        // length(s) entries.
        out.push_back(k == 1 && c0 >= 0x80 ? U'\uFFFD' : cp);
        i += k;
    }
    return out;
}

std::string encode(char32_t cp) {
    std::string out;
    // The ranges choose the shortest form, 1 to 4 bytes: 0x20AC is below 0x10000 and becomes E2 82
    // AC.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::string to_upper(std::string_view s) {
    std::string out;
    // Maps one code point to one, by the C locale in force, so a letter whose capital form takes
    // two letters does not expand.
    for (char32_t cp : decode(s)) out += encode(static_cast<char32_t>(std::towupper(static_cast<wint_t>(cp))));
    return out;
}

}  // namespace utf8

double EstimateTextMeasure::text_width(std::string_view text, int font_size, bool bold) const {
    double w = 0.0;
    // At size 20, "ab c" is 10 + 10 + 5 + 10 = 35 px, or 38.5 in bold.
    for (char32_t cp : utf8::decode(text)) w += cp == U' ' ? font_size * 0.25 : font_size * 0.5;
    return bold ? w * 1.1 : w;
}

double EstimateTextMeasure::line_height(int font_size) const { return font_size * 1.25; }

const TextMeasure& default_text_measure() {
    static const EstimateTextMeasure estimate;
    return estimate;
}

namespace {

// Breaks one paragraph (no newlines) into lines.
void wrap_paragraph(const TextMeasure& m, std::string_view para, int size, double width, bool by_word,
                    std::vector<std::string>& out) {
    const auto cps = utf8::decode(para);
    std::string line;
    std::size_t i = 0;
    // The small tolerance keeps a line that fits exactly from being broken by floating-point
    // rounding.
    auto fits = [&](const std::string& s) { return m.text_width(s, size) <= width + 1e-9; };
    if (!by_word) {
        for (char32_t cp : cps) {
            std::string next = line + utf8::encode(cp);
            // An empty line takes its first character whatever its width, so narrow widths still
            // make progress. A space that would open the next line is dropped.
            if (!line.empty() && !fits(next)) {
                out.push_back(line);
                line = cp == U' ' ? std::string() : utf8::encode(cp);
            } else {
                line = std::move(next);
            }
        }
        // Runs for an empty paragraph too, so a blank line in the text stays a line.
        out.push_back(line);
        return;
    }
    while (i < cps.size()) {
        // Next word and the spaces before it.
        std::string spaces, word;
        while (i < cps.size() && cps[i] == U' ') spaces += ' ', ++i;
        while (i < cps.size() && cps[i] != U' ') word += utf8::encode(cps[i++]);
        if (word.empty()) {
            // Trailing spaces stay on the last line without being measured, so they can pass the
            // width but never cause a break.
            line += spaces;
            break;
        }
        std::string candidate = line + spaces + word;
        if (line.empty() || fits(candidate)) {
            line = line.empty() ? spaces + word : candidate;
        } else {
            // The spaces before the word vanish at the break. At size 20 and width 50, "ab cd ef"
            // gives "ab cd" (45 px) and then "ef", since all three words need 70.
            out.push_back(line);
            line = word;
        }
        // A word wider than the whole line is broken by characters.
        while (!fits(line)) {
            std::vector<std::string> pieces;
            wrap_paragraph(m, line, size, width, false, pieces);
            for (std::size_t p = 0; p + 1 < pieces.size(); ++p) out.push_back(pieces[p]);
            // The last piece stays open so the next word can still join it.
            line = pieces.back();
            if (pieces.size() == 1) break;  // a single character wider than the line
        }
    }
    out.push_back(line);
}

}  // namespace

std::vector<std::string> wrap_text(const TextMeasure& m, std::string_view text, int font_size, double width_px,
                                   bool by_word) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const auto nl = text.find('\n', start);
        const auto para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // A width of zero or less turns wrapping off; only newlines split then.
        if (width_px <= 0.0)
            out.emplace_back(para);
        else
            wrap_paragraph(m, para, font_size, width_px, by_word, out);
        if (nl == std::string_view::npos) break;
        // Text ending in a newline gets a final empty line, and empty text gives one empty line.
        start = nl + 1;
    }
    return out;
}

std::string ellipsize(const TextMeasure& m, std::string_view text, int font_size, double width_px) {
    if (m.text_width(text, font_size) <= width_px) return std::string(text);
    static constexpr std::string_view ELLIPSIS = "…";
    const std::size_t n = utf8::length(text);
    // Tries ever shorter prefixes, measuring each with the ellipsis attached. At size 20 and width
    // 40 the estimate turns "abcdef" into "abc…", 30 + 10 px.
    for (std::size_t k = n; k-- > 0;) {
        std::string s(utf8::prefix(text, k));
        while (!s.empty() && s.back() == ' ') s.pop_back();
        s += ELLIPSIS;
        if (m.text_width(s, font_size) <= width_px) return s;
    }
    // Even the ellipsis alone is too wide here, yet it is returned, so the result can exceed
    // width_px.
    return std::string(ELLIPSIS);
}

}  // namespace engine
