// Plain drawn rectangles: a colour, a two-colour gradient, a texture with stretch modes,
// a nine-patch texture, and separator lines between groups of controls.
#pragma once

#include <array>
#include <string>

#include "engine/render/material.h"
#include "engine/ui/control.h"

namespace engine {

// A filled rectangle.
class ColorRect : public Control {
public:
    explicit ColorRect(Color c = {1, 1, 1, 1}, std::string name = "ColorRect");
    const Color& color() const { return color_; }
    void set_color(Color c) {
        color_ = c;
        queue_redraw();
    }
    void draw(Canvas& canvas) override;

private:
    Color color_;
};

// A rectangle shading from one colour to another, top to bottom or left to right.
class GradientRect : public Control {
public:
    GradientRect(bool vertical, Color from, Color to, std::string name = "GradientRect");
    bool vertical() const { return vertical_; }
    // The colour at a local point (the start colour at the top or left edge).
    Color color_at(Vec2 local) const;
    void set_colors(Color from, Color to) {
        from_ = from;
        to_ = to;
        queue_redraw();
    }
    void draw(Canvas& canvas) override;

private:
    bool vertical_;
    Color from_, to_;
};

enum class TextureStretch { Scale, Tile, Keep, KeepCentered, KeepAspect, KeepAspectCentered, KeepAspectCovered };

// Where a texture lands in a control: the destination, the part of the texture shown
// (in texture pixels) and whether it repeats over the destination.
struct TexturePlacement {
    Rect2 dest;
    Rect2 source;
    bool tile = false;
    bool operator==(const TexturePlacement&) const = default;
};
TexturePlacement place_texture(TextureStretch mode, Vec2 area, Vec2 texture_size);

// A texture drawn by a stretch mode; by default at least as large as the texture.
class TextureRect : public Control {
public:
    explicit TextureRect(std::string name = "TextureRect");
    // A packaged content path and the texture's size in pixels.
    void set_texture(std::string path, Vec2 texture_size);
    const std::string& texture() const { return texture_; }
    Vec2 texture_size() const { return texture_size_; }
    void set_stretch_mode(TextureStretch m) {
        stretch_ = m;
        queue_redraw();
    }
    TextureStretch stretch_mode() const { return stretch_; }
    // Lets containers make it smaller than its texture.
    void set_ignore_texture_size(bool on) {
        ignore_size_ = on;
        update_minimum_size();
    }
    void set_flip(bool h, bool v) {
        flip_h_ = h;
        flip_v_ = v;
        queue_redraw();
    }
    TexturePlacement placement() const { return place_texture(stretch_, size(), texture_size_); }
    // Draws the picture through the material's shader; null draws it plainly.
    const MaterialPtr& material() const { return material_; }
    void set_material(MaterialPtr m) {
        material_ = std::move(m);
        queue_redraw();
    }
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override { return ignore_size_ ? Vec2{} : texture_size_; }

private:
    MaterialPtr material_;
    std::string texture_;
    Vec2 texture_size_;
    TextureStretch stretch_ = TextureStretch::Scale;
    bool ignore_size_ = false;
    bool flip_h_ = false;
    bool flip_v_ = false;
};

// A texture cut in nine: corners keep their size, edges and centre stretch.
class NinePatchRect : public Control {
public:
    explicit NinePatchRect(std::string name = "NinePatchRect");
    void set_texture(std::string path, Vec2 texture_size);
    const std::string& texture() const { return texture_; }
    // Patch margins by Side, in texture pixels.
    void set_patch_margins(double left, double top, double right, double bottom);
    const std::array<double, 4>& patch_margins() const { return margins_; }
    void set_region(Rect2 r) {
        region_ = r;
        queue_redraw();
    }
    void set_draw_center(bool on) {
        draw_center_ = on;
        queue_redraw();
    }
    // The nine destination cells at the current size.
    std::array<Rect2, 9> cells() const { return nine_patch_cells({{}, size()}, margins_); }
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override { return {margins_[0] + margins_[2], margins_[1] + margins_[3]}; }

private:
    std::string texture_;
    Vec2 texture_size_;
    std::array<double, 4> margins_{0, 0, 0, 0};
    Rect2 region_;
    bool draw_center_ = true;
};

// A thin rule across (horizontal) or down (vertical) the control, from the theme's
// "separator" colour; "separation" is the room it takes.
class Separator : public Control {
public:
    Separator(bool vertical, std::string name);
    bool vertical() const { return vertical_; }
    void draw(Canvas& canvas) override;

protected:
    Vec2 minimum_size() const override;

private:
    bool vertical_;
};

class HSeparator : public Separator {
public:
    explicit HSeparator(std::string name = "HSeparator") : Separator(false, std::move(name)) {}

protected:
    std::span<const std::string_view> theme_types() const override;
};

class VSeparator : public Separator {
public:
    explicit VSeparator(std::string name = "VSeparator") : Separator(true, std::move(name)) {}

protected:
    std::span<const std::string_view> theme_types() const override;
};

}  // namespace engine
