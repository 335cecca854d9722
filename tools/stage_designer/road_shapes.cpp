#include "tools/stage_designer/road_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tools/stage_designer/road_rules.h"

namespace stage_designer {

namespace {

using stage_rules::FIELD_H;
using stage_rules::FIELD_W;

// Inner corners stay inside this box, clear of the interface bars.
constexpr double BOX_X0 = 150.0, BOX_X1 = 1770.0, BOX_Y0 = 200.0, BOX_Y1 = 930.0;

Vec2 in_box(Vec2 p) { return {engine::clamp(p.x, BOX_X0, BOX_X1), engine::clamp(p.y, BOX_Y0, BOX_Y1)}; }

struct Mirror {
    bool x = false;
    bool y = false;
    Vec2 operator()(Vec2 p) const { return {x ? FIELD_W - p.x : p.x, y ? FIELD_H - p.y : p.y}; }
};

RoadShape finish(std::vector<Vec2> pts, double radius, Mirror m) {
    RoadShape s;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        Vec2 p = pts[i];
        if (i != 0 && i + 1 != pts.size()) p = in_box(p);
        s.corners.push_back(m(p));
    }
    s.radii.assign(pts.size() >= 2 ? pts.size() - 2 : 0, radius);
    return s;
}

// Offsets of a meander's bends: alternating sides, each bend a little different.
std::vector<double> alternating(int bends, engine::Random& rng, double lo = 0.7) {
    std::vector<double> p;
    const double first = rng.chance(0.5) ? 1.0 : -1.0;
    for (int i = 0; i < bends; ++i) p.push_back((i % 2 == 0 ? first : -first) * rng.range_real(lo, 1.0));
    return p;
}

// A road from s to e that swings to either side of the straight line by amp × pattern;
// with a plateau each bend becomes a flat-topped step (two corners per bend).
std::vector<Vec2> meander(Vec2 s, Vec2 e, const std::vector<double>& pattern, double amp, double plateau = 0.0) {
    std::vector<Vec2> pts{s};
    const Vec2 dir = (e - s).normalized();
    const Vec2 nrm{-dir.y, dir.x};
    const int n = static_cast<int>(pattern.size());
    for (int i = 0; i < n; ++i) {
        const double t = (i + 1.0) / (n + 1.0);
        const Vec2 off = nrm * (amp * pattern[static_cast<std::size_t>(i)]);
        if (plateau > 0.0) {
            const double h = plateau / (n + 1.0);
            pts.push_back(s.lerp_to(e, t - h) + off);
            pts.push_back(s.lerp_to(e, t + h) + off);
        } else {
            pts.push_back(s.lerp_to(e, t) + off);
        }
    }
    pts.push_back(e);
    return pts;
}

Mirror random_mirror(engine::Random& rng) { return {rng.chance(0.5), rng.chance(0.5)}; }

// Ends of a road that enters on the west edge: it crosses to the east edge when it is long
// enough to wind on the way, else it turns down to the south edge.
std::pair<Vec2, Vec2> west_ends(double target, engine::Random& rng, double y_lo, double y_hi) {
    if (target > 2300.0 && rng.chance(0.6))
        return {{0.0, rng.range_real(y_lo, y_hi)}, {FIELD_W, rng.range_real(y_lo, y_hi)}};
    return {{0.0, rng.range_real(y_lo, 0.5 * (y_lo + y_hi))}, {rng.range_real(1300.0, 1750.0), FIELD_H}};
}

// Grimwood Frontier: a forest trail in long, soft S-bends from west to east.
ShapeFamily grimwood(double target, engine::Random& rng) {
    const auto [s, e] = west_ends(target, rng, 330.0, 760.0);
    const auto pattern = alternating(static_cast<int>(rng.range_int(3, 4)), rng);
    const Mirror m = random_mirror(rng);
    return {120.0, 420.0, [=](double a) { return finish(meander(s, e, pattern, a), 190.0, m); }};
}

// Blackfen: a causeway meandering through the marsh in many tight loops, top to bottom
// or from the west shore down.
ShapeFamily blackfen(engine::Random& rng) {
    const bool from_side = rng.chance(0.5);
    const Vec2 s = from_side ? Vec2{0.0, rng.range_real(250.0, 420.0)} : Vec2{rng.range_real(420.0, 800.0), 0.0};
    const Vec2 e =
        from_side ? Vec2{rng.range_real(1300.0, 1650.0), FIELD_H} : Vec2{rng.range_real(1100.0, 1500.0), FIELD_H};
    const auto pattern = alternating(static_cast<int>(rng.range_int(4, 5)), rng, 0.55);
    const Mirror m{rng.chance(0.5), false};
    return {150.0, 640.0, [=](double a) { return finish(meander(s, e, pattern, a), 105.0, m); }};
}

// Ironspine: a mountain pass of hairpin switchbacks, across or down the slope.
ShapeFamily ironspine(double target, engine::Random& rng) {
    const bool down = rng.chance(0.6);
    const double cross = down ? FIELD_H : FIELD_W;
    const int legs = std::max(2, static_cast<int>(std::ceil((target - cross) / (down ? 900.0 : 650.0))));
    const double centre = down ? rng.range_real(760.0, 1160.0) : rng.range_real(480.0, 600.0);
    const double span = down ? (BOX_Y1 - BOX_Y0 - 60.0) : (BOX_X1 - BOX_X0 - 60.0);
    const Mirror m = random_mirror(rng);
    auto make = [=](double a) {
        std::vector<Vec2> pts;
        const double lo = centre - a / 2.0, hi = centre + a / 2.0;
        // Leg j runs at this depth along the slope.
        auto depth = [&](int j) { return (down ? BOX_Y0 : BOX_X0) + 30.0 + span * (j + 0.5) / legs; };
        auto at = [&](double across, double along) { return down ? Vec2{across, along} : Vec2{along, across}; };
        pts.push_back(at(lo, 0.0));
        for (int j = 0; j < legs; ++j) {
            const bool rightward = j % 2 == 0;
            pts.push_back(at(rightward ? lo : hi, depth(j)));
            pts.push_back(at(rightward ? hi : lo, depth(j)));
        }
        pts.push_back(at(legs % 2 == 1 ? hi : lo, cross));
        return finish(pts, 72.0, m);
    };
    const double max_a = down ? (BOX_X1 - BOX_X0) : (BOX_Y1 - BOX_Y0);
    return {300.0, max_a, make};
}

// Ashen Marches: a burnt road in a few long straight legs with hard turns.
ShapeFamily ashen(double target, engine::Random& rng) {
    const auto [s, e] = west_ends(target, rng, 260.0, 860.0);
    const auto pattern = alternating(static_cast<int>(rng.range_int(2, 3)), rng, 0.85);
    const Mirror m{rng.chance(0.5), false};
    return {150.0, 700.0, [=](double a) { return finish(meander(s, e, pattern, a), 42.0, m); }};
}

// Blightlands: the road loops once around a poisoned pool before it leaves the field.
ShapeFamily blight(engine::Random& rng) {
    const Vec2 c{rng.range_real(820.0, 1100.0), rng.range_real(500.0, 600.0)};
    const Mirror m = random_mirror(rng);
    auto make = [=](double a) {
        const std::vector<Vec2> pts{
            {0.0, c.y},         {c.x - a, c.y},           {c.x - a, c.y - a},       {c.x + a, c.y - a},
            {c.x + a, c.y + a}, {c.x - 0.3 * a, c.y + a}, {c.x - 0.3 * a, FIELD_H},
        };
        RoadShape s = finish(pts, 0.0, m);
        for (std::size_t i = 0; i < s.radii.size(); ++i) s.radii[i] = i == 0 ? 0.6 * a : 0.8 * a;
        return s;
    };
    return {90.0, 330.0, make};
}

// Dead Kingdom: streets of the necropolis, turning at right angles around tomb blocks,
// north to south.
ShapeFamily dead_kingdom(double target, engine::Random& rng) {
    const Vec2 s{rng.range_real(500.0, 900.0), 0.0}, e{rng.range_real(1000.0, 1400.0), FIELD_H};
    const int bends = std::clamp(static_cast<int>(std::round((target - FIELD_H) / 520.0)), 2, 4);
    std::vector<double> pattern = alternating(bends, rng, 0.8);
    const Mirror m{rng.chance(0.5), false};
    return {150.0, 640.0, [=](double a) { return finish(meander(s, e, pattern, a, 0.55), 48.0, m); }};
}

// Blood Coast: a cliff road bending around a bay of the dark sea.
ShapeFamily blood_coast(engine::Random& rng) {
    const double x0 = rng.range_real(1560.0, 1720.0);
    const Mirror m{rng.chance(0.5), rng.chance(0.5)};
    std::vector<double> wobble;
    for (int i = 0; i < 9; ++i) wobble.push_back(rng.range_real(-0.07, 0.07));
    auto make = [=](double a) {
        std::vector<Vec2> pts{{x0, 0.0}};
        for (int i = 0; i < 9; ++i) {
            const double phi = -engine::PI / 2.0 + engine::PI * (i + 0.5) / 9.0;
            const double r = 1.0 + wobble[static_cast<std::size_t>(i)];
            pts.push_back({x0 - a * r * std::cos(phi), 560.0 + 380.0 * r * std::sin(phi)});
        }
        pts.push_back({x0, FIELD_H});
        return finish(pts, 150.0, m);
    };
    return {200.0, 1400.0, make};
}

// Hellscar: a tight zigzag down the burning slope, from the top edge to the bottom.
ShapeFamily hellscar(engine::Random& rng) {
    const Vec2 s{rng.range_real(300.0, 700.0), 0.0}, e{rng.range_real(1200.0, 1600.0), FIELD_H};
    const auto pattern = alternating(static_cast<int>(rng.range_int(4, 5)), rng, 0.75);
    const Mirror m{rng.chance(0.5), false};
    return {120.0, 620.0, [=](double a) { return finish(meander(s, e, pattern, a), 38.0, m); }};
}

// The Abyss: the road plunges into the deep in one great swoop and climbs back out.
ShapeFamily abyss(engine::Random& rng) {
    const double x1 = rng.range_real(250.0, 520.0), x4 = rng.range_real(1400.0, 1680.0);
    const double dip = rng.range_real(0.1, 0.25), xm = rng.range_real(0.4, 0.6);
    // Always down from the top: the deep lies below.
    const Mirror m{rng.chance(0.5), false};
    auto make = [=](double a) {
        const std::vector<Vec2> pts{
            {x1, 0.0}, {x1, a * (1.0 - dip)}, {engine::lerp(x1, x4, xm), a}, {x4, a * (1.0 - dip)}, {x4, 0.0}};
        return finish(pts, 210.0, m);
    };
    return {350.0, 1000.0, make};
}

// End of the World: the last road arches over the void at the field's heart.
ShapeFamily world_end(engine::Random& rng) {
    const double cx = rng.range_real(860.0, 1060.0), cy = rng.range_real(660.0, 740.0);
    const double ry = 0.8 * (cy - BOX_Y0);
    const bool from_side = rng.chance(0.4);
    const Mirror m{rng.chance(0.5), false};
    auto make = [=](double a) {
        std::vector<Vec2> pts;
        pts.push_back(from_side ? Vec2{0.0, cy + 150.0} : Vec2{cx - a, FIELD_H});
        if (from_side) pts.push_back({cx - a, cy + 150.0});
        for (int i = 0; i <= 8; ++i) {
            const double phi = engine::PI + engine::PI * i / 8.0;
            pts.push_back({cx + a * std::cos(phi), cy + ry * std::sin(phi)});
        }
        pts.push_back({cx + a, FIELD_H});
        return finish(pts, 120.0, m);
    };
    return {200.0, 800.0, make};
}

}  // namespace

