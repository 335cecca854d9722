#include "engine/render/text_layout.h"

#include <SDL_ttf.h>
#include <fribidi.h>

#include <cstring>
#include <optional>
#include <unordered_map>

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

// Rendered runs, shared by every layout and packed into shared pages so many labels
// draw in one batch. When the pages fill up the cache starts afresh; runs already
// handed out keep their page alive.
class RunCache {
public:
    TextureRegion get(const FontPtr& font, int outline, const std::string& utf8, const char* script, bool rtl) {
        const std::string key = font->key() + "/" + std::to_string(outline) + "/" + script + (rtl ? "<" : ">") + utf8;
        if (auto it = map_.find(key); it != map_.end()) return it->second;
        std::optional<Image> img = render(font, outline, utf8, script, rtl);
        TextureRegion region;
        if (img) region = place(std::move(*img), utf8);
        // Runs that took no page room (failed or too large) could pile up: start afresh.
        if (map_.size() >= MAX_ENTRIES) map_.clear();
        map_[key] = region;
        return region;
    }

private:
    static constexpr int PAGE_PX = 1024;
    static constexpr std::size_t MAX_PAGES = 4;
    static constexpr std::size_t MAX_ENTRIES = 20000;

    static std::optional<Image> render(const FontPtr& font, int outline, const std::string& utf8, const char* script,
                                       bool rtl) {
        TTF_Font* f = font->handle(outline);
        TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, script);
        SDL_Surface* surf = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surf) return std::nullopt;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(surf);
        if (!rgba) return std::nullopt;
        Image img(rgba->w, rgba->h);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(img.pixel(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                        static_cast<std::size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        return img;
    }

    TextureRegion place(Image img, const std::string& utf8) {
        const int w = img.width, h = img.height;
        if (w + 1 > PAGE_PX || h + 1 > PAGE_PX) {
            auto own = std::make_shared<Texture>(std::move(img), "text:" + utf8);
            return {own, {}};
        }
        if (pages_.empty() || x_ + w + 1 > PAGE_PX) {
            x_ = 0;
            y_ += shelf_h_;
            shelf_h_ = 0;
        }
        if (pages_.empty() || y_ + h + 1 > PAGE_PX) {
            if (pages_.size() >= MAX_PAGES) {
                pages_.clear();
                map_.clear();
            }
            pages_.push_back(std::make_shared<Texture>(Image(PAGE_PX, PAGE_PX), "text_page"));
            x_ = y_ = shelf_h_ = 0;
        }
        const TexturePtr& page = pages_.back();
        page->edit_image().blit(img, x_, y_);
        const TextureRegion region{page, Rect2{static_cast<double>(x_), static_cast<double>(y_), static_cast<double>(w),
                                               static_cast<double>(h)}};
        x_ += w + 1;
        shelf_h_ = std::max(shelf_h_, h + 1);
        return region;
    }

    std::unordered_map<std::string, TextureRegion> map_;
    std::vector<TexturePtr> pages_;
    int x_ = 0, y_ = 0, shelf_h_ = 0;
};

RunCache& run_cache() {
    static RunCache cache;
    return cache;
}

struct Shaped {
    std::u32string chars;
    std::vector<FriBidiLevel> levels;
    std::vector<FontPtr> fonts;
    std::vector<const char*> scripts;
};

