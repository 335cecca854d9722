/*
 * Draws the battlefield's road, slabs, plinths and plot marker straight onto a canvas, and hands a
 * tide's look values to a material. The arms are curves under a driver node, so points are first
 * baked in the arm's own frame and then moved by its local transform into the driver's. The lanes
 * hold weak references and read the curves again at each draw, while the stonework works out its
 * slabs once in setup and keeps no arm. Code that changes the canvas's transform or material puts
 * the old one back before it returns.
 */
#include "game/maelstrom/rift_art.h"

#include <cmath>
#include <numbers>

#include "engine/geom/curve_2d.h"
#include "engine/geom/path_2d.h"
#include "engine/render/canvas.h"
#include "game/data/rift_tide.h"
#include "game/services/find_service.h"
#include "game/services/mobile_display.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

constexpr double TAU = 2.0 * std::numbers::pi;

Color hex(std::uint32_t v) { return Color::hex(v); }

// A vector too short to have a direction gives (1, 0), so coinciding samples cannot cause a
// division by zero.
Vec2 unit(Vec2 v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-9 ? Vec2{v.x / len, v.y / len} : Vec2{1, 0};
}

void line(engine::Canvas& canvas, Vec2 a, Vec2 b, std::uint32_t color, double width) {
    canvas.draw_line(a, b, hex(color), width, true);
}

// A closed polygon outline, smoothed.
void outline(engine::Canvas& canvas, const std::vector<Vec2>& points, std::uint32_t color, double width) {
    canvas.draw_polyline(points, hex(color), width, true, true);
}

// An arm's baked points in the frame of its parent (the driver).
std::vector<Vec2> arm_points(const engine::Path2D& arm) {
    std::vector<Vec2> out;
    const engine::Curve2D* curve = arm.curve();
    if (!curve) return out;
    const engine::Transform2D to_driver = arm.local_transform();
    for (const Vec2& p : curve->baked_points()) out.push_back(to_driver.xform(p));
    return out;
}

}  // namespace

