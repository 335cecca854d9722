#include "engine/ui/style_box.h"

#include <algorithm>

#include "engine/core/canvas_item.h"
#include "engine/render/canvas.h"
#include "engine/ui/ui_draw.h"

namespace engine {

double StyleBox::content_margin(Side s) const {
    const double m = content_margin_[static_cast<int>(s)];
    return m >= 0.0 ? m : default_margin(s);
}

Vec2 StyleBox::minimum_size() const {
    return {content_margin(Side::Left) + content_margin(Side::Right),
            content_margin(Side::Top) + content_margin(Side::Bottom)};
}

Rect2 StyleBox::content_rect(const Rect2& r) const {
    const double l = content_margin(Side::Left), t = content_margin(Side::Top);
    const Vec2 size{std::max(0.0, r.size.x - l - content_margin(Side::Right)),
                    std::max(0.0, r.size.y - t - content_margin(Side::Bottom))};
    return {r.position + Vec2{l, t}, size};
}

namespace {

// A rounded rectangle as a closed polygon, clockwise from the top-left, with the same
// number of points for any radii (detail + 1 per corner), so two outlines pair up point
// by point into a rim.
std::vector<Vec2> rounded_outline(const Rect2& r, std::array<double, 4> rad, int detail, Vec2 skew) {
    // Scale every radius down together when two neighbours would overlap on a side.
    double scale = 1.0;
    auto limit = [&](double a, double b, double side) {
        if (a + b > side && a + b > 0.0) scale = std::min(scale, side / (a + b));
    };
    limit(rad[0], rad[1], r.size.x);
    limit(rad[3], rad[2], r.size.x);
    limit(rad[0], rad[3], r.size.y);
    limit(rad[1], rad[2], r.size.y);
    for (double& v : rad) v = std::max(0.0, v * scale);

    detail = std::max(1, detail);
    const Vec2 centres[4] = {r.position + Vec2{rad[0], rad[0]}, Vec2{r.end().x - rad[1], r.position.y + rad[1]},
                             r.end() - Vec2{rad[2], rad[2]}, Vec2{r.position.x + rad[3], r.end().y - rad[3]}};
    std::vector<Vec2> pts;
    pts.reserve(4 * (detail + 1));
    for (int c = 0; c < 4; ++c) {
        const double start = PI + c * (PI / 2);
        for (int k = 0; k <= detail; ++k) {
            const double a = start + (PI / 2) * k / detail;
            pts.push_back(centres[c] + Vec2{std::cos(a), std::sin(a)} * rad[c]);
        }
    }
    // Skew leans the top edge right and the bottom left (or down/up for vertical skew).
    if (skew.x != 0.0 || skew.y != 0.0) {
        const Vec2 mid = r.center();
        for (auto& p : pts) {
            const Vec2 d = p - mid;
            p = p + Vec2{-d.y * skew.x, -d.x * skew.y};
        }
    }
    return pts;
}

// The band between two outlines of the same point count.
void draw_rim(Canvas& canvas, const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Color& color) {
    const int n = static_cast<int>(outer.size());
    if (n < 3 || inner.size() != outer.size()) return;
    std::vector<Vec2> pts(outer);
    pts.insert(pts.end(), inner.begin(), inner.end());
    std::vector<int> idx;
    idx.reserve(static_cast<std::size_t>(n) * 6);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        idx.insert(idx.end(), {i, j, n + j, i, n + j, n + i});
    }
    canvas.draw_triangles(pts, idx, color);
}

// Fills a polygon, shading from top to bottom when the two colours differ.
// The outline without repeated points: a square corner gives the same point detail + 1
// times, and the triangulation cannot cut a polygon that doubles back on itself.
std::vector<Vec2> without_repeats(const std::vector<Vec2>& pts) {
    std::vector<Vec2> out;
    out.reserve(pts.size());
    for (Vec2 p : pts)
        if (out.empty() || out.back().distance_to(p) > 1e-9) out.push_back(p);
    while (out.size() > 1 && out.back().distance_to(out.front()) <= 1e-9) out.pop_back();
    return out;
}

void fill_shaded(Canvas& canvas, const std::vector<Vec2>& outline_pts, const Rect2& r, const Color& top,
                 const Color& bottom) {
    const std::vector<Vec2> pts = without_repeats(outline_pts);
    if (pts.size() < 3) return;
    if (top == bottom) {
        canvas.draw_colored_polygon(pts, top);
        return;
    }
    std::vector<Color> colors;
    colors.reserve(pts.size());
    for (Vec2 p : pts)
        colors.push_back(top.lerp_to(bottom, r.size.y > 0 ? clamp((p.y - r.position.y) / r.size.y, 0.0, 1.0) : 0.0));
    canvas.draw_polygon(pts, colors);
}

}  // namespace