// Resolves the direction level, face and script of every character of one paragraph.
Shaped analyse(const FontPtr& font, const std::u32string& chars) {
    Shaped s;
    s.chars = chars;
    const auto n = chars.size();
    s.levels.assign(n, 0);
    if (n > 0) {
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        std::vector<FriBidiChar> fb(chars.begin(), chars.end());
        fribidi_get_bidi_types(fb.data(), static_cast<FriBidiStrIndex>(n), types.data());
        fribidi_get_bracket_types(fb.data(), static_cast<FriBidiStrIndex>(n), types.data(), brackets.data());
        FriBidiParType dir = FRIBIDI_PAR_ON;
        if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), static_cast<FriBidiStrIndex>(n), &dir,
                                                 s.levels.data()))
            s.levels.assign(n, 0);
    }
    s.fonts.resize(n);
    s.scripts.resize(n);
    const char* last_script = "Zyyy";
    for (std::size_t i = 0; i < n; ++i) {
        const char* sc = script_of(chars[i]);
        s.fonts[i] = font->face_for(chars[i]);
        if (std::string_view(sc) == "Zyyy") {
            // Shared characters (spaces, digits, marks) join the run before them.
            sc = last_script;
            if (i > 0 && !font->has_glyph(chars[i]))
                s.fonts[i] = s.fonts[i - 1];
            else if (i > 0 && is_space(chars[i]))
                s.fonts[i] = s.fonts[i - 1];
        }
        s.scripts[i] = sc;
        last_script = sc;
    }
    // Leading shared characters take the first real script.
    for (std::size_t i = 0; i < n && std::string_view(s.scripts[i]) == "Zyyy"; ++i) {
        std::size_t k = i;
        while (k < n && std::string_view(s.scripts[k]) == "Zyyy") ++k;
        if (k < n) s.scripts[i] = s.scripts[k];
    }
    return s;
}

}  // namespace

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
    size_ = {};
    if (!font_) return;

    const std::u32string all = utf8_to_u32(text_);
    const double line_h = font_->line_height_px();
    int visible_left = visible_chars_ < 0 ? -1 : visible_chars_;

    // Builds a line from chars [b, e) of a paragraph: runs in visual order, widths measured.
    const auto build = [&](const Shaped& sh, std::size_t b, std::size_t e, bool add_ellipsis) {
        Line line;
        std::size_t end = e;
        while (end > b && (is_space(sh.chars[end - 1]) || sh.chars[end - 1] == U'\n')) --end;
        struct Span {
            std::size_t b, e;
        };
        std::vector<Span> spans;
        for (std::size_t i = b; i < end; ++i) {
            if (!spans.empty() && sh.fonts[i] == sh.fonts[spans.back().b] &&
                sh.scripts[i] == sh.scripts[spans.back().b] && sh.levels[i] == sh.levels[spans.back().b])
                spans.back().e = i + 1;
            else
                spans.push_back({i, i + 1});
        }
        std::vector<FriBidiLevel> run_levels;
        for (const Span& sp : spans) {
            Run r;
            r.utf8 = u32_to_utf8(sh.chars.substr(sp.b, sp.e - sp.b));
            r.font = sh.fonts[sp.b];
            r.script = sh.scripts[sp.b];
            r.rtl = (sh.levels[sp.b] & 1) != 0;
            line.runs.push_back(std::move(r));
            run_levels.push_back(sh.levels[sp.b]);
        }
        line.logical = u32_to_utf8(sh.chars.substr(b, end - b));
        if (add_ellipsis) {
            Run r;
            r.utf8 = u32_to_utf8(std::u32string(1, ELLIPSIS));
            r.font = font_->face_for(ELLIPSIS);
            r.script = "Zyyy";
            const FriBidiLevel base = sh.levels.empty() ? 0 : (sh.levels[0] & 1);
            r.rtl = base != 0;
            line.runs.push_back(std::move(r));
            run_levels.push_back(base);
            line.logical += u32_to_utf8(std::u32string(1, ELLIPSIS));
        }
        // Reorder runs: reverse every stretch at or above each level, highest first.
        FriBidiLevel hi = 0, lo_odd = 255;
        for (FriBidiLevel l : run_levels) {
            hi = std::max(hi, l);
            if (l & 1) lo_odd = std::min(lo_odd, l);
        }
        for (int lvl = hi; lvl >= lo_odd && lvl > 0; --lvl) {
            for (std::size_t i = 0; i < line.runs.size();) {
                if (run_levels[i] < lvl) {
                    ++i;
                    continue;
                }
                std::size_t k = i;
                while (k < line.runs.size() && run_levels[k] >= lvl) ++k;
                std::reverse(line.runs.begin() + static_cast<std::ptrdiff_t>(i),
                             line.runs.begin() + static_cast<std::ptrdiff_t>(k));
                std::reverse(run_levels.begin() + static_cast<std::ptrdiff_t>(i),
                             run_levels.begin() + static_cast<std::ptrdiff_t>(k));
                i = k;
            }
        }
        double x = 0.0;
        for (Run& r : line.runs) {
            r.width = shaped_width(r.font, r.utf8, r.script, r.rtl);
            r.x = x;
            x += r.width;
        }
        line.width = x;
        return line;
    };
    const auto width_of = [&](const Shaped& sh, std::size_t b, std::size_t e) { return build(sh, b, e, false).width; };

    // Paragraphs split at newlines.
    std::size_t p0 = 0;
    bool stop = false;
    while (p0 <= all.size() && !stop) {
        std::size_t p1 = all.find(U'\n', p0);
        if (p1 == std::u32string::npos) p1 = all.size();
        const Shaped sh = analyse(font_, all.substr(p0, p1 - p0));
        const std::size_t n = sh.chars.size();

        // Break points: after spaces, and around characters that break anywhere.
        std::vector<std::size_t> units;  // unit start indices
        for (std::size_t i = 0; i < n; ++i) {
            const bool start = i == 0 || (is_space(sh.chars[i - 1]) && !is_space(sh.chars[i])) ||
                               ((breaks_anywhere(sh.chars[i]) || breaks_anywhere(sh.chars[i - 1])) &&
                                !no_break_before(sh.chars[i]) && !is_space(sh.chars[i]));
            if (start) units.push_back(i);
        }
        units.push_back(n);

        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        if (!wrap_ || max_width_ <= 0.0 || n == 0) {
            ranges.push_back({0, n});
        } else {
            std::size_t line_b = 0;
            for (std::size_t u = 0; u + 1 < units.size(); ++u) {
                const std::size_t ue = units[u + 1];
                if (width_of(sh, line_b, ue) <= max_width_) continue;
                if (units[u] > line_b) {
                    ranges.push_back({line_b, units[u]});
                    line_b = units[u];
                    if (width_of(sh, line_b, ue) <= max_width_) continue;
                }
                // A single unit wider than the line: break it between characters.
                std::size_t c = line_b + 1;
                while (c < ue) {
                    if (width_of(sh, line_b, c + 1) > max_width_) {
                        ranges.push_back({line_b, c});
                        line_b = c;
                    }
                    ++c;
                }
            }
            if (line_b < n || ranges.empty()) ranges.push_back({line_b, n});
        }

        for (std::size_t li = 0; li < ranges.size(); ++li) {
            auto [b, e] = ranges[li];
            const bool last_allowed = max_lines_ > 0 && static_cast<int>(lines_.size()) + 1 >= max_lines_;
            const bool more_after = li + 1 < ranges.size() || p1 < all.size();
            bool ellipsis = false;
            if (ellipsis_ && max_width_ > 0.0 && (width_of(sh, b, e) > max_width_ || (last_allowed && more_after))) {
                // Cut characters until the text and the ellipsis fit.
                const double dots =
                    shaped_width(font_->face_for(ELLIPSIS), u32_to_utf8(std::u32string(1, ELLIPSIS)), "Zyyy", false);
                while (e > b && width_of(sh, b, e) + dots > max_width_) --e;
                ellipsis = true;
            }
            const double full_width = visible_chars_ >= 0 ? build(sh, b, e, ellipsis).width : 0.0;
            if (visible_left >= 0) {
                const auto shown = std::min<std::size_t>(e - b, static_cast<std::size_t>(visible_left));
                visible_left -= static_cast<int>(shown);
                if (shown < e - b) ellipsis = false;
                e = b + shown;
            }
            Line line = build(sh, b, e, ellipsis);
            line.full_width = visible_chars_ >= 0 ? full_width : line.width;
            line.y = static_cast<double>(lines_.size()) * line_h;
            lines_.push_back(std::move(line));
            if (last_allowed && more_after) {
                stop = true;
                break;
            }
        }
        if (p1 >= all.size()) break;
        if (visible_left >= 0) visible_left = std::max(0, visible_left - 1);  // the newline
        p0 = p1 + 1;
    }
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
    size_ = {std::max(w, 0.0), static_cast<double>(lines_.size()) * line_h};
}

