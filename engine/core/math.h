// Vector, rectangle, transform and colour maths shared by the whole runtime,
// with the game's two rounding rules.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double TAU = 2.0 * PI;

// Nearest whole number, halves away from zero: 2.5 -> 3, -2.5 -> -3.
inline double round_half_away(double v) { return std::round(v); }

// Nearest multiple of step, halves upward: snap(25, 10) -> 30, snap(-25, 10) -> -20.
// A half written in decimal (0.35 to a step of 0.1) is not exact in binary and
// divides to just under .5; the small allowance keeps such halves going up.
inline double snap_half_up(double v, double step) {
    // A step of 0 means no snapping, so Vec2::snapped can leave one axis free, as with a step of
    // {8, 0}.
    if (step == 0.0 || !std::isfinite(step)) return v;
    return std::floor(v / step + 0.5 + 1e-9) * step;
}

// t is not clamped, so values outside 0 to 1 extrapolate: lerp(0, 10, 1.5) gives 15.
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double clamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }
// The tolerance is absolute up to a magnitude of 1 and grows with the larger value above it: by
// default, numbers near 1000 may differ by about 0.001.
inline bool is_equal_approx(double a, double b, double eps = 1e-6) {
    return std::abs(a - b) <= eps * std::max(1.0, std::max(std::abs(a), std::abs(b)));
}
inline double deg_to_rad(double deg) { return deg * PI / 180.0; }
inline double rad_to_deg(double rad) { return rad * 180.0 / PI; }

