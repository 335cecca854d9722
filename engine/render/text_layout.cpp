#include "engine/render/text_layout.h"

#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

#include "engine/render/text_run_cache.h"

namespace engine {

std::u32string utf8_to_u32(const std::string& s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(0xFFFD);  // a broken byte: show a replacement, keep going
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

std::string u32_to_utf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {

constexpr char32_t ELLIPSIS = 0x2026;

// ISO 15924 script of a character; "Zyyy" for characters shared by all scripts.
const char* script_of(char32_t c) {
    struct Range {
        char32_t lo, hi;
        const char* script;
    };
    static const Range ranges[] = {
        {0x0041, 0x005A, "Latn"},   {0x0061, 0x007A, "Latn"}, {0x00C0, 0x024F, "Latn"}, {0x1E00, 0x1EFF, "Latn"},
        {0x0370, 0x03FF, "Grek"},   {0x1F00, 0x1FFF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0590, 0x05FF, "Hebr"},
        {0x0600, 0x06FF, "Arab"},   {0x0750, 0x077F, "Arab"}, {0x08A0, 0x08FF, "Arab"}, {0xFB50, 0xFDFF, "Arab"},
        {0xFE70, 0xFEFF, "Arab"},   {0x0900, 0x097F, "Deva"}, {0x0980, 0x09FF, "Beng"}, {0x0A00, 0x0A7F, "Guru"},
        {0x0A80, 0x0AFF, "Gujr"},   {0x0B00, 0x0B7F, "Orya"}, {0x0B80, 0x0BFF, "Taml"}, {0x0C00, 0x0C7F, "Telu"},
        {0x0C80, 0x0CFF, "Knda"},   {0x0D00, 0x0D7F, "Mlym"}, {0x0D80, 0x0DFF, "Sinh"}, {0x0E00, 0x0E7F, "Thai"},
        {0x0E80, 0x0EFF, "Laoo"},   {0x1000, 0x109F, "Mymr"}, {0x10A0, 0x10FF, "Geor"}, {0x1100, 0x11FF, "Hang"},
        {0x1200, 0x139F, "Ethi"},   {0x1780, 0x17FF, "Khmr"}, {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"},
        {0x3400, 0x4DBF, "Hani"},   {0x4E00, 0x9FFF, "Hani"}, {0xAC00, 0xD7AF, "Hang"}, {0xF900, 0xFAFF, "Hani"},
        {0x20000, 0x2FFFF, "Hani"},
    };
    for (const Range& r : ranges)
        if (c >= r.lo && c <= r.hi) return r.script;
    return "Zyyy";
}

// Characters between which a line may break without a space.
bool breaks_anywhere(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line (it stays with the character before).
bool no_break_before(char32_t c) {
    switch (c) {
        case U'、':
        case U'。':
        case U'，':
        case U'．':
        case U'！':
        case U'？':
        case U'）':
        case U'」':
        case U'』':
        case U'：':
        case U'；':
        case U'ー':
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U')':
        case U':':
        case U';':
            return true;
        default:
            return false;
    }
}

bool is_space(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

double shaped_width(const FontPtr& font, const std::string& utf8, const char* script, bool rtl) {
    if (utf8.empty() || !font) return 0.0;
    TTF_Font* f = font->handle();
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, script);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, utf8.c_str(), &w, &h) != 0) return 0.0;
    return w;
}

bool ends_line(char32_t c) { return is_space(c) || c == U'\n'; }

// The last index in [lo, hi] where holds is true, lo - 1 when it is nowhere, for a test that
// is true up to some index and false after it; by halving.
template <class Holds>
std::ptrdiff_t last_holding(std::ptrdiff_t lo, std::ptrdiff_t hi, const Holds& holds) {
    while (lo <= hi) {
        const std::ptrdiff_t mid = lo + (hi - lo) / 2;
        if (holds(mid))
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return hi;
}

// last_holding for a test that is costly to run (it shapes a line): starts at a guess and
// widens its steps from there, so a good guess costs two or three tests.
template <class Holds>
std::ptrdiff_t last_holding_near(std::ptrdiff_t lo, std::ptrdiff_t hi, std::ptrdiff_t guess, const Holds& holds) {
    if (hi < lo) return lo - 1;
    guess = std::clamp(guess, lo, hi);
    std::ptrdiff_t yes = lo - 1, no = hi + 1;  // holds at yes, fails at no (or out of range)
    if (holds(guess)) {
        yes = guess;
        for (std::ptrdiff_t step = 1; yes < hi && no > hi; step *= 2) {
            const std::ptrdiff_t probe = std::min(hi, yes + step);
            (holds(probe) ? yes : no) = probe;
        }
    } else {
        no = guess;
        for (std::ptrdiff_t step = 1; no > lo && yes < lo; step *= 2) {
            const std::ptrdiff_t probe = std::max(lo, no - step);
            (holds(probe) ? yes : no) = probe;
        }
    }
    return last_holding(yes + 1, no - 1, holds);
}

std::string ellipsis_utf8() { return u32_to_utf8(std::u32string(1, ELLIPSIS)); }

}  // namespace

// One stretch of text between newlines. Each character gets its direction level, face and
// script once; lines are then cut from it.
//
// Where a line ends is found in two steps. Running sums of the words, each shaped once,
// give an estimate; shaping the candidate line whole confirms it, stepping outward from the
// estimate until it holds (two or three shapings of one line, as a rule). The whole line is
// the judge because it does not measure the same as its words apart: kerning and rounding
// across them move it by a few pixels, and the estimate alone would move breaks. No step
// measures from the paragraph's start again, so the work grows with its length only.
class TextLayout::Paragraph {
public:
    struct Range {
        std::size_t b = 0, e = 0;
    };

    Paragraph(FontPtr font, std::u32string chars);

    std::size_t size() const { return chars_.size(); }
    // Greedy lines no wider than max_width_px: whole break units while they fit, a unit
    // wider than the line cut between characters.
    std::vector<Range> break_lines(double max_width_px);
    // The end at or before e where chars [b, end) and an ellipsis dots_px wide fit (b when
    // nothing does).
    std::size_t cut_for_ellipsis(std::size_t b, std::size_t e, double max_width_px, double dots_px);
    // The shaped width of chars [b, e) drawn as one line, trailing spaces left out.
    double width(std::size_t b, std::size_t e) const;
    // Chars [b, e) as a line: runs in visual order, measured, the ellipsis last in reading order.
    Line build_line(std::size_t b, std::size_t e, bool ellipsis) const;

private:
    struct Span {
        std::size_t b = 0, e = 0;
    };

    void resolve_levels();
    void resolve_faces_and_scripts();
    void prepare_estimates();
    void find_break_units();
    void estimate_advances();
    bool same_run(std::size_t i, std::size_t j) const;
    // e with trailing spaces left out, never before b.
    std::size_t content_end(std::size_t b, std::size_t e) const;
    // Runs of one face, script and level within chars [b, e).
    std::vector<Span> spans(std::size_t b, std::size_t e) const;
    Run make_run(const Span& span) const;
    double estimate(std::size_t b, std::size_t e) const;
    // The last unit from u on whose end still fits a line starting at b; u - 1 when none.
    std::ptrdiff_t last_fitting_unit(std::size_t b, std::size_t u, double max_width_px) const;
    // Cuts lines between characters off unit u, starting at b; returns where its rest starts.
    std::size_t split_long_unit(std::size_t b, std::size_t u, double max_width_px, std::vector<Range>& lines) const;
    static void reorder_visually(std::vector<Run>& runs, std::vector<FriBidiLevel>& levels);

    FontPtr font_;
    std::u32string chars_;
    std::vector<FriBidiLevel> levels_;
    std::vector<FontPtr> fonts_;
    std::vector<const char*> scripts_;
    // Only for wrapping and cutting, so plain measuring does not pay for them:
    bool estimated_ = false;
    std::vector<std::size_t> units_;        // where each break unit starts, then size()
    std::vector<double> pen_x_;             // estimated pen position before each character
    std::vector<std::size_t> content_end_;  // per end: the end with trailing spaces left out
};

TextLayout::Paragraph::Paragraph(FontPtr font, std::u32string chars)
    : font_(std::move(font)), chars_(std::move(chars)) {
    resolve_levels();
    resolve_faces_and_scripts();
}

void TextLayout::Paragraph::resolve_levels() {
    const auto n = chars_.size();
    levels_.assign(n, 0);
    if (n == 0) return;
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiChar> fb(chars_.begin(), chars_.end());
    fribidi_get_bidi_types(fb.data(), static_cast<FriBidiStrIndex>(n), types.data());
    fribidi_get_bracket_types(fb.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
    FriBidiParType dir = FRIBIDI_PAR_ON;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir,
                                             levels_.data()))
        levels_.assign(n, 0);
}

void TextLayout::Paragraph::resolve_faces_and_scripts() {
    const auto n = chars_.size();
    fonts_.resize(n);
    scripts_.resize(n);
    const char* last_script = "Zyyy";
    for (std::size_t i = 0; i < n; ++i) {
        const char* sc = script_of(chars_[i]);
        fonts_[i] = font_->face_for(chars_[i]);
        if (std::string_view(sc) == "Zyyy") {
            // Shared characters (spaces, digits, marks) join the run before them.
            sc = last_script;
            // A character the main face lacks joins the run before only when that run's face
            // has it; otherwise it keeps the face found for it (no missing-glyph box).
            const bool missing = !font_->has_glyph(chars_[i]);
            if (i > 0 && (is_space(chars_[i]) || (missing && fonts_[i - 1] && fonts_[i - 1]->has_glyph(chars_[i]))))
                fonts_[i] = fonts_[i - 1];
        }
        scripts_[i] = sc;
        last_script = sc;
    }
    // Leading shared characters take the first real script.
    std::size_t first_real = 0;
    while (first_real < n && std::string_view(scripts_[first_real]) == "Zyyy") ++first_real;
    if (first_real < n) std::fill_n(scripts_.begin(), first_real, scripts_[first_real]);
}

void TextLayout::Paragraph::prepare_estimates() {
    if (estimated_) return;
    estimated_ = true;
    find_break_units();
    estimate_advances();
}

void TextLayout::Paragraph::find_break_units() {
    // A unit starts after spaces, and around characters that break anywhere.
    const auto n = chars_.size();
    units_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const char32_t c = chars_[i];
        const bool start =
            i == 0 || (is_space(chars_[i - 1]) && !is_space(c)) ||
            ((breaks_anywhere(c) || breaks_anywhere(chars_[i - 1])) && !no_break_before(c) && !is_space(c));
        if (start) units_.push_back(i);
    }
    units_.push_back(n);
}

void TextLayout::Paragraph::estimate_advances() {
    // Each piece of a unit in one run is shaped once; its width is spread over its characters.
    const auto n = chars_.size();
    pen_x_.assign(n + 1, 0.0);
    std::size_t next_unit = 1;
    for (std::size_t b = 0; b < n;) {
        while (units_[next_unit] <= b) ++next_unit;
        std::size_t e = b + 1;
        while (e < units_[next_unit] && same_run(b, e)) ++e;
        const Run piece = make_run({b, e});
        const double step = shaped_width(piece.font, piece.utf8, piece.script, piece.rtl) / static_cast<double>(e - b);
        for (std::size_t i = b; i < e; ++i) pen_x_[i + 1] = pen_x_[i] + step;
        b = e;
    }
    content_end_.assign(n + 1, 0);
    for (std::size_t e = 1; e <= n; ++e) content_end_[e] = ends_line(chars_[e - 1]) ? content_end_[e - 1] : e;
}

bool TextLayout::Paragraph::same_run(std::size_t i, std::size_t j) const {
    return fonts_[i] == fonts_[j] && scripts_[i] == scripts_[j] && levels_[i] == levels_[j];
}

std::size_t TextLayout::Paragraph::content_end(std::size_t b, std::size_t e) const {
    while (e > b && ends_line(chars_[e - 1])) --e;
    return e;
}

std::vector<TextLayout::Paragraph::Span> TextLayout::Paragraph::spans(std::size_t b, std::size_t e) const {
    std::vector<Span> out;
    for (std::size_t i = b; i < e; ++i) {
        if (!out.empty() && same_run(i, out.back().b))
            out.back().e = i + 1;
        else
            out.push_back({i, i + 1});
    }
    return out;
}

TextLayout::Run TextLayout::Paragraph::make_run(const Span& span) const {
    Run r;
    r.utf8 = u32_to_utf8(chars_.substr(span.b, span.e - span.b));
    r.font = fonts_[span.b];
    r.script = scripts_[span.b];
    r.rtl = (levels_[span.b] & 1) != 0;
    return r;
}

double TextLayout::Paragraph::width(std::size_t b, std::size_t e) const {
    double w = 0.0;
    for (const Span& span : spans(b, content_end(b, e))) {
        const Run r = make_run(span);
        w += shaped_width(r.font, r.utf8, r.script, r.rtl);
    }
    return w;
}

double TextLayout::Paragraph::estimate(std::size_t b, std::size_t e) const {
    return pen_x_[std::max(b, content_end_[e])] - pen_x_[b];
}

TextLayout::Line TextLayout::Paragraph::build_line(std::size_t b, std::size_t e, bool ellipsis) const {
    Line line;
    const std::size_t end = content_end(b, e);
    std::vector<FriBidiLevel> run_levels;
    for (const Span& span : spans(b, end)) {
        line.runs.push_back(make_run(span));
        run_levels.push_back(levels_[span.b]);
    }
    line.logical = u32_to_utf8(chars_.substr(b, end - b));
    if (ellipsis) {
        Run r;
        r.utf8 = ellipsis_utf8();
        r.font = font_->face_for(ELLIPSIS);
        r.script = "Zyyy";
        const FriBidiLevel base = levels_.empty() ? 0 : (levels_[0] & 1);
        r.rtl = base != 0;
        line.runs.push_back(std::move(r));
        run_levels.push_back(base);
        line.logical += ellipsis_utf8();
    }
    reorder_visually(line.runs, run_levels);
    double x = 0.0;
    for (Run& r : line.runs) {
        r.width = shaped_width(r.font, r.utf8, r.script, r.rtl);
        r.x = x;
        x += r.width;
    }
    line.width = x;
    return line;
}

void TextLayout::Paragraph::reorder_visually(std::vector<Run>& runs, std::vector<FriBidiLevel>& levels) {
    // Reverse every stretch at or above each level, highest first.
    FriBidiLevel hi = 0, lo_odd = 255;
    for (FriBidiLevel l : levels) {
        hi = std::max(hi, l);
        if (l & 1) lo_odd = std::min(lo_odd, l);
    }
    for (int lvl = hi; lvl >= lo_odd && lvl > 0; --lvl) {
        for (std::size_t i = 0; i < runs.size();) {
            if (levels[i] < lvl) {
                ++i;
                continue;
            }
            std::size_t k = i;
            while (k < runs.size() && levels[k] >= lvl) ++k;
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i), runs.begin() + static_cast<std::ptrdiff_t>(k));
            std::reverse(levels.begin() + static_cast<std::ptrdiff_t>(i),
                         levels.begin() + static_cast<std::ptrdiff_t>(k));
            i = k;
        }
    }
}

