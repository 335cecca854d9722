// Style boxes: how a control's background is drawn and how far its content sits from
// its edges. Flat boxes (fill, border, rounded corners, shadow), nine-patch texture
// boxes, and empty boxes that only keep margins.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Canvas;

enum class Side { Left = 0, Top = 1, Right = 2, Bottom = 3 };
enum class Corner { TopLeft = 0, TopRight = 1, BottomRight = 2, BottomLeft = 3 };

class StyleBox {
public:
    virtual ~StyleBox() = default;

    // Space between the box's edge and the content; a negative value means "use the
    // box's own default" (a flat box's border, a texture box's patch margin).
    void set_content_margin(Side s, double px) { content_margin_[static_cast<int>(s)] = px; }
    void set_content_margin_all(double px) { content_margin_.fill(px); }
    double content_margin(Side s) const;
    // Left + right, top + bottom.
    Vec2 minimum_size() const;
    // The rectangle left for content inside rect.
    Rect2 content_rect(const Rect2& rect) const;

    virtual std::unique_ptr<StyleBox> clone() const = 0;
    virtual void draw(Canvas& canvas, const Rect2& rect) const = 0;

protected:
    virtual double default_margin(Side) const { return 0.0; }

private:
    std::array<double, 4> content_margin_{-1.0, -1.0, -1.0, -1.0};
};

class StyleBoxEmpty final : public StyleBox {
public:
    std::unique_ptr<StyleBox> clone() const override { return std::make_unique<StyleBoxEmpty>(*this); }
    void draw(Canvas&, const Rect2&) const override {}
};

class StyleBoxFlat final : public StyleBox {
public:
    Color bg_color{0.6, 0.6, 0.6, 1.0};
    // When set the fill shades from bg_color at the top to this at the bottom.
    std::optional<Color> gradient_bottom;
    // A thin light line inside the top edge (transparent: none).
    Color highlight_color{1, 1, 1, 0};
    bool draw_center = true;
    std::array<double, 4> border_width{0, 0, 0, 0};  // by Side
    Color border_color{0.8, 0.8, 0.8, 1.0};
    bool border_blend = false;
    std::array<double, 4> corner_radius{0, 0, 0, 0};  // by Corner
    int corner_detail = 8;                            // segments per rounded corner
    Color shadow_color{0, 0, 0, 0.6};
    double shadow_size = 0.0;
    Vec2 shadow_offset;
    bool anti_aliased = true;
    double anti_aliasing_size = 1.0;
    Vec2 skew;                                        // horizontal/vertical skew as a fraction of the other side
    std::array<double, 4> expand_margin{0, 0, 0, 0};  // drawn outside the rect by Side

    void set_border_width_all(double px) { border_width.fill(px); }
    void set_corner_radius_all(double px) { corner_radius.fill(px); }
    // The rounded outline as a closed polygon (clockwise from the top-left), radii clamped
    // so that two corners never overlap; what the renderer fills and strokes.
    std::vector<Vec2> outline(const Rect2& rect, double inset = 0.0) const;

    std::unique_ptr<StyleBox> clone() const override { return std::make_unique<StyleBoxFlat>(*this); }
    void draw(Canvas& canvas, const Rect2& rect) const override;

protected:
    double default_margin(Side s) const override { return border_width[static_cast<int>(s)]; }
};

// A texture cut in nine: corners keep their size, edges and centre stretch (or tile).
class StyleBoxTexture final : public StyleBox {
public:
    std::string texture_path;                        // packaged content path
    Vec2 texture_size;                               // pixels, known once loaded
    std::array<double, 4> patch_margin{0, 0, 0, 0};  // by Side
    Rect2 region;                                    // sub-region of the texture; empty means the whole texture
    bool draw_center = true;
    bool tile_h = false;
    bool tile_v = false;
    Color modulate{1, 1, 1, 1};

    std::unique_ptr<StyleBox> clone() const override { return std::make_unique<StyleBoxTexture>(*this); }
    void draw(Canvas& canvas, const Rect2& rect) const override;

protected:
    double default_margin(Side s) const override { return patch_margin[static_cast<int>(s)]; }
};

// A flat box with rounded corners and equal content margins left/right and top/bottom,
// which themes build their looks from.
std::shared_ptr<StyleBoxFlat> make_flat_box(Color bg, double radius_px = 4.0, double margin_h_px = 8.0,
                                            double margin_v_px = 4.0);
// The same with a rim of the given width and colour.
std::shared_ptr<StyleBoxFlat> make_trimmed_box(Color bg, Color rim, double rim_px, double radius_px, double margin_h_px,
                                               double margin_v_px);

// Nine destination rectangles of a nine-patch (row by row), given the patch margins.
std::array<Rect2, 9> nine_patch_cells(const Rect2& dest, const std::array<double, 4>& margins);

}  // namespace engine
