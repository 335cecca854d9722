/*
 * Paints a badge by choosing one drawing function from the item id. draw() moves the canvas into a
 * centred, scaled frame, lays down the medallion, then hands a Pen to the chosen function. Those
 * functions work in fixed coordinates with the origin at the centre and y pointing down, and share
 * nothing but the canvas. Later shapes cover earlier ones, so the order of calls inside each
 * function is part of the picture.
 */
#include "game/kit/shop_emblem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/canvas.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

constexpr double PI = std::numbers::pi;
constexpr int RING_SEGMENTS = 64;

// Art-specific: every emblem draws in the colours of its own supply.
Color hex(std::uint32_t rgb) { return Color::hex(rgb); }

// Draws in the design square: the canvas frame is already centred and scaled.
struct Pen {
    // Borrowed: a Pen lives only within one draw() call.
    engine::Canvas& canvas;

    void disc(Vec2 at, double r, std::uint32_t rgb) const {
        canvas.draw_circle(at, r, hex(rgb), true, 1.0, RING_SEGMENTS);
    }
    void ring(Vec2 at, double r, std::uint32_t rgb, double width) const {
        canvas.draw_circle(at, r, hex(rgb), false, width, RING_SEGMENTS);
    }
    void line(Vec2 a, Vec2 b, std::uint32_t rgb, double width) const { canvas.draw_line(a, b, hex(rgb), width); }
    void arc(Vec2 at, double r, double from, double to, int segments, std::uint32_t rgb, double width) const {
        canvas.draw_arc(at, r, from, to, segments, hex(rgb), width);
    }
    void shape(std::span<const Vec2> points, std::uint32_t fill) const {
        canvas.draw_colored_polygon(points, hex(fill));
    }
    void shape(std::span<const Vec2> points, std::uint32_t fill, std::uint32_t rim) const {
        shape(points, fill);
        canvas.draw_polyline(points, hex(rim), 2.0, true, true);
    }
    // A four-pointed star: the tips lie r from the centre and the corners between them r / 4 out
    // on both axes. With r = 20 the top tip is (0, -20) and the next corner (5, -5).
    void spark(Vec2 at, double r, std::uint32_t rgb) const {
        const double q = r / 4.0;
        const std::array<Vec2, 8> star{at + Vec2{0, -r}, at + Vec2{q, -q}, at + Vec2{r, 0},  at + Vec2{q, q},
                                       at + Vec2{0, r},  at + Vec2{-q, q}, at + Vec2{-r, 0}, at + Vec2{-q, -q}};
        shape(star, rgb);
    }
    // Six arms 60 degrees apart, the first pointing straight up. Each carries two twigs that leave
    // it at 0.58 r and are 0.32 r long, turned 0.85 radians to either side; for r = 23 they start
    // 13.3 out and measure 7.4.
    void snowflake(Vec2 at, double r) const {
        for (int i = 0; i < 6; ++i) {
            const double a = -PI / 2.0 + i * PI / 3.0;
            const Vec2 dir{std::cos(a), std::sin(a)};
            line(at, at + dir * r, 0xdcfbff, 3.0);
            const Vec2 root = at + dir * (0.58 * r);
            for (const double turn : {-0.85, 0.85}) {
                const double b = a + turn;
                line(root, root + Vec2{std::cos(b), std::sin(b)} * (0.32 * r), 0x99e6ff, 2.0);
            }
        }
    }
};

void heart(const Pen& pen) {
    pen.disc({0, 0}, 42, 0x322036);
    std::vector<Vec2> outline;
    for (int i = 0; i <= 64; ++i) {
        const double t = 2.0 * PI * i / 64.0;
        const double s = std::sin(t);
        // The leading minus turns the curve upright, as y points down. At t = 0 the point is (0,
        // -5), which the scale and shift below bring to the notch at (0, -15); at t = PI it is (0,
        // 17), which becomes the lower tip at (0, 33.4). The last step, i = 64, returns to the
        // first point and closes the outline.
        const Vec2 p{16.0 * s * s * s,
                     -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t))};
        outline.push_back(p * 2.2 + Vec2{0, -4});
    }
    pen.shape(outline, 0xb62e68, 0xffb3d9);
    const std::array<Vec2, 4> shine{Vec2{-29, -15}, Vec2{-19, -24}, Vec2{-6, -12}, Vec2{0, 26}};
    pen.shape(shine, 0xec518b);
    pen.arc({-18, -13}, 9, PI, 2 * PI - 0.3, 16, 0xffe0ee, 4);
    pen.spark({32, -29}, 10, 0xffe6ff);
    pen.spark({-36, 24}, 7, 0xc39aff);
    pen.spark({31, 29}, 5, 0xc39aff);
}