std::vector<TextLayout::Paragraph::Range> TextLayout::Paragraph::break_lines(double max_width_px) {
    prepare_estimates();
    std::vector<Range> lines;
    std::size_t b = 0, u = 0;  // the line starts at b, inside unit u
    while (b < size()) {
        const std::ptrdiff_t last = last_fitting_unit(b, u, max_width_px);
        if (last >= static_cast<std::ptrdiff_t>(u)) {
            const std::size_t e = units_[static_cast<std::size_t>(last) + 1];
            lines.push_back({b, e});
            b = e;
            u = static_cast<std::size_t>(last) + 1;
            continue;
        }
        if (b == units_[u]) {
            const std::size_t rest = split_long_unit(b, u, max_width_px, lines);
            if (rest > b) {
                b = rest;
                continue;
            }
        }
        // One character wider than the line: it stands alone.
        lines.push_back({b, units_[u + 1]});
        b = units_[++u];
    }
    return lines;
}

std::ptrdiff_t TextLayout::Paragraph::last_fitting_unit(std::size_t b, std::size_t u, double max_width_px) const {
    const auto end_of = [&](std::ptrdiff_t unit) { return units_[static_cast<std::size_t>(unit) + 1]; };
    const auto lo = static_cast<std::ptrdiff_t>(u), hi = static_cast<std::ptrdiff_t>(units_.size()) - 2;
    const std::ptrdiff_t guess =
        last_holding(lo, hi, [&](std::ptrdiff_t unit) { return estimate(b, end_of(unit)) <= max_width_px; });
    return last_holding_near(lo, hi, guess,
                             [&](std::ptrdiff_t unit) { return width(b, end_of(unit)) <= max_width_px; });
}

