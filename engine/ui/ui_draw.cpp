/*
 * Shared drawing helpers for controls, most of which degrade quietly: a font that cannot be found
 * becomes the default one, and a missing picture draws nothing. Fonts and pictures are reached
 * through the runtime context of the node's tree. Text and icons are drawn in the canvas's current
 * frame, and a transform changed for italics is put back afterwards.
 */
#include "engine/ui/ui_draw.h"

#include <array>
#include <filesystem>

#include "engine/core/runtime_context.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/control.h"

namespace engine {

FontPtr ui_font(const Content* content, std::string_view name, int size_px, bool bold) {
    // A size of zero or less becomes 1 before any face is asked for.
    size_px = std::max(1, size_px);
    if (!name.empty()) {
        const std::string n(name);
        // A slash or a lower-case font suffix marks a file; any other name is taken as a family.
        const bool is_file = n.find('/') != std::string::npos || n.ends_with(".ttf") || n.ends_with(".otf");
        if (is_file) {
            const std::filesystem::path file = n;
            // Absolute paths bypass the content. A packaged path with no content gives null and
            // falls through to the default face, as a failed load does.
            FontPtr f = file.is_absolute() ? Font::from_file(n, size_px, bold)
                        : content          ? Font::from_content(*content, n, size_px, bold)
                                           : nullptr;
            if (f) return f;
        } else if (FontPtr f = Font::from_family(n, size_px, bold)) {
            return f;
        }
    }
    return Font::default_font(size_px, bold);
}

FontPtr control_font(const Control& c, int size_px, bool bold) {
    // A theme without "bold_font" falls back to its "font" name, with bold still requested from
    // the loader.
    std::string name = bold ? c.theme_font("bold_font") : std::string();
    if (name.empty()) name = c.theme_font("font");
    return ui_font(context_of(c).content, name, size_px, bold);
}

void draw_text_line(Canvas& canvas, const FontPtr& font, std::string_view text, Vec2 pos, const TextStyle& style,
                    bool italic) {
    if (!font || text.empty()) return;
    TextLayout layout(font, std::string(text));
    if (!italic) {
        canvas.draw_text(layout, pos, style);
        return;
    }
    // Italic: lean the line about its baseline.
    const Transform2D saved = canvas.transform();
    const double base = pos.y + font->ascent_px();
    // Shifts x by 0.2 * (base - y): a point 10 above the baseline moves 2 to the right, and the
    // baseline itself stays put, so leaned text still lines up with upright text beside it.
    const Transform2D lean{{1, 0}, {-0.2, 1}, {0.2 * base, 0}};
    canvas.set_transform(saved * lean);
    canvas.draw_text(layout, pos, style);
    canvas.set_transform(saved);
}

TexturePtr ui_texture(const Node& drawn, std::string_view path) {
    if (path.empty()) return nullptr;
    TextureCache* pictures = context_of(drawn).textures;
    return pictures ? pictures->load(path) : nullptr;
}

void draw_arrow(Canvas& canvas, const Rect2& r, const Color& color, bool up) {
    const Vec2 c = r.center();
    // This is half the arrow's width: a 20 by 12 box gives w = 6 and h = 3.6, so the head is 12
    // wide and 3.6 high.
    const double w = std::min(r.size.x, r.size.y) * 0.5;
    const double h = w * 0.6;
    const std::array<Vec2, 3> tri =
        up ? std::array<Vec2, 3>{Vec2{c.x - w, c.y + h / 2}, Vec2{c.x, c.y - h / 2}, Vec2{c.x + w, c.y + h / 2}}
           : std::array<Vec2, 3>{Vec2{c.x - w, c.y - h / 2}, Vec2{c.x + w, c.y - h / 2}, Vec2{c.x, c.y + h / 2}};
    canvas.draw_colored_polygon(tri, color);
}

void draw_icon(Canvas& canvas, const Node& drawn, std::string_view path, const Rect2& box) {
    const TexturePtr tex = ui_texture(drawn, path);
    // An empty texture must stop here, since its size is divided by below.
    if (!tex || tex->size().x <= 0 || tex->size().y <= 0) return;
    // The smaller ratio keeps both sides inside the box: a 64 by 32 picture in a 20 by 20 box gets
    // k = 0.3125, is shown at 20 by 10 and starts 5 down. Small pictures are enlarged the same
    // way.
    const double k = std::min(box.size.x / tex->size().x, box.size.y / tex->size().y);
    const Vec2 shown = tex->size() * k;
    canvas.draw_texture_rect(tex, {box.position + (box.size - shown) * 0.5, shown});
}

}  // namespace engine