struct Vec2 {
    double x = 0.0;
    double y = 0.0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2 operator/(Vec2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vec2& operator/=(double s) {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;

    // hypot avoids the overflow that squaring very large components by hand could cause.
    double length() const { return std::hypot(x, y); }
    // Saves the square root; enough for comparing lengths, provided the limit is squared too.
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr double distance_squared_to(Vec2 o) const { return (o - *this).length_squared(); }
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    // Positive when o lies on the side reached by turning from +x toward +y: (1, 0) cross (0, 1)
    // is 1. Zero means parallel, or that one vector is zero.
    constexpr double cross(Vec2 o) const { return x * o.y - y * o.x; }
    double angle() const { return std::atan2(y, x); }
    double angle_to_point(Vec2 o) const { return (o - *this).angle(); }
    Vec2 normalized() const {
        const double len = length();
        // The zero vector has no direction and stays zero, where dividing by its length would give
        // NaN.
        return len > 0.0 ? Vec2{x / len, y / len} : Vec2{};
    }
    // A positive angle turns +x toward +y: (1, 0) by PI / 2 becomes about (0, 1).
    Vec2 rotated(double radians) const {
        const double c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // A quarter turn at the same length: (1, 0) becomes (0, -1), the opposite way to rotated(PI /
    // 2).
    constexpr Vec2 orthogonal() const { return {y, -x}; }
    Vec2 lerp_to(Vec2 o, double t) const { return {engine::lerp(x, o.x, t), engine::lerp(y, o.y, t)}; }
    Vec2 move_toward(Vec2 to, double delta) const {
        const Vec2 d = to - *this;
        const double len = d.length();
        // Returns the target itself once delta covers the rest, so repeated steps neither
        // overshoot nor miss by a rounding error: from 0 to 10 by 4 gives 4, 8, 10. The zero
        // length test also guards the division when delta is negative.
        return (len <= delta || len == 0.0) ? to : *this + d / len * delta;
    }
    bool is_equal_approx(Vec2 o, double eps = 1e-6) const {
        return engine::is_equal_approx(x, o.x, eps) && engine::is_equal_approx(y, o.y, eps);
    }
    static Vec2 from_angle(double radians) { return {std::cos(radians), std::sin(radians)}; }

    // Each axis to the nearest whole number, halves away from zero.
    Vec2 rounded() const { return {round_half_away(x), round_half_away(y)}; }
    // Each axis to the nearest multiple of step, halves upward.
    Vec2 snapped(Vec2 step) const { return {snap_half_up(x, step.x), snap_half_up(y, step.y)}; }
    Vec2 abs() const { return {std::abs(x), std::abs(y)}; }
    Vec2 clamped_length(double max_len) const {
        const double len = length();
        // Only shortens, keeping the direction: (6, 8) with a limit of 5 becomes (3, 4).
        return (len > max_len && len > 0.0) ? *this * (max_len / len) : *this;
    }
    bool is_finite() const { return std::isfinite(x) && std::isfinite(y); }
};

inline constexpr Vec2 operator*(double s, Vec2 v) { return v * s; }

// Position plus size. The tests and combinations below expect a non-negative size; call abs()
// first on a rectangle that may be flipped.
struct Rect2 {
    Vec2 position;
    Vec2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 pos, Vec2 sz) : position(pos), size(sz) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5; }
    constexpr double area() const { return size.x * size.y; }
    constexpr bool has_point(Vec2 p) const {
        // Left and top edges are in, right and bottom edges are out, so two rectangles side by
        // side never both claim a point on their shared edge.
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x && p.y < position.y + size.y;
    }
    // The comparisons are strict, so rectangles that merely touch do not intersect.
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    // Shared edges are allowed, so a rectangle encloses itself.
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y &&
               o.position.x + o.size.x <= position.x + size.x && o.position.y + o.size.y <= position.y + size.y;
    }
    Rect2 intersection(const Rect2& o) const {
        const Vec2 a{std::max(position.x, o.position.x), std::max(position.y, o.position.y)};
        const Vec2 b{std::min(end().x, o.end().x), std::min(end().y, o.end().y)};
        // Without overlap, touching edges included, the result is the default rectangle at the
        // origin; its position then says nothing about the inputs.
        if (b.x <= a.x || b.y <= a.y) return {};
        return {a, b - a};
    }
    // An empty rectangle still counts through its position: merging with a default Rect2 stretches
    // the result to the origin. Start a running union from the first real rectangle instead.
    Rect2 merge(const Rect2& o) const {
        const Vec2 a{std::min(position.x, o.position.x), std::min(position.y, o.position.y)};
        const Vec2 b{std::max(end().x, o.end().x), std::max(end().y, o.end().y)};
        return {a, b - a};
    }
    Rect2 expand_to(Vec2 p) const {
        const Vec2 a{std::min(position.x, p.x), std::min(position.y, p.y)};
        const Vec2 b{std::max(end().x, p.x), std::max(end().y, p.y)};
        return {a, b - a};
    }
    // A negative value shrinks, and the size may pass below zero: a width of 4 grown by -3 becomes
    // -2.
    Rect2 grow(double by) const { return {position - Vec2{by, by}, size + Vec2{by * 2, by * 2}}; }
    // The same rectangle with a non-negative size (a drag from bottom-right to top-left).
    Rect2 abs() const {
        // With x = 10 and width -4, the left edge becomes 6 and the width 4.
        return {{std::min(position.x, position.x + size.x), std::min(position.y, position.y + size.y)}, size.abs()};
    }
    // The point of the rectangle (edges included) nearest to p.
    constexpr Vec2 closest_point(Vec2 p) const {
        return {std::min(std::max(p.x, position.x), position.x + size.x),
                std::min(std::max(p.y, position.y), position.y + size.y)};
    }
    // Distance from p to the rectangle; 0 inside and on its edges.
    double distance_to(Vec2 p) const { return closest_point(p).distance_to(p); }
    constexpr bool operator==(const Rect2&) const = default;
};