std::size_t TextLayout::Paragraph::split_long_unit(std::size_t b, std::size_t u, double max_width_px,
                                                   std::vector<Range>& lines) const {
    const auto at = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };
    const auto estimate_fits = [&](std::ptrdiff_t e) { return estimate(b, at(e)) <= max_width_px; };
    const auto fits = [&](std::ptrdiff_t e) { return width(b, at(e)) <= max_width_px; };
    const auto unit_end = static_cast<std::ptrdiff_t>(units_[u + 1]);
    for (;;) {
        // Each line keeps at least one character, so its shortest candidate ends at b + 2.
        const auto lo = static_cast<std::ptrdiff_t>(b) + 2;
        if (lo > unit_end) return b;
        const std::ptrdiff_t end = last_holding_near(lo, unit_end, last_holding(lo, unit_end, estimate_fits), fits);
        if (end == unit_end) return b;  // the rest fits
        lines.push_back({b, at(end)});
        b = at(end);
    }
}

std::size_t TextLayout::Paragraph::cut_for_ellipsis(std::size_t b, std::size_t e, double max_width_px, double dots_px) {
    prepare_estimates();
    const auto lo = static_cast<std::ptrdiff_t>(b) + 1, hi = static_cast<std::ptrdiff_t>(e);
    const auto at = [](std::ptrdiff_t i) { return static_cast<std::size_t>(i); };
    const auto estimate_fits = [&](std::ptrdiff_t cut) { return estimate(b, at(cut)) + dots_px <= max_width_px; };
    const auto fits = [&](std::ptrdiff_t cut) { return width(b, at(cut)) + dots_px <= max_width_px; };
    const std::ptrdiff_t end = last_holding_near(lo, hi, last_holding(lo, hi, estimate_fits), fits);
    return end < lo ? b : at(end);
}

