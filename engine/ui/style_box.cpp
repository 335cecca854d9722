#include "engine/ui/style_box.h"

#include <algorithm>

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

std::vector<Vec2> StyleBoxFlat::outline(const Rect2& rect, double inset) const {
    const Rect2 r{rect.position + Vec2{inset, inset},
                  {std::max(0.0, rect.size.x - 2 * inset), std::max(0.0, rect.size.y - 2 * inset)}};
    std::array<double, 4> rad{};
    for (int i = 0; i < 4; ++i) rad[i] = std::max(0.0, corner_radius[i] - inset);
    // Scale every radius down together when two neighbours would overlap on a side.
    double scale = 1.0;
    auto limit = [&](double a, double b, double side) {
        if (a + b > side && a + b > 0.0) scale = std::min(scale, side / (a + b));
    };
    limit(rad[0], rad[1], r.size.x);
    limit(rad[3], rad[2], r.size.x);
    limit(rad[0], rad[3], r.size.y);
    limit(rad[1], rad[2], r.size.y);
    for (double& v : rad) v *= scale;

    const int detail = std::max(1, corner_detail);
    const Vec2 centres[4] = {r.position + Vec2{rad[0], rad[0]}, Vec2{r.end().x - rad[1], r.position.y + rad[1]},
                             r.end() - Vec2{rad[2], rad[2]}, Vec2{r.position.x + rad[3], r.end().y - rad[3]}};
    std::vector<Vec2> pts;
    for (int c = 0; c < 4; ++c) {
        const double start = PI + c * (PI / 2);
        if (rad[c] <= 0.0) {
            pts.push_back(centres[c]);
            continue;
        }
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

// Drawing needs the renderer's canvas; until it is linked in the boxes draw nothing.
void StyleBoxFlat::draw(Canvas&, const Rect2&) const {}
void StyleBoxTexture::draw(Canvas&, const Rect2&) const {}

}  // namespace engine