ShapeFamily stage_shape(int stage, double target_length, engine::Random& rng) {
    switch ((stage - 1) / 5 + 1) {
        case 1:
            return grimwood(target_length, rng);
        case 2:
            return blackfen(rng);
        case 3:
            return ironspine(target_length, rng);
        case 4:
            return ashen(target_length, rng);
        case 5:
            return blight(rng);
        case 6:
            return dead_kingdom(target_length, rng);
        case 7:
            return blood_coast(rng);
        case 8:
            return hellscar(rng);
        case 9:
            return abyss(rng);
        default:
            return world_end(rng);
    }
}

std::vector<RoadShape> rift_arms() {
    std::vector<RoadShape> arms;
    for (int side = 0; side < 2; ++side) {
        RoadShape arm;
        const double start = engine::deg_to_rad(194.0) + side * engine::PI;
        constexpr int STEPS = 48;
        for (int i = 0; i <= STEPS; ++i) {
            const double u = static_cast<double>(i) / STEPS;
            const double r = engine::lerp(990.0, 120.0, std::pow(u, 0.9));
            const double th = start + u * 1.05 * 2.0 * engine::PI;
            arm.corners.push_back({RIFT_EYE.x + r * std::cos(th), RIFT_EYE.y + 0.47 * r * std::sin(th)});
        }
        // The outer end sits on the field's edge.
        arm.corners.front().x = side == 0 ? 0.0 : stage_rules::FIELD_W;
        arm.radii.assign(arm.corners.size() - 2, 40.0);
        arms.push_back(std::move(arm));
    }
    return arms;
}

}  // namespace stage_designer