Vec2 TextLayout::measure(const FontPtr& font, const std::string& text) {
    TextLayout t(font, text);
    return t.size();
}

int TextLayout::character_count() const { return static_cast<int>(utf8_to_u32(text_).size()); }

Vec2 TextLayout::size() const {
    relayout();
    return size_;
}

int TextLayout::line_count() const {
    relayout();
    return static_cast<int>(lines_.size());
}

std::vector<std::string> TextLayout::line_texts() const {
    relayout();
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.logical);
    return out;
}

void TextLayout::relayout() const {
    if (!dirty_) return;
    dirty_ = false;
    ++layout_count_;
    lines_.clear();
    drawn_key_.clear();
    baked_known_ = false;
    size_ = {};
    if (!font_) return;

    const std::u32string all = utf8_to_u32(text_);
    int visible_left = visible_chars_ < 0 ? -1 : visible_chars_;
    for (std::size_t p0 = 0;;) {
        std::size_t p1 = all.find(U'\n', p0);
        if (p1 == std::u32string::npos) p1 = all.size();
        Paragraph paragraph(font_, all.substr(p0, p1 - p0));
        const bool last_paragraph = p1 >= all.size();
        if (!add_paragraph_lines(paragraph, last_paragraph, visible_left) || last_paragraph) break;
        if (visible_left >= 0) visible_left = std::max(0, visible_left - 1);  // the newline
        p0 = p1 + 1;
    }
    place_lines();
}