std::vector<TextLayout::DrawnRun> TextLayout::drawn_runs(const TextStyle& style) const {
    relayout();
    const std::string key = std::to_string(style.outline_px) + "/" + std::to_string(style.color.to_rgba32()) + "/" +
                            std::to_string(style.outline_color.to_rgba32()) + "/" +
                            std::to_string(style.shadow_color.to_rgba32()) + "/" +
                            std::to_string(style.shadow_offset.x) + "," + std::to_string(style.shadow_offset.y);
    if (key == drawn_key_) return drawn_;
    drawn_.clear();
    const auto place = [&](int outline, Vec2 shift, const Color& color) {
        for (const Line& l : lines_) {
            for (const Run& r : l.runs) {
                if (r.utf8.empty()) continue;
                const TextureRegion tex = run_cache().get(r.font, outline, r.utf8, r.script, r.rtl);
                if (!tex.valid()) continue;
                // Line up baselines of fallback faces with the main face.
                const double baseline = font_->ascent_px() - r.font->ascent_px();
                drawn_.push_back({tex, Vec2{l.x + r.x - outline, l.y + baseline - outline} + shift, color, r.utf8});
            }
        }
    };
    if (style.shadow_color.a > 0.0) place(style.outline_px, style.shadow_offset, style.shadow_color);
    if (style.outline_px > 0 && style.outline_color.a > 0.0) place(style.outline_px, {}, style.outline_color);
    place(0, {}, style.color);
    drawn_key_ = key;
    return drawn_;
}

}  // namespace engine
