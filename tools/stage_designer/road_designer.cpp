/*
 * Turns corner shapes into polylines, bends them to a wanted length and finds places for plots
 * beside them. fit_length traces a family at trial amplitudes, bisects on the measured length and
 * passes the result through road_is_clean. place_plots takes finished roads, gathers every spot
 * that keeps the distances of road_rules.h, then picks greedily, one slot after another. Road
 * points are rounded before they are measured, so the length that is checked is the length that
 * gets written. The caller's random generator is the only state carried between calls, so equal
 * seeds and roads give equal plots.
 */
#include "tools/stage_designer/road_designer.h"

#include <algorithm>
#include <cmath>

#include "tools/stage_designer/road_rules.h"

namespace stage_designer {

namespace {

using namespace stage_rules;

// A rounded corner becomes 17 points; on a right angle each chord turns 5.625 degrees. Changing
// this alters the measured length of every rounded road, and so the amplitude fit_length settles
// on.
constexpr int ARC_CHORDS = 16;

// Divides last, so the stored number is the shortest decimal of three places.
double stored(double v) { return std::round(v * 1000.0) / 1000.0; }

// Points every step px along the road, with the arc length at each.
struct Sample {
    Vec2 at;
    Vec2 normal;
    double s = 0.0;
};

// Each segment is cut into equal parts no longer than step: 20 px at step 8 gives three parts of
// 6.67 px. Only the start of each part is stored, so joints are not doubled, and the road's last
// point is added at the end.
std::vector<Sample> resample(const std::vector<Vec2>& road, double step) {
    std::vector<Sample> out;
    double s = 0.0;
    for (std::size_t i = 1; i < road.size(); ++i) {
        const Vec2 a = road[i - 1], b = road[i];
        const double len = a.distance_to(b);
        // A zero-length segment has no direction, and the division below would fail on it.
        if (len <= 0.0) continue;
        const Vec2 d = (b - a) / len;
        const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
        for (int k = 0; k < n; ++k)
            out.push_back({a.lerp_to(b, static_cast<double>(k) / n), {-d.y, d.x}, s + len * k / n});
        s += len;
    }
    if (road.size() >= 2 && !out.empty()) out.push_back({road.back(), out.back().normal, s});
    return out;
}

}  // namespace

std::vector<Vec2> trace(const RoadShape& shape) {
    std::vector<Vec2> c;
    // Corners clamped into the same spot would leave a side with no direction to normalise.
    for (const Vec2& p : shape.corners)
        if (c.empty() || c.back().distance_to(p) > 1e-6) c.push_back(p);
    std::vector<Vec2> out;
    if (c.empty()) return out;
    out.push_back(c.front());
    for (std::size_t i = 1; i + 1 < c.size(); ++i) {
        const Vec2 a = c[i - 1], p = c[i], b = c[i + 1];
        const Vec2 d1 = (p - a).normalized(), d2 = (b - p).normalized();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
        const double turn = std::acos(engine::clamp(d1.dot(d2), -1.0, 1.0));
        const double want_r = i - 1 < shape.radii.size() ? shape.radii[i - 1] : 0.0;
        if (turn < 1e-6 || want_r <= 0.0) {
            out.push_back(p);
            continue;
        }
        // A segment shared by two rounded corners gives each half of itself.
        const double room_in = p.distance_to(a) * (i == 1 ? 0.95 : 0.5);
        const double room_out = p.distance_to(b) * (i + 2 == c.size() ? 0.95 : 0.5);
        const double tan_half = std::tan(turn / 2.0);
        // t is how far before and after the corner the arc begins and ends. A right angle with
        // radius 105 wants t = 105; if the side to the next rounded corner is 160 px, only 80 is
        // free, so t and the radius both shrink to 80.
        const double t = std::min({want_r * tan_half, room_in, room_out});
        const double r = t / tan_half;
        // The sign puts the centre on the inside of the bend and also sets the direction in which
        // the arc is swept.
        const double side = d1.cross(d2) > 0.0 ? 1.0 : -1.0;
        const Vec2 t1 = p - d1 * t;
        const Vec2 centre = t1 + Vec2{-d1.y, d1.x} * (side * r);
        const double a0 = (t1 - centre).angle();
        for (int k = 0; k <= ARC_CHORDS; ++k)
            out.push_back(centre + Vec2::from_angle(a0 + side * turn * k / ARC_CHORDS) * r);
    }
    out.push_back(c.back());
    for (Vec2& p : out) p = {stored(p.x), stored(p.y)};
    // Rounding may fold two arc points together; a zero-length chord helps no one.
    out.erase(std::unique(out.begin(), out.end(), [](Vec2 x, Vec2 y) { return x.distance_to(y) < 1e-9; }), out.end());
    return out;
}

// Stops at the first broken rule and names it in why, which may be null and is left untouched when
// the road passes. The size test must come first, as front() and back() need points.
bool road_is_clean(const std::vector<Vec2>& road, std::string* why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    if (road.size() < 2) return fail("fewer than two points");
    if (!on_field_edge(road.front()) || !on_field_edge(road.back())) return fail("an end off the field's edge");
    // Ends 1920 px apart need a road of at least 2208 px.
    if (polyline_length(road) < MIN_WINDING * road.front().distance_to(road.back())) return fail("hardly winds");
    // Serves both checks below. Samples over 320 px apart along the road must lie at least 116 px
    // apart on the field, which leaves 40 px between the painted bands; nearer ones are skipped,
    // since neighbours on one bend are always close.
    const auto samples = resample(road, 8.0);
    for (const auto& p : samples)
        if (p.at.x < -EDGE_EPSILON || p.at.x > FIELD_W + EDGE_EPSILON || p.at.y < -EDGE_EPSILON ||
            p.at.y > FIELD_H + EDGE_EPSILON)
            return fail("leaves the field");
    // Two stretches of road far apart along the way must not run side by side.
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t j = i + 1; j < samples.size(); ++j)
            if (samples[j].s - samples[i].s > 320.0 &&
                samples[i].at.distance_to(samples[j].at) < 2.0 * ROAD_HALF_WIDTH + 40.0)
                return fail("runs into itself");
    return true;
}