bool TextLayout::add_paragraph_lines(Paragraph& paragraph, bool last_paragraph, int& visible_left) const {
    const bool wraps = wrap_ && max_width_ > 0.0 && paragraph.size() > 0;
    const std::vector<Paragraph::Range> ranges =
        wraps ? paragraph.break_lines(max_width_) : std::vector<Paragraph::Range>{{0, paragraph.size()}};
    const double line_h = font_->line_height_px();
    for (std::size_t li = 0; li < ranges.size(); ++li) {
        auto [b, e] = ranges[li];
        const bool last_allowed = max_lines_ > 0 && static_cast<int>(lines_.size()) + 1 >= max_lines_;
        const bool more_after = li + 1 < ranges.size() || !last_paragraph;
        bool ellipsis = false;
        if (ellipsis_ && max_width_ > 0.0 && ((last_allowed && more_after) || paragraph.width(b, e) > max_width_)) {
            // Cut characters until the text and the ellipsis fit.
            const double dots = shaped_width(font_->face_for(ELLIPSIS), ellipsis_utf8(), "Zyyy", false);
            e = paragraph.cut_for_ellipsis(b, e, max_width_, dots);
            ellipsis = true;
        }
        const double full_width = visible_chars_ >= 0 ? paragraph.build_line(b, e, ellipsis).width : 0.0;
        if (visible_left >= 0) {
            const auto shown = std::min<std::size_t>(e - b, static_cast<std::size_t>(visible_left));
            visible_left -= static_cast<int>(shown);
            if (shown < e - b) ellipsis = false;
            e = b + shown;
        }
        Line line = paragraph.build_line(b, e, ellipsis);
        line.full_width = visible_chars_ >= 0 ? full_width : line.width;
        line.y = static_cast<double>(lines_.size()) * line_h;
        lines_.push_back(std::move(line));
        if (last_allowed && more_after) return false;
    }
    return true;
}