// A 2D affine transform: columns x, y and the origin, as in the usual 2x3 layout.
struct Transform2D {
    Vec2 x{1.0, 0.0};
    Vec2 y{0.0, 1.0};
    Vec2 origin{0.0, 0.0};

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_, Vec2 y_, Vec2 o) : x(x_), y(y_), origin(o) {}

    // Builds the columns so that a point is scaled first, then skewed and rotated, then moved to
    // position.
    static Transform2D make(Vec2 position, double rotation, Vec2 scale = {1.0, 1.0}, double skew = 0.0) {
        const double c = std::cos(rotation), s = std::sin(rotation);
        Transform2D t;
        t.x = Vec2{c, s} * scale.x;
        // Skew is added to the angle of the y axis alone, so the x axis, and with it rotation(),
        // stays unaffected.
        t.y = Vec2{-std::sin(rotation + skew), std::cos(rotation + skew)} * scale.y;
        t.origin = position;
        return t;
    }
    static constexpr Transform2D translation(Vec2 p) { return {{1, 0}, {0, 1}, p}; }

    constexpr Vec2 xform(Vec2 v) const { return {x.x * v.x + y.x * v.y + origin.x, x.y * v.x + y.y * v.y + origin.y}; }
    // Leaves the origin out, for directions and offsets, which must not shift when the transform
    // moves.
    constexpr Vec2 basis_xform(Vec2 v) const { return {x.x * v.x + y.x * v.y, x.y * v.x + y.y * v.y}; }
    // The signed area scale: negative when the transform mirrors, zero when it flattens the plane
    // to a line or point.
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    Transform2D affine_inverse() const {
        const double det = determinant();
        // A flattened transform has no inverse; the zero factor makes the result send every point
        // to the origin instead of producing infinities.
        const double idet = det != 0.0 ? 1.0 / det : 0.0;
        Transform2D inv;
        inv.x = Vec2{y.y, -x.y} * idet;
        inv.y = Vec2{-y.x, x.x} * idet;
        // Needs the inverse columns set above: undoing p = basis * v + origin means applying the
        // inverse basis to -origin as well.
        inv.origin = inv.basis_xform(-origin);
        return inv;
    }
    // Works out the inverse on each call; for many points, keep one affine_inverse() and use its
    // xform.
    Vec2 xform_inv(Vec2 v) const { return affine_inverse().xform(v); }
    // The bounding box of a rectangle after this transform.
    Rect2 xform_rect(const Rect2& r) const {
        // All four corners are needed, since after a rotation any of them can be outermost. A 10
        // by 10 square turned by 45 degrees gives a box about 14.14 wide.
        const Vec2 a = xform(r.position);
        Rect2 out{a, {}};
        out = out.expand_to(xform(r.position + Vec2{r.size.x, 0.0}));
        out = out.expand_to(xform(r.position + Vec2{0.0, r.size.y}));
        return out.expand_to(xform(r.end()));
    }
    // The right-hand transform applies first: (a * b).xform(v) matches a.xform(b.xform(v)) up to
    // rounding, so a parent goes on the left of its child.
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    double rotation() const { return std::atan2(x.y, x.x); }
    Vec2 scale() const {
        // A mirror is reported on the y axis whichever axis was flipped: a transform made with
        // scale (-1, 1) reads back as a half turn with scale (1, -1), which describes the same
        // matrix.
        const double sign = determinant() < 0.0 ? -1.0 : 1.0;
        return {x.length(), y.length() * sign};
    }
    bool operator==(const Transform2D&) const = default;
};

// Channels run nominally from 0 to 1, but the arithmetic does not clamp them; to_rgba32 does so
// when packing.
struct Color {
    double r = 1.0;
    double g = 1.0;
    double b = 1.0;
    double a = 1.0;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB or 0xRRGGBBAA when has_alpha.
    static constexpr Color hex(std::uint32_t v, bool has_alpha = false) {
        // Without has_alpha the top byte is ignored and the colour is opaque: hex(0xff8000) gives
        // red 1, green 128 / 255 and blue 0.
        if (has_alpha)
            return {((v >> 24) & 0xff) / 255.0, ((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0,
                    (v & 0xff) / 255.0};
        return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, 1.0};
    }
    static Color from_hsv(double h, double s, double v, double alpha = 1.0);

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the rest, so half of opaque white is a half-transparent grey;
    // darkened() keeps alpha.
    constexpr Color operator*(double s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;

    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    Color lerp_to(const Color& o, double t) const {
        return {engine::lerp(r, o.r, t), engine::lerp(g, o.g, t), engine::lerp(b, o.b, t), engine::lerp(a, o.a, t)};
    }
    // Moves each channel the given share of the way to 1: a channel of 0.2 lightened by 0.5
    // becomes 0.6.
    Color lightened(double amount) const {
        return {r + (1.0 - r) * amount, g + (1.0 - g) * amount, b + (1.0 - b) * amount, a};
    }
    Color darkened(double amount) const { return {r * (1.0 - amount), g * (1.0 - amount), b * (1.0 - amount), a}; }
    // The weights add up to 1, so white gives 1. Channels are used as stored, with no gamma
    // decoding, and alpha is ignored.
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
    std::uint32_t to_rgba32() const;
    // A fixed tolerance per channel, unlike the scalar is_equal_approx, whose tolerance grows with
    // the values.
    bool is_equal_approx(const Color& o, double eps = 1e-4) const {
        return std::abs(r - o.r) <= eps && std::abs(g - o.g) <= eps && std::abs(b - o.b) <= eps &&
               std::abs(a - o.a) <= eps;
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // The channels are black, so lerp_to toward this darkens as it fades; use with_alpha(0) on the
    // start colour to fade without that.
    static constexpr Color transparent() { return {0, 0, 0, 0}; }
};

}  // namespace engine