void ice_crystal(const Pen& pen) {
    pen.arc({0, 22}, 28, 0.1, PI - 0.1, 32, 0x468cad, 3);
    const std::array<Vec2, 6> crystal{Vec2{0, -38}, Vec2{28, -12}, Vec2{22, 22},
                                      Vec2{0, 35},  Vec2{-22, 22}, Vec2{-28, -12}};
    pen.shape(crystal, 0x286995, 0x9ae8ff);
    // The lit left half reuses the crystal's corners, so a change to one array needs the same
    // change in the other. It is painted after the rim and has none of its own.
    const std::array<Vec2, 4> lit{Vec2{0, -38}, Vec2{0, 35}, Vec2{-22, 22}, Vec2{-28, -12}};
    pen.shape(lit, 0x429dcc);
    pen.snowflake({0, -1}, 23);
    pen.spark({36, 17}, 7, 0xc6faff);
}

void frost_globe(const Pen& pen) {
    pen.disc({0, 0}, 35, 0x225778);
    pen.ring({0, 0}, 35, 0x95edff, 2);
    pen.line({-30, -16}, {30, -16}, 0x448eaf, 1.5);
    pen.line({-30, 16}, {30, 16}, 0x448eaf, 1.5);
    std::vector<Vec2> meridian;
    // An ellipse 17 wide and 35 high from the centre, so it touches the globe's edge at both
    // poles. The polyline is closed by its last point, which repeats the first.
    for (int i = 0; i <= 48; ++i) {
        const double a = 2.0 * PI * i / 48.0;
        meridian.push_back({17.0 * std::sin(a), 35.0 * std::cos(a)});
    }
    pen.canvas.draw_polyline(meridian, hex(0x448eaf), 1.5);
    pen.snowflake({0, 0}, 27);
    pen.spark({35, -32}, 8, 0xe0fcff);
}

void bomb(const Pen& pen) {
    const std::array<Vec2, 4> fuse{Vec2{9, -24}, Vec2{15, -35}, Vec2{28, -36}, Vec2{34, -28}};
    pen.canvas.draw_polyline(fuse, hex(0xc59a58), 4);
    pen.spark({34, -28}, 13, 0xeb703b);
    pen.spark({34, -28}, 7, 0xfff1a0);
    // The cap hides the lower end of the fuse, and the body drawn next hides the cap's two lower
    // corners, so the parts look joined without matching edges.
    const std::array<Vec2, 4> cap{Vec2{-7, -20}, Vec2{-4, -31}, Vec2{12, -27}, Vec2{10, -16}};
    pen.shape(cap, 0xb18750, 0xefd19a);
    pen.disc({-3, 7}, 32, 0x0c1017);
    // Smaller than the dark disc and shifted up and left, it leaves a dark crescent at the lower
    // right, about 6.6 units at its widest before the ring goes over it.
    pen.disc({-5, 4}, 29, 0x344354);
    pen.ring({-3, 7}, 31, 0x8595a5, 2);
    pen.arc({-5, 5}, 22, 3.5, 4.8, 20, 0xcedbe1, 5);
    pen.arc({-3, 7}, 23, 0.1, 1.4, 16, 0x17232e, 6);
    pen.spark({-2, 12}, 10, 0xe99d4c);
}