void TextLayout::place_lines() const {
    double w = 0.0;
    for (const Line& l : lines_) w = std::max(w, l.full_width);
    const double box = max_width_ > 0.0 ? max_width_ : w;
    // Placed by the whole line, so text does not slide while it types; right-to-left
    // lines that are partly shown grow from their right end.
    for (Line& l : lines_) {
        const double start = align_ == TextAlign::Left     ? 0.0
                             : align_ == TextAlign::Center ? std::floor((box - l.full_width) / 2)
                                                           : box - l.full_width;
        const bool rtl = !l.runs.empty() && l.runs.back().rtl && l.runs.front().rtl;
        l.x = rtl ? start + (l.full_width - l.width) : start;
    }
    size_ = {std::max(w, 0.0), static_cast<double>(lines_.size()) * font_->line_height_px()};
}

namespace {

bool fits_a_picture(const Color& c) {
    const auto unit = [](double v) { return v >= 0.0 && v <= 1.0; };
    return unit(c.r) && unit(c.g) && unit(c.b) && unit(c.a);
}

// A colour a picture can hold by its bytes; one brighter than white (or below black) by its
// numbers, so that it is not taken for the colour it clamps to.
std::string colour_key(const Color& c) {
    if (fits_a_picture(c)) return std::to_string(c.to_rgba32());
    std::string key;
    for (const double v : {c.r, c.g, c.b, c.a}) key.append(key.empty() ? "(" : ",").append(std::to_string(v));
    return key.append(")");
}

std::string style_key(const TextStyle& style) {
    return std::to_string(style.outline_px) + "/" + colour_key(style.color) + "/" + colour_key(style.outline_color) +
           "/" + colour_key(style.shadow_color) + "/" + std::to_string(style.shadow_offset.x) + "," +
           std::to_string(style.shadow_offset.y);
}

}  // namespace

