/*
 * Draws flat colours, gradients, stretched textures, nine-patches and separator rules, each
 * filling its control's local rectangle. The setters only store state and ask for a redraw, and
 * also a new minimum size where that depends on what changed; textures are looked up by path when
 * drawing. place_texture is pure geometry: it works in the units of the texture size passed in,
 * and TextureRect::draw converts its result to the loaded picture's pixels.
 */
#include "engine/ui/rect_controls.h"

#include <algorithm>

#include "engine/ui/ui_draw.h"

namespace engine {

ColorRect::ColorRect(Color c, std::string name) : Control(std::move(name)), color_(c) {}

GradientRect::GradientRect(bool vertical, Color from, Color to, std::string name)
    : Control(std::move(name)), vertical_(vertical), from_(from), to_(to) {}

Color GradientRect::color_at(Vec2 local) const {
    const double len = vertical_ ? size().y : size().x;
    const double at = vertical_ ? local.y : local.x;
    // A control without length yields the start colour instead of dividing by zero, and points
    // outside take the nearest end colour.
    const double t = len > 0.0 ? clamp(at / len, 0.0, 1.0) : 0.0;
    return from_.lerp_to(to_, t);
}

// ---- TextureRect ---------------------------------------------------------------------

TexturePlacement place_texture(TextureStretch mode, Vec2 area, Vec2 tex) {
    const Rect2 whole{{}, tex};
    // An unknown texture size would divide by zero in the aspect modes, so the whole area is
    // returned with an empty source.
    if (tex.x <= 0.0 || tex.y <= 0.0) return {{{}, area}, whole, false};
    switch (mode) {
        case TextureStretch::Scale:
            return {{{}, area}, whole, false};
        case TextureStretch::Tile:
            return {{{}, area}, whole, true};
        case TextureStretch::Keep:
            return {whole, whole, false};
        case TextureStretch::KeepCentered:
            // Flooring keeps whole pixels. A texture larger than the area gets a negative offset:
            // width 105 in 100 starts at -3.
            return {{{std::floor((area.x - tex.x) / 2), std::floor((area.y - tex.y) / 2)}, tex}, whole, false};
        case TextureStretch::KeepAspect:
        case TextureStretch::KeepAspectCentered: {
            // The smaller ratio makes both sides fit. A 200x100 texture in 100x100 gives k = 0.5
            // and a size of 100x50, placed at y = 25 when centred.
            const double k = std::min(area.x / tex.x, area.y / tex.y);
            const Vec2 s = tex * k;
            const Vec2 at = mode == TextureStretch::KeepAspect ? Vec2{} : (area - s) * 0.5;
            return {{at, s}, whole, false};
        }
        case TextureStretch::KeepAspectCovered: {
            // Fills the area and crops the texture's overflow equally on both sides.
            const double k = std::max(area.x / tex.x, area.y / tex.y);
            // The area measured in texture pixels. A 200x100 texture over 100x100 gives k = 1, so
            // 100x100 is shown starting at x = 50. With k = 0 the area is empty and the whole
            // texture is returned as source.
            const Vec2 shown = k > 0.0 ? area * (1.0 / k) : tex;
            return {{{}, area}, {(tex - shown) * 0.5, shown}, false};
        }
    }
    return {{{}, area}, whole, false};
}

TextureRect::TextureRect(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void TextureRect::set_texture(std::string path, Vec2 texture_size) {
    texture_ = std::move(path);
    texture_size_ = texture_size;
    update_minimum_size();
    queue_redraw();
}

// ---- NinePatchRect -------------------------------------------------------------------

NinePatchRect::NinePatchRect(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Ignore); }

// The minimum size is left alone because it comes from the patch margins, not the texture.
void NinePatchRect::set_texture(std::string path, Vec2 texture_size) {
    texture_ = std::move(path);
    texture_size_ = texture_size;
    queue_redraw();
}

void NinePatchRect::set_patch_margins(double left, double top, double right, double bottom) {
    // Stored as left, top, right, bottom; minimum_size adds entries 0 and 2 for the width and 1
    // and 3 for the height, so the order matters.
    margins_ = {std::max(0.0, left), std::max(0.0, top), std::max(0.0, right), std::max(0.0, bottom)};
    update_minimum_size();
    queue_redraw();
}

// ---- separators ------------------------------------------------------------------------

Separator::Separator(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
    set_mouse_filter(MouseFilter::Ignore);
}

// Only the thickness is requested; the length is zero and is left to whatever lays the control
// out.
Vec2 Separator::minimum_size() const {
    const double s = theme_constant("separation");
    return vertical_ ? Vec2{s, 0} : Vec2{0, s};
}

std::span<const std::string_view> HSeparator::theme_types() const {
    // Static because the returned span points at the array and must outlive the call.
    static constexpr std::string_view TYPES[] = {"HSeparator"};
    return TYPES;
}

std::span<const std::string_view> VSeparator::theme_types() const {
    static constexpr std::string_view TYPES[] = {"VSeparator"};
    return TYPES;
}

// ---- drawing ------------------------------------------------------------------------------

void ColorRect::draw(Canvas& canvas) { canvas.draw_rect({{}, size()}, color_); }

void GradientRect::draw(Canvas& canvas) {
    Gradient g;
    g.stops = {{0.0, from_}, {1.0, to_}};
    // The same axis and end colours as color_at, so a sampled colour agrees with the drawn one.
    const Vec2 end = vertical_ ? Vec2{0, size().y} : Vec2{size().x, 0};
    canvas.draw_linear_gradient({{}, size()}, {}, end, g);
}

void TextureRect::draw(Canvas& canvas) {
    const TexturePtr tex = ui_texture(*this, texture_);
    if (!tex) return;
    TexturePlacement p = place_texture(stretch_, size(), texture_size_.x > 0 ? texture_size_ : tex->size());
    // The placement is in the size given; the picture may be another resolution.
    const Vec2 k{texture_size_.x > 0 ? tex->size().x / texture_size_.x : 1.0,
                 texture_size_.y > 0 ? tex->size().y / texture_size_.y : 1.0};
    // If 100x50 was given and the picture is 200x100, k is 2 and a source of 50x50 becomes 100x100
    // picture pixels.
    const Rect2 src{p.source.position * k, p.source.size * k};
    canvas.set_material(material_);
    if (!p.tile) {
        canvas.draw_texture_rect(tex, p.dest, src, Color::white(), flip_h_, flip_v_);
        canvas.set_material(nullptr);
        return;
    }
    const Vec2 step = p.source.size;
    if (step.x <= 0 || step.y <= 0) return;
    // Tiles keep their full size and the clip trims the overhang: with a step of 40 over a width
    // of 100 they start at 0, 40 and 80, and the last loses 20.
    canvas.push_clip(p.dest);
    for (double y = p.dest.position.y; y < p.dest.end().y; y += step.y)
        for (double x = p.dest.position.x; x < p.dest.end().x; x += step.x)
            canvas.draw_texture_rect(tex, {{x, y}, step}, src, Color::white(), flip_h_, flip_v_);
    canvas.pop_clip();
    canvas.set_material(nullptr);
}

void NinePatchRect::draw(Canvas& canvas) {
    const TexturePtr tex = ui_texture(*this, texture_);
    if (!tex) return;
    const Rect2 src = region_.size.x > 0 && region_.size.y > 0 ? region_ : Rect2{{}, tex->size()};
    const auto dst = cells();
    // Both cell sets use the same margins and order, so index i pairs a piece of texture with its
    // place; 4 is the centre. A zero margin leaves empty cells, which are skipped below.
    const auto from = nine_patch_cells(src, margins_);
    for (int i = 0; i < 9; ++i) {
        if (i == 4 && !draw_center_) continue;
        if (dst[i].size.x > 0 && dst[i].size.y > 0 && from[i].size.x > 0 && from[i].size.y > 0)
            canvas.draw_texture_rect(tex, dst[i], from[i]);
    }
}

void Separator::draw(Canvas& canvas) {
    const Color c = theme_color("separator");
    // A rule that fades out at both ends, with a bright bead in the middle.
    const bool v = vertical_;
    const double len = v ? size().y : size().x;
    const double mid = std::floor((v ? size().x : size().y) / 2);
    // Keeping the rule's own colour at zero alpha makes the ends fade in opacity only, without
    // shifting towards another colour.
    Color clear = c;
    clear.a = 0;
    Gradient g;
    g.stops = {{0.0, clear}, {0.15, c}, {0.85, c}, {1.0, clear}};
    // The rule is 1.5 thick from mid - 0.5, so its centre is mid + 0.25, where the bead sits. At a
    // thickness of 10, mid is 5 and the rule spans 4.5 to 6.
    const Rect2 r = v ? Rect2{mid - 0.5, 0, 1.5, len} : Rect2{0, mid - 0.5, len, 1.5};
    canvas.draw_linear_gradient(r, {}, v ? Vec2{0, len} : Vec2{len, 0}, g);
    const Vec2 bead = v ? Vec2{mid + 0.25, len / 2} : Vec2{len / 2, mid + 0.25};
    if (len > 40) {
        const std::array<Vec2, 4> diamond{bead + Vec2{0, -3}, bead + Vec2{3, 0}, bead + Vec2{0, 3}, bead + Vec2{-3, 0}};
        canvas.draw_colored_polygon(diamond, c);
    }
}

}  // namespace engine
