// Lays text out for drawing and measuring: per-character font fallback, script and
// direction runs (HarfBuzz shaping through SDL_ttf, fribidi for right-to-left),
// wrapping by word (by character for CJK), alignment, ellipsis and a visible-character
// count for typing effects. Needs no window; the canvas that draws keeps the rendered runs.
// Laying out costs time in proportion to the text's length, however wide the box.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

class TextRunCache;

struct TextStyle {
    Color color = Color::white();
    int outline_px = 0;
    Color outline_color = Color::black();
    Vec2 shadow_offset;
    Color shadow_color = Color::transparent();
};

enum class TextAlign { Left, Center, Right };

class TextLayout {
public:
    TextLayout() = default;
    TextLayout(FontPtr font, std::string text) : font_(std::move(font)), text_(std::move(text)) {}

    void set_font(FontPtr f) {
        if (f != font_) {
            font_ = std::move(f);
            dirty_ = true;
        }
    }
    const FontPtr& font() const { return font_; }
    void set_text(std::string t) {
        if (t != text_) {
            text_ = std::move(t);
            dirty_ = true;
        }
    }
    const std::string& text() const { return text_; }
    // Wrapping and ellipsis work against this width; 0 = unlimited.
    void set_max_width(double w) {
        if (w != max_width_) {
            max_width_ = w;
            dirty_ = true;
        }
    }
    void set_wrap(bool on) {
        if (on != wrap_) {
            wrap_ = on;
            dirty_ = true;
        }
    }
    void set_ellipsis(bool on) {
        if (on != ellipsis_) {
            ellipsis_ = on;
            dirty_ = true;
        }
    }
    // 0 = no limit; the last kept line gets the ellipsis when it is on.
    void set_max_lines(int n) {
        if (n != max_lines_) {
            max_lines_ = n;
            dirty_ = true;
        }
    }
    void set_align(TextAlign a) {
        if (a != align_) {
            align_ = a;
            dirty_ = true;
        }
    }
    // Characters shown, counted in reading order; -1 = all.
    void set_visible_characters(int n) {
        if (n != visible_chars_) {
            visible_chars_ = n;
            dirty_ = true;
        }
    }
    int visible_characters() const { return visible_chars_; }
    int character_count() const;

    Vec2 size() const;
    int line_count() const;
    // The text of each laid-out line (logical order, as shown, with any ellipsis).
    std::vector<std::string> line_texts() const;
    std::uint64_t layout_count() const { return layout_count_; }

    // A run ready to draw: a white-on-clear picture (a region of one of the cache's pages)
    // tinted by color, at offset.
    struct DrawnRun {
        TextureRegion texture;
        Vec2 offset;
        Color color;
        std::string text;
    };
    std::vector<DrawnRun> drawn_runs(const TextStyle& style, TextRunCache& cache) const;
    // The same runs flattened into one picture, shadow and outline already under the fill,
    // so an outlined label draws one quad instead of one per layer. Drawn white, it shows
    // what drawn_runs shows with the normal blend. The layers' runs are rendered for it alone;
    // only the flattened picture is placed in the cache's pages. nullopt when there is a
    // single layer, nothing to draw, a colour a picture cannot hold (brighter than white) or
    // a picture past 4096 px: drawn_runs then draws the layers one by one.
    std::optional<DrawnRun> baked_run(const TextStyle& style, TextRunCache& cache) const;

    // A single line's width and height, no wrapping.
    static Vec2 measure(const FontPtr& font, const std::string& text);

private:
    struct Run {
        std::string utf8;
        FontPtr font;
        const char* script = "Zyyy";
        bool rtl = false;
        double x = 0.0;
        double width = 0.0;
    };
    struct Line {
        std::string logical;
        std::vector<Run> runs;  // visual order
        double width = 0.0;
        double full_width = 0.0;  // before any visible-character cut
        double y = 0.0;
        double x = 0.0;
    };
    class Paragraph;  // one stretch between newlines, analysed and broken into lines

    void relayout() const;
    // Adds the paragraph's lines; false once the line limit cuts the text short.
    bool add_paragraph_lines(Paragraph& paragraph, bool last_paragraph, int& visible_left) const;
    void place_lines() const;
    // Visits each run of each layer in drawing order (shadow, outline, fill) with the outline
    // its picture is rendered with, where it is drawn and its colour.
    using LayerVisit = std::function<void(const Run& run, int outline_px, Vec2 offset, const Color& color)>;
    void each_layer(const TextStyle& style, const LayerVisit& visit) const;

    FontPtr font_;
    std::string text_;
    double max_width_ = 0.0;
    bool wrap_ = false;
    bool ellipsis_ = false;
    int max_lines_ = 0;
    TextAlign align_ = TextAlign::Left;
    int visible_chars_ = -1;

    mutable bool dirty_ = true;
    mutable std::vector<Line> lines_;
    mutable Vec2 size_;
    mutable std::uint64_t layout_count_ = 0;
    mutable std::vector<DrawnRun> drawn_;
    mutable std::string drawn_key_;
    mutable const TextRunCache* drawn_cache_ = nullptr;
    mutable std::uint64_t drawn_generation_ = 0;
    mutable std::optional<DrawnRun> baked_;
    mutable bool baked_known_ = false;  // baked_ answers for the style, cache and generation below
    mutable std::string baked_key_;
    mutable const TextRunCache* baked_cache_ = nullptr;
    mutable std::uint64_t baked_generation_ = 0;
};

// UTF-8 helpers shared by text code.
std::u32string utf8_to_u32(const std::string& s);
std::string u32_to_utf8(const std::u32string& s);

}  // namespace engine