void TextLayout::each_layer(const TextStyle& style, const LayerVisit& visit) const {
    const auto layer = [&](int outline, Vec2 shift, const Color& color) {
        for (const Line& l : lines_) {
            for (const Run& r : l.runs) {
                if (r.utf8.empty()) continue;
                // Line up baselines of fallback faces with the main face.
                const double baseline = font_->ascent_px() - r.font->ascent_px();
                visit(r, outline, Vec2{l.x + r.x - outline, l.y + baseline - outline} + shift, color);
            }
        }
    };
    if (style.shadow_color.a > 0.0) layer(style.outline_px, style.shadow_offset, style.shadow_color);
    if (style.outline_px > 0 && style.outline_color.a > 0.0) layer(style.outline_px, {}, style.outline_color);
    layer(0, {}, style.color);
}

std::vector<TextLayout::DrawnRun> TextLayout::drawn_runs(const TextStyle& style, TextRunCache& cache) const {
    relayout();
    const std::string key = style_key(style);
    if (key == drawn_key_ && &cache == drawn_cache_ && cache.generation() == drawn_generation_) return drawn_;
    drawn_.clear();
    each_layer(style, [&](const Run& r, int outline, Vec2 at, const Color& color) {
        const TextureRegion tex = cache.get(r.font, outline, r.utf8, r.script, r.rtl);
        if (tex.valid()) drawn_.push_back({tex, at, color, r.utf8});
    });
    drawn_key_ = key;
    drawn_cache_ = &cache;
    drawn_generation_ = cache.generation();
    return drawn_;
}

namespace {

// Lays a white-on-clear run tinted by color over img at (x, y), "over" in straight alpha,
// as the normal blend would lay it over the frame.
void lay_over(Image& img, const Image& run, int x, int y, const Color& color) {
    const double cr = color.r, cg = color.g, cb = color.b;
    for (int j = 0; j < run.height; ++j) {
        for (int i = 0; i < run.width; ++i) {
            const int dx = x + i, dy = y + j;
            if (dx < 0 || dy < 0 || dx >= img.width || dy >= img.height) continue;
            const std::uint8_t* s = run.pixel(i, j);
            const double sa = s[3] / 255.0 * color.a;
            if (sa <= 0.0) continue;
            std::uint8_t* d = img.pixel(dx, dy);
            const double da = d[3] / 255.0;
            const double oa = sa + da * (1.0 - sa);
            const auto mix = [&](double src, std::uint8_t dst) {
                const double v = (src * sa + dst / 255.0 * da * (1.0 - sa)) / oa;
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
            };
            d[0] = mix(cr * s[0] / 255.0, d[0]);
            d[1] = mix(cg * s[1] / 255.0, d[1]);
            d[2] = mix(cb * s[2] / 255.0, d[2]);
            d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
        }
    }
}

}  // namespace