namespace rift_art {

std::vector<Slab> slabs_along(const engine::Curve2D& curve) {
    std::vector<Slab> out;
    // A curve of 200 px ends at 145, so slabs stand at 12, 37, 62, 87, 112 and 137; one shorter
    // than 67 px gets none. The 1e-9 in the loop keeps a slab that falls exactly on the end
    // despite rounding.
    const double end = curve.baked_length() - SLAB_END_MARGIN;
    int number = 0;
    for (double d = SLAB_FIRST; d <= end + 1e-9; d += SLAB_STEP, ++number) {
        const Vec2 c = curve.sample_baked(d);
        // The tangent comes from a second sample 2 px further on, which the end margin keeps
        // inside the curve.
        const Vec2 t = unit(curve.sample_baked(d + 2.0) - c);
        out.push_back({number, c, t, {t.y, -t.x}});
    }
    return out;
}

void draw_slabs(engine::Canvas& canvas, const std::vector<Slab>& slabs) {
    for (const Slab& s : slabs) {
        const Vec2 c = s.c, t = s.t, n = s.n;
        line(canvas, c - n * 18, c + n * 18, 0x172532, 2.0);
        line(canvas, c - n * 17 + t * 2, c + n * 17 + t * 2, 0x82929b, 1.0);
        // The short joint along the road changes sides from slab to slab, so the seams are
        // staggered like laid stone.
        const double side = s.number % 2 == 0 ? -6.0 : 6.0;
        line(canvas, c + n * side, c + n * side + t * 23, 0x263543, 1.2);
        for (const double edge : {-24.0, 24.0}) {
            const Vec2 e = c + n * edge;
            // The edge tick runs along the canvas's y axis and not along the tangent, so it hangs
            // the same way on every bend.
            line(canvas, e, e + Vec2{0, 8}, 0xc29a5d, 2.0);
            if (s.number % 4 == 0) {
                canvas.draw_circle(e, 3.0, hex(0x132335));
                canvas.draw_circle(e, 1.5, hex(0xa0f1ef));
            }
        }
        if (s.number % 5 == 0) {
            const std::vector<Vec2> gem{c - t * 6, c + n * 3, c + t * 6, c - n * 3};
            canvas.draw_colored_polygon(gem, hex(0x92cbd0));
        }
    }
}

std::vector<Vec2> foundation_ring(Vec2 centre, Vec2 radii) {
    std::vector<Vec2> out;
    // Point 0 lies to the right and each step turns 22.5 degrees towards positive y, so points 0
    // to 8 run along the lower half of the ellipse.
    for (int i = 0; i < 16; ++i) {
        const double a = TAU * i / 16.0;
        out.push_back(centre + Vec2{std::cos(a) * radii.x, std::sin(a) * radii.y});
    }
    return out;
}

// Painted from back to front: the side faces, the band around them, the top that covers their
// inner edges, then the ornaments.
void draw_foundation(engine::Canvas& canvas, Vec2 at) {
    const std::vector<Vec2> top = foundation_ring(at, {49, 34});
    const std::vector<Vec2> lower = foundation_ring(at + Vec2{0, 17}, {43, 28});
    // Only the lower half of the ring has faces, since the top hides the rest. The last face uses
    // points 7 and 8, so 16 points are enough without wrapping.
    for (int i = 0; i < 8; ++i) {
        const std::vector<Vec2> face{top[i], top[i + 1], lower[i + 1], lower[i]};
        canvas.draw_colored_polygon(face, hex(i % 2 == 0 ? 0x2b3449 : 0x424658));
        line(canvas, top[i], lower[i], 0xac8653, 1.4);
    }
    outline(canvas, foundation_ring(at + Vec2{0, 12}, {46, 31}), 0xb69261, 2.0);
    canvas.draw_colored_polygon(top, hex(0x647081));
    outline(canvas, top, 0xe0bd7e, 2.5);

    const engine::Transform2D keep = canvas.transform();
    // From here the origin is the centre of the top and y is squashed to 0.69, close to 34 / 49,
    // so plain circles lie flat on the plinth.
    canvas.set_transform(keep * engine::Transform2D::make(at, 0.0, {1.0, 0.69}));
    canvas.draw_circle({}, 39, hex(0x222e43));
    canvas.draw_arc({}, 40, 0, TAU, 80, hex(0x8fb7ba), 1.5, true);
    canvas.draw_arc({}, 30, 0, TAU, 64, hex(0xb58f59), 1.0, true);
    for (int k = 0; k < 12; ++k) {
        const double a = TAU * k / 12.0;
        const Vec2 r{std::cos(a), std::sin(a)};
        const Vec2 q{r.y, -r.x};
        // The tip is at radius 37 and both strokes start at radius 33, 2 px to either side, which
        // makes a small chevron pointing outwards.
        const Vec2 tip = r * 35 + r * 2;
        line(canvas, r * 35 - q * 2 - r * 2, tip, 0xb7e2de, 1.0);
        line(canvas, tip, r * 35 + q * 2 - r * 2, 0xb7e2de, 1.0);
    }
    for (int k = 0; k < 4; ++k) {
        const double a = TAU * k / 4.0;
        // Rounding removes the tiny remainders of cos and sin at quarter turns, so the four
        // diamonds sit exactly on the axes.
        const Vec2 r{std::round(std::cos(a)), std::round(std::sin(a))};
        const Vec2 q{r.y, -r.x};
        const Vec2 c = r * 44;
        const std::vector<Vec2> diamond{c - r * 4, c + q * 3, c + r * 4, c - q * 3};
        canvas.draw_colored_polygon(diamond, hex(0x95edee));
    }
    canvas.set_transform(keep);
}

void apply_look(engine::Material& material, int tide_number) {
    for (const rift_tide::LookParam& p : rift_tide::look_params(tide_number)) {
        // A parameter without a value is unset rather than skipped, otherwise the colours of an
        // earlier tide would stay on the material.
        if (!p.value) {
            material.unset(p.name);
        } else if (const auto* color = std::get_if<engine::Color>(&*p.value)) {
            material.set(p.name, *color);
        } else {
            material.set(p.name, std::get<double>(*p.value));
        }
    }
}

// Looks at direct children only. The pointers are borrowed from the driver and do not keep the
// arms alive.
std::vector<engine::Path2D*> arms_of(engine::Node& driver) {
    std::vector<engine::Path2D*> arms;
    for (const auto& child : driver.children())
        if (auto* path = dynamic_cast<engine::Path2D*>(child.get())) arms.push_back(path);
    return arms;
}

}  // namespace rift_art

// ---- the lanes -----------------------------------------------------------------------------

RiftLanes::RiftLanes() {
    set_name("Lanes");
    set_z_index(-1);
}

// Replaces any earlier arms and drops null ones; the references do not own the arms, so draw has
// to check each again.
void RiftLanes::setup(std::vector<engine::Path2D*> arms, engine::MaterialPtr stone) {
    arms_.clear();
    for (engine::Path2D* arm : arms)
        if (arm) arms_.emplace_back(*arm);
    stone_ = std::move(stone);
    queue_redraw();
}

void RiftLanes::draw(engine::Canvas& canvas) {
    const engine::MaterialPtr keep = canvas.material();
    for (const auto& ref : arms_) {
        const engine::Path2D* arm = ref.get();
        if (!arm || !arm->curve()) continue;
        const std::vector<Vec2> points = arm_points(*arm);
        if (points.size() < 2) continue;
        // Later passes are narrower and leave rims of the earlier ones: 47 px over 52 px shows 2.5
        // px on each side. An arm gets all its passes before the next begins, so a later arm
        // covers an earlier one where they meet.
        for (const Pass& pass : PASSES) {
            std::vector<Vec2> shifted = points;
            for (Vec2& p : shifted) p.y += pass.down;
            if (pass.stone && stone_) canvas.set_material(stone_);
            const Color color = hex(pass.color);
            canvas.draw_polyline(shifted, std::span<const Color>(&color, 1), pass.width, true, false,
                                 engine::LineJoint::Round, engine::LineCap::Round);
            // The stone goes off again at once, so the next arm's plain passes are not drawn
            // through it.
            if (pass.stone && stone_) canvas.set_material(keep);
        }
    }
}