std::vector<Vec2> StyleBoxFlat::outline(const Rect2& rect, double inset) const {
    const Rect2 r{rect.position + Vec2{inset, inset},
                  {std::max(0.0, rect.size.x - 2 * inset), std::max(0.0, rect.size.y - 2 * inset)}};
    std::array<double, 4> rad{};
    for (int i = 0; i < 4; ++i) rad[i] = std::max(0.0, corner_radius[i] - inset);
    return rounded_outline(r, rad, corner_detail, skew);
}

void StyleBoxFlat::draw(Canvas& canvas, const Rect2& rect) const {
    const auto& em = expand_margin;
    const Rect2 r{rect.position - Vec2{em[0], em[1]}, rect.size + Vec2{em[0] + em[2], em[1] + em[3]}};
    if (r.size.x <= 0.0 || r.size.y <= 0.0) return;

    // A soft shadow: rings growing outwards, each fainter.
    if (shadow_size > 0.0 && shadow_color.a > 0.0) {
        const int steps = std::clamp(static_cast<int>(std::ceil(shadow_size / 2.0)), 1, 8);
        Color c = shadow_color;
        c.a = shadow_color.a / steps;
        const Rect2 sr{r.position + shadow_offset, r.size};
        for (int k = steps; k >= 1; --k) canvas.draw_colored_polygon(outline(sr, -shadow_size * k / steps), c);
    }

    const auto& bw = border_width;
    const bool has_border = bw[0] > 0 || bw[1] > 0 || bw[2] > 0 || bw[3] > 0;
    const std::vector<Vec2> outer = outline(r);
    std::vector<Vec2> inner = outer;
    Rect2 inner_r = r;
    if (has_border) {
        inner_r = {r.position + Vec2{bw[0], bw[1]},
                   {std::max(0.0, r.size.x - bw[0] - bw[2]), std::max(0.0, r.size.y - bw[1] - bw[3])}};
        // Inner corners are rounder by less: the radius less the thicker neighbouring border.
        const std::array<double, 4> rad{
            corner_radius[0] - std::max(bw[0], bw[1]), corner_radius[1] - std::max(bw[2], bw[1]),
            corner_radius[2] - std::max(bw[2], bw[3]), corner_radius[3] - std::max(bw[0], bw[3])};
        inner = rounded_outline(inner_r, rad, corner_detail, skew);
    }
    const Color bottom = gradient_bottom.value_or(bg_color);
    if (draw_center) fill_shaded(canvas, has_border ? inner : outer, inner_r, bg_color, bottom);
    if (has_border) {
        Color rim = border_color;
        // Blending lets the border fade into the fill at its inner edge.
        if (border_blend) rim = border_color.lerp_to(bg_color, 0.5);
        draw_rim(canvas, outer, inner, rim);
    }
    if (anti_aliased && anti_aliasing_size > 0.0) {
        // A feather of the edge colour softens the outline's stair steps.
        Color edge = has_border ? border_color : bg_color;
        edge.a *= 0.5;
        canvas.draw_polyline(outer, edge, anti_aliasing_size, true, true);
    }
    if (highlight_color.a > 0.0 && inner.size() >= 4) {
        // A thin light line just inside the top edge: light catching a bevel.
        const double y = inner_r.position.y + 1.0;
        const double inset_x = std::max({corner_radius[0], corner_radius[1], 2.0});
        canvas.draw_line({inner_r.position.x + inset_x, y}, {inner_r.end().x - inset_x, y}, highlight_color, 1.0, true);
    }
}