std::optional<TextLayout::DrawnRun> TextLayout::baked_run(const TextStyle& style, TextRunCache& cache) const {
    relayout();
    const std::string style_id = style_key(style);
    if (baked_known_ && style_id == baked_key_ && &cache == baked_cache_ && cache.generation() == baked_generation_)
        return baked_;
    baked_known_ = true;
    baked_key_ = style_id;
    baked_cache_ = &cache;
    baked_generation_ = cache.generation();
    baked_.reset();
    const bool layered = (style.outline_px > 0 && style.outline_color.a > 0.0) || style.shadow_color.a > 0.0;
    if (!layered) return baked_;

    // What the picture shows is fixed by the style and by where each run's picture lands.
    std::string key = "baked/" + style_id + "/" + font_->key();
    for (const Line& l : lines_)
        for (const Run& r : l.runs) {
            key.append("|").append(r.font->key()).append("/").append(r.script).append(r.rtl ? "<" : ">");
            key.append(std::to_string(l.x + r.x)).append(",").append(std::to_string(l.y)).append("/").append(r.utf8);
        }
    Vec2 origin;
    TextureRegion region = cache.find(key, &origin);
    if (!region.valid()) {
        // The layers' runs are rendered for the flattening alone: only the flattened picture
        // takes room in a page. A run's outlined picture serves its shadow and its outline.
        struct Layer {
            const Image* picture;
            Vec2 offset;
            Color color;
        };
        std::map<std::pair<const Run*, int>, std::optional<Image>> rendered;
        std::vector<Layer> layers;
        // A colour a picture cannot hold refuses the flattening before anything is rendered for it.
        bool fits = true;
        each_layer(style, [&](const Run& r, int outline, Vec2 at, const Color& color) {
            fits = fits && fits_a_picture(color);
            if (!fits) return;
            auto [it, fresh] = rendered.try_emplace({&r, outline});
            if (fresh) it->second = TextRunCache::render(r.font, outline, r.utf8, r.script, r.rtl);
            if (it->second) layers.push_back({&*it->second, at, color});
        });
        if (!fits || layers.size() < 2) return baked_;
        // The fill's own place within a pixel is kept; every layer is set on whole pixels from it.
        const Vec2 fill = layers.back().offset;
        const Vec2 frac{fill.x - std::floor(fill.x), fill.y - std::floor(fill.y)};
        std::vector<std::pair<int, int>> at;
        at.reserve(layers.size());
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (std::size_t i = 0; i < layers.size(); ++i) {
            const int x = static_cast<int>(std::lround(layers[i].offset.x - frac.x));
            const int y = static_cast<int>(std::lround(layers[i].offset.y - frac.y));
            const int w = layers[i].picture->width, h = layers[i].picture->height;
            if (i == 0 || x < x0) x0 = x;
            if (i == 0 || y < y0) y0 = y;
            if (i == 0 || x + w > x1) x1 = x + w;
            if (i == 0 || y + h > y1) y1 = y + h;
            at.emplace_back(x, y);
        }
        constexpr int LARGEST = 4096;  // a page of text or more draws layer by layer
        if (x1 - x0 <= 0 || y1 - y0 <= 0 || x1 - x0 > LARGEST || y1 - y0 > LARGEST) return baked_;

        Image img(x1 - x0, y1 - y0);
        // Clear pixels carry the lowest layer's colour, so filtering at the edges does not darken.
        const Color& under = layers.front().color;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                std::uint8_t* p = img.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(std::lround(under.r * 255.0));
                p[1] = static_cast<std::uint8_t>(std::lround(under.g * 255.0));
                p[2] = static_cast<std::uint8_t>(std::lround(under.b * 255.0));
            }
        for (std::size_t i = 0; i < layers.size(); ++i)
            lay_over(img, *layers[i].picture, at[i].first - x0, at[i].second - y0, layers[i].color);
        origin = Vec2{x0 + frac.x, y0 + frac.y};
        region = cache.put(key, std::move(img), origin);
    }
    if (!region.valid()) return baked_;
    baked_ = DrawnRun{region, origin, Color::white(), text_};
    return baked_;
}

}  // namespace engine