void nuclear_bomb(const Pen& pen) {
    const std::array<Vec2, 4> left_fin{Vec2{-13, 13}, Vec2{-30, 32}, Vec2{-29, 42}, Vec2{-8, 33}};
    const std::array<Vec2, 4> right_fin{Vec2{13, 13}, Vec2{30, 32}, Vec2{29, 42}, Vec2{8, 33}};
    // The fins come before the body, which covers their inner corners.
    pen.shape(left_fin, 0xa76634, 0xe4b26a);
    pen.shape(right_fin, 0xa76634, 0xe4b26a);
    const std::array<Vec2, 9> body{Vec2{-19, 25}, Vec2{-20, -14}, Vec2{-14, -30}, Vec2{0, -41}, Vec2{14, -30},
                                   Vec2{20, -14}, Vec2{19, 25},   Vec2{10, 35},   Vec2{-10, 35}};
    pen.shape(body, 0xd4ac48, 0xffe9a0);
    const std::array<Vec2, 5> nose{Vec2{-19, -14}, Vec2{-14, -30}, Vec2{0, -41}, Vec2{14, -30}, Vec2{19, -14}};
    pen.shape(nose, 0x596453, 0xadba8a);
    pen.line({-13, -7}, {-13, 19}, 0xffe6a0, 3);
    const Vec2 hub{1, 8};
    pen.disc(hub, 15, 0xf8d873);
    for (int i = 0; i < 3; ++i) {
        const double a = -PI / 2.0 + i * 2.0 * PI / 3.0;
        std::array<Vec2, 26> blade;
        for (int j = 0; j <= 12; ++j) {
            // Each blade is one closed outline: 13 points along the outer arc from a - 0.48 to a +
            // 0.48, then 13 along the inner arc in the opposite direction. Running both arcs the
            // same way would make the outline cross itself. A blade spans 0.96 radians of the 2.09
            // between blade centres, so the gaps are slightly wider than the blades.
            const double outer = a - 0.48 + 0.08 * j, inner = a + 0.48 - 0.08 * j;
            blade[static_cast<std::size_t>(j)] = hub + Vec2{std::cos(outer), std::sin(outer)} * 13.0;
            blade[static_cast<std::size_t>(13 + j)] = hub + Vec2{std::cos(inner), std::sin(inner)} * 6.0;
        }
        pen.shape(blade, 0x252b27);
    }
    pen.disc(hub, 3, 0x252b27);
    pen.line({-15, 27}, {15, 27}, 0x6d6033, 3);
    pen.spark({33, -22}, 7, 0xdbf49b);
}

}  // namespace

ShopEmblem::ShopEmblem() : engine::Control("ShopEmblem") { set_mouse_filter(engine::MouseFilter::Ignore); }

void ShopEmblem::set_item_id(std::string id) {
    item_id_ = std::move(id);
    queue_redraw();
}

void ShopEmblem::draw(engine::Canvas& canvas) {
    // The shorter side decides, so the badge stays round. A 60 x 90 control gives k = 0.5 and
    // centre (30, 45), and the medallion's radius of 57 becomes 28.5. A control with no area draws
    // nothing.
    const double k = std::min(size().x, size().y) / DESIGN_SIDE;
    if (k <= 0.0) return;
    const engine::Transform2D kept = canvas.transform();
    // Multiplying onto the kept transform preserves the control's own place and scale on the
    // canvas.
    canvas.set_transform(kept * engine::Transform2D::make(size() * 0.5, 0.0, {k, k}));
    const Pen pen{canvas};
    pen.disc({0, 0}, 57, 0x17191d);
    // At width 2 this ring covers radii 55 to 57 and ends flush with the disc.
    pen.ring({0, 0}, 56, 0x8f7143, 2);
    pen.ring({0, 0}, 49, 0x3f3730, 1);
    // Ids are matched exactly; a new supply needs a branch here as well as its drawing function.
    if (item_id_ == "emergency_health")
        heart(pen);
    else if (item_id_ == "area_freeze")
        ice_crystal(pen);
    else if (item_id_ == "freeze")
        frost_globe(pen);
    else if (item_id_ == "dynamite")
        bomb(pen);
    else if (item_id_ == "nuclear_bomb")
        nuclear_bomb(pen);
    else
        pen.spark({0, 0}, 20, 0xe8be75);
    // Without this, whatever is drawn next on the canvas would be shifted and scaled too.
    canvas.set_transform(kept);
}

}  // namespace game