void StyleBoxTexture::draw(Canvas& canvas, const Rect2& rect) const {
    // The picture comes through the tree of the item being drawn.
    const CanvasItem* drawn = canvas.item();
    const TexturePtr tex = drawn ? ui_texture(*drawn, texture_path) : nullptr;
    if (!tex) return;
    const Rect2 src = region.size.x > 0 && region.size.y > 0 ? region : Rect2{{}, tex->size()};
    const auto dst_cells = nine_patch_cells(rect, patch_margin);
    const auto src_cells = nine_patch_cells(src, patch_margin);
    for (int i = 0; i < 9; ++i) {
        if (i == 4 && !draw_center) continue;
        const Rect2& d = dst_cells[i];
        const Rect2& sc = src_cells[i];
        if (d.size.x <= 0 || d.size.y <= 0 || sc.size.x <= 0 || sc.size.y <= 0) continue;
        const bool tile_x = tile_h && (i % 3 == 1), tile_y = tile_v && (i / 3 == 1);
        if (!tile_x && !tile_y) {
            canvas.draw_texture_rect(tex, d, sc, modulate);
            continue;
        }
        // Tiles repeat at the source cell's size; the last one is cut to fit.
        const double step_x = tile_x ? sc.size.x : d.size.x, step_y = tile_y ? sc.size.y : d.size.y;
        for (double y = d.position.y; y < d.end().y - 1e-6; y += step_y)
            for (double x = d.position.x; x < d.end().x - 1e-6; x += step_x) {
                const double w = std::min(step_x, d.end().x - x), h = std::min(step_y, d.end().y - y);
                const Rect2 part{sc.position, {tile_x ? w : sc.size.x, tile_y ? h : sc.size.y}};
                canvas.draw_texture_rect(tex, {x, y, w, h}, part, modulate);
            }
    }
}

std::array<Rect2, 9> nine_patch_cells(const Rect2& dest, const std::array<double, 4>& m) {
    // Margins larger than the destination share it in proportion.
    double l = m[0], t = m[1], rr = m[2], b = m[3];
    if (l + rr > dest.size.x && l + rr > 0) {
        const double k = dest.size.x / (l + rr);
        l *= k, rr *= k;
    }
    if (t + b > dest.size.y && t + b > 0) {
        const double k = dest.size.y / (t + b);
        t *= k, b *= k;
    }
    const double xs[4] = {dest.position.x, dest.position.x + l, dest.end().x - rr, dest.end().x};
    const double ys[4] = {dest.position.y, dest.position.y + t, dest.end().y - b, dest.end().y};
    std::array<Rect2, 9> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            out[row * 3 + col] = Rect2{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
    return out;
}

std::shared_ptr<StyleBoxFlat> make_flat_box(Color bg, double radius_px, double margin_h_px, double margin_v_px) {
    auto b = std::make_shared<StyleBoxFlat>();
    b->bg_color = bg;
    b->set_corner_radius_all(radius_px);
    b->set_content_margin(Side::Left, margin_h_px);
    b->set_content_margin(Side::Right, margin_h_px);
    b->set_content_margin(Side::Top, margin_v_px);
    b->set_content_margin(Side::Bottom, margin_v_px);
    return b;
}

std::shared_ptr<StyleBoxFlat> make_trimmed_box(Color bg, Color rim, double rim_px, double radius_px, double margin_h_px,
                                               double margin_v_px) {
    auto b = make_flat_box(bg, radius_px, margin_h_px, margin_v_px);
    b->set_border_width_all(rim_px);
    b->border_color = rim;
    return b;
}

}  // namespace engine