// ---- the stonework -------------------------------------------------------------------------

RiftStonework::RiftStonework() {
    set_name("Stonework");
    set_z_index(-1);
}

void RiftStonework::setup(std::vector<engine::Path2D*> arms, std::vector<Vec2> placements, engine::MaterialPtr stone) {
    stone_ = std::move(stone);
    slabs_.clear();
    // Fewer than two arms, a null arm or one without a curve leaves the slabs empty; the plinths
    // are still drawn.
    bool all_curved = arms.size() >= 2;
    for (engine::Path2D* arm : arms) all_curved = all_curved && arm && arm->curve();
    if (all_curved) {
        for (engine::Path2D* arm : arms) {
            std::vector<rift_art::Slab> along = rift_art::slabs_along(*arm->curve());
            const engine::Transform2D to_driver = arm->local_transform();
            for (rift_art::Slab& s : along) {
                s.c = to_driver.xform(s.c);
                // Only the basis applies to a direction, not the offset. A scaled arm changes its
                // length, so it is made unit again and the normal is rebuilt from it to stay at a
                // right angle.
                s.t = unit(to_driver.basis_xform(s.t));
                s.n = {s.t.y, -s.t.x};
            }
            slabs_.push_back(std::move(along));
        }
    }
    placements_ = std::move(placements);
    queue_redraw();
}

void RiftStonework::draw(engine::Canvas& canvas) {
    const engine::MaterialPtr keep = canvas.material();
    if (stone_) canvas.set_material(stone_);
    for (const auto& arm : slabs_) rift_art::draw_slabs(canvas, arm);
    for (const Vec2& at : placements_) rift_art::draw_foundation(canvas, at);
    canvas.set_material(keep);
}

// ---- the plot ------------------------------------------------------------------------------

RiftPlot::RiftPlot(std::string name) : TowerPlot(std::move(name)) {}

void RiftPlot::on_ready() {
    TowerPlot::on_ready();
    set_meta("sfx", "crystal");
    const MobileDisplay* display = find_service<MobileDisplay>(*this);
    // The tight radius is set only if neither the plot's flag nor the display service reports
    // touch; a missing service counts as no touch.
    if (!touch_device && !(display && display->touch_device())) set_hit_radius(RIFT_HIT_RADIUS);
}

void RiftPlot::process(double dt_sec) {
    TowerPlot::process(dt_sec);
    const StageScreen* driver = nullptr;
    // The nearest StageScreen above is looked up on each call, so nothing goes stale if the plot
    // is moved; without one the plot counts as unselected.
    for (engine::Node* up = parent(); up && !driver; up = up->parent()) driver = dynamic_cast<StageScreen*>(up);
    const bool now = driver && driver->selected_plot_node() == this;
    if (now == selected_) return;
    selected_ = now;
    queue_redraw();
}

void RiftPlot::draw(engine::Canvas& canvas) {
    const bool active = hovered || selected_;
    const Color ink = hex(active ? 0xfff0be : 0xe4bb72);
    const Vec2 sc = scale();
    // Undoes the node's own scale, so the marker keeps its size: at scale 0.5 the factor is 2 and
    // the ring is still 39 px wide in radius. A scale near zero falls back to 1.
    const double sx = std::abs(sc.x) > 1e-9 ? 1.0 / sc.x : 1.0;
    const double sy = std::abs(sc.y) > 1e-9 ? 1.0 / sc.y : 1.0;
    const engine::Transform2D keep = canvas.transform();
    canvas.set_transform(keep * engine::Transform2D::make({}, 0.0, {sx, sy * SQUASH}));
    if (active) canvas.draw_circle({}, ACTIVE_RADIUS, Color{0.94, 0.69, 0.27, 0.16});
    canvas.draw_arc({}, RING_RADIUS, 0.0, TAU, 64, ink, active ? 2.5 : 1.5, true);
    // The cross drops the squash that flattens the ring to about 27.7 px, so both its bars are
    // equally long.
    canvas.set_transform(keep * engine::Transform2D::make({}, 0.0, {sx, sy}));
    const double h = CROSS / 2;
    // The dark 7 px bars go first and leave a 2 px edge around the 3 px bars in ink.
    for (const auto& [width, color] : {std::pair{7.0, hex(0x080c16)}, std::pair{3.0, ink}}) {
        canvas.draw_line({-h, 0}, {h, 0}, color, width, true);
        canvas.draw_line({0, -h}, {0, h}, color, width, true);
    }
    canvas.set_transform(keep);
}

}  // namespace game
