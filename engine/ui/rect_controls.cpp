#include "engine/ui/rect_controls.h"

#include <algorithm>

namespace engine {

ColorRect::ColorRect(Color c, std::string name) : Control(std::move(name)), color_(c) {}

GradientRect::GradientRect(bool vertical, Color from, Color to, std::string name)
    : Control(std::move(name)), vertical_(vertical), from_(from), to_(to) {}

Color GradientRect::color_at(Vec2 local) const {
    const double len = vertical_ ? size().y : size().x;
    const double at = vertical_ ? local.y : local.x;
    const double t = len > 0.0 ? clamp(at / len, 0.0, 1.0) : 0.0;
    return from_.lerp_to(to_, t);
}

// ---- TextureRect ---------------------------------------------------------------------

TexturePlacement place_texture(TextureStretch mode, Vec2 area, Vec2 tex) {
    const Rect2 whole{{}, tex};
    if (tex.x <= 0.0 || tex.y <= 0.0) return {{{}, area}, whole, false};
    switch (mode) {
        case TextureStretch::Scale: return {{{}, area}, whole, false};
        case TextureStretch::Tile: return {{{}, area}, whole, true};
        case TextureStretch::Keep: return {whole, whole, false};
        case TextureStretch::KeepCentered:
            return {{{std::floor((area.x - tex.x) / 2), std::floor((area.y - tex.y) / 2)}, tex}, whole, false};
        case TextureStretch::KeepAspect:
        case TextureStretch::KeepAspectCentered: {
            const double k = std::min(area.x / tex.x, area.y / tex.y);
            const Vec2 s = tex * k;
            const Vec2 at = mode == TextureStretch::KeepAspect ? Vec2{} : (area - s) * 0.5;
            return {{at, s}, whole, false};
        }
        case TextureStretch::KeepAspectCovered: {
            // Fills the area and crops the texture's overflow equally on both sides.
            const double k = std::max(area.x / tex.x, area.y / tex.y);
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

void NinePatchRect::set_texture(std::string path, Vec2 texture_size) {
    texture_ = std::move(path);
    texture_size_ = texture_size;
    queue_redraw();
}

void NinePatchRect::set_patch_margins(double left, double top, double right, double bottom) {
    margins_ = {std::max(0.0, left), std::max(0.0, top), std::max(0.0, right), std::max(0.0, bottom)};
    update_minimum_size();
    queue_redraw();
}

// ---- separators ------------------------------------------------------------------------

Separator::Separator(bool vertical, std::string name) : Control(std::move(name)), vertical_(vertical) {
    set_mouse_filter(MouseFilter::Ignore);
}

Vec2 Separator::minimum_size() const {
    const double s = theme_constant("separation");
    return vertical_ ? Vec2{s, 0} : Vec2{0, s};
}

std::span<const std::string_view> HSeparator::theme_types() const {
    static constexpr std::string_view TYPES[] = {"HSeparator"};
    return TYPES;
}

std::span<const std::string_view> VSeparator::theme_types() const {
    static constexpr std::string_view TYPES[] = {"VSeparator"};
    return TYPES;
}

// Drawing comes with the renderer's canvas.
void ColorRect::draw(Canvas&) {}
void GradientRect::draw(Canvas&) {}
void TextureRect::draw(Canvas&) {}
void NinePatchRect::draw(Canvas&) {}
void Separator::draw(Canvas&) {}

}  // namespace engine