// Bisection relies on the road growing longer with the amplitude, and gives up at once if the
// target lies outside the lengths at the two ends.
std::optional<std::vector<Vec2>> fit_length(const ShapeFamily& family, double target_px) {
    double lo = family.amp_lo, hi = family.amp_hi;
    auto len_at = [&](double a) { return polyline_length(trace(family.make(a))); };
    double l_lo = len_at(lo), l_hi = len_at(hi);
    if (!(l_lo <= target_px && target_px <= l_hi)) return std::nullopt;
    // Rounded points make the length move in tiny jumps, so an exact hit may not exist: the search
    // stops within 0.002 px, and the test after it accepts up to 0.01.
    for (int it = 0; it < 200 && hi - lo > 1e-12; ++it) {
        const double mid = (lo + hi) / 2.0;
        const double l = len_at(mid);
        if (std::abs(l - target_px) < 0.002) {
            lo = hi = mid;
            break;
        }
        (l < target_px ? lo : hi) = mid;
    }
    auto road = trace(family.make((lo + hi) / 2.0));
    if (std::abs(polyline_length(road) - target_px) > 0.01) return std::nullopt;
    if (!road_is_clean(road)) return std::nullopt;
    return road;
}

// Needs at least one road when count is above zero. Plots once chosen are never moved, so a
// crowded layout can fail here and succeed with another seed.
std::optional<std::vector<Vec2>> place_plots(const std::vector<std::vector<Vec2>>& roads, int count,
                                             engine::Random& rng, Vec2 keep_out, double keep_out_radius) {
    struct Candidate {
        Vec2 at;
        std::size_t road = 0;
        double s = 0.0;
        int side = 0;
        double score = 0.0;
    };
    // Comes to 97 px from plot centre to road centreline; SPACING comes to 120 px between plot
    // centres.
    constexpr double CLEARANCE = ROAD_HALF_WIDTH + PLOT_RADIUS + 14.0;
    constexpr double SPACING = 2.0 * PLOT_RADIUS + 30.0;
    constexpr double SCORE_REACH = 210.0;

    auto nearest_road = [&](Vec2 p) {
        double d = 1e18;
        for (const auto& r : roads) d = std::min(d, distance_to_polyline(p, r));
        return d;
    };
    std::vector<std::vector<Candidate>> per_road(roads.size());
    std::vector<double> lengths;
    for (std::size_t ri = 0; ri < roads.size(); ++ri) {
        lengths.push_back(polyline_length(roads[ri]));
        for (const auto& smp : resample(roads[ri], 16.0)) {
            for (int side : {-1, 1}) {
                for (double off : {100.0, 114.0, 128.0}) {
                    const Vec2 c = smp.at + smp.normal * (side * off);
                    if (c.x < PLOT_MARGIN_X || c.x > FIELD_W - PLOT_MARGIN_X || c.y < PLOT_MARGIN_TOP ||
                        c.y > FIELD_H - PLOT_MARGIN_BOTTOM)
                        continue;
                    if (keep_out_radius > 0.0 && c.distance_to(keep_out) < keep_out_radius) continue;
                    // Measured again over all roads, because on a bend or near another arm the
                    // closest road may be nearer than off. Accepted distances run from 97 to 140
                    // px.
                    const double d = nearest_road(c);
                    if (d < CLEARANCE || d > PLOT_MAX_ROAD_DISTANCE - 10.0) continue;
                    // Summed over all roads, so a spot that overlooks a bend or two arms scores
                    // higher.
                    double cover = 0.0;
                    for (const auto& r : roads) cover += road_within(c, SCORE_REACH, r, 8.0);
                    per_road[ri].push_back({c, ri, smp.s, side, cover});
                }
            }
        }
    }

    std::vector<Vec2> plots;
    auto free_at = [&](Vec2 c) {
        for (const Vec2& p : plots)
            if (p.distance_to(c) < SPACING) return false;
        return true;
    };
    // Slots spread evenly along each road, the plots shared out between the roads.
    int last_side = 0;
    for (int k = 0; k < count; ++k) {
        const std::size_t ri = static_cast<std::size_t>(k) % roads.size();
        // Rounds up per road: 7 plots on 2 roads give 4 to the first and 3 to the second.
        const int on_road =
            (count - static_cast<int>(ri) + static_cast<int>(roads.size()) - 1) / static_cast<int>(roads.size());
        const int slot = k / static_cast<int>(roads.size());
        const double len = lengths[ri];
        // With 4 plots on a road the targets lie at 0.18, 0.40, 0.62 and 0.84 of its length, clear
        // of both ends.
        const double want_s = len * (0.07 + 0.88 * (slot + 0.5) / on_road);
        const Candidate* best = nullptr;
        double best_value = -1e18;
        // The search widens only when the narrower window holds no free spot, which keeps plots
        // near their slots.
        for (double window : {0.5, 1.0, 3.0, 100.0}) {
            for (const auto& c : per_road[ri]) {
                if (std::abs(c.s - want_s) > window * len / on_road || !free_at(c.at)) continue;
                // Lying 100 px off the target costs 25, as much as changing sides earns. A random
                // number is drawn only for spots that pass the test above, so altering the window
                // or the spacing shifts all later draws.
                const double value = c.score - 0.25 * std::abs(c.s - want_s) + (c.side != last_side ? 25.0 : 0.0) +
                                     rng.range_real(0.0, 30.0);
                if (value > best_value) {
                    best_value = value;
                    best = &c;
                }
            }
            if (best) break;
        }
        if (!best) return std::nullopt;
        last_side = best->side;
        plots.push_back({stored(best->at.x), stored(best->at.y)});
    }
    return plots;
}

}  // namespace stage_designer
