/*
 * Turns a path of cubic segments into a table of positions and travelled distances, so that
 * callers can ask by distance instead of by curve parameter. The editing methods set dirty_, and
 * the baked readers first call bake(), which rebuilds the table only when that flag is set.
 * Lookups by distance then find a span with find_baked() and interpolate inside it. baked_ and
 * baked_dist_ run in parallel: entry i of one is a place, entry i of the other the distance to it.
 */
#include "engine/geom/curve_2d.h"

#include <algorithm>

namespace engine {

namespace {

Vec2 cubic(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, double t) {
    const double u = 1.0 - t;
    // The weights sum to 1: at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, and at t = 0 or 1 one end
    // point has the whole weight.
    return p0 * (u * u * u) + c0 * (3.0 * u * u * t) + c1 * (3.0 * u * t * t) + p1 * (t * t * t);
}

// Sub-steps per pixel of control polygon when measuring a segment. Chords of a
// pixel or less keep the measured length of a 100 px radius arc within 0.001 px.
constexpr double STEPS_PER_PX = 1.0;
constexpr std::size_t MIN_STEPS = 8;
constexpr std::size_t MAX_STEPS = 1 << 16;

}  // namespace

void Curve2D::add_point(Vec2 position, Vec2 in, Vec2 out, int index) {
    const Point p{position, in, out};
    // The sign is tested before the cast, which would turn -1 into a huge value. With 3 points,
    // index 2 inserts before the last and index 3 appends.
    if (index >= 0 && static_cast<std::size_t>(index) < points_.size())
        points_.insert(points_.begin() + index, p);
    else
        points_.push_back(p);
    dirty_ = true;
}

bool Curve2D::remove_point(std::size_t index) {
    if (index >= points_.size()) return false;
    points_.erase(points_.begin() + static_cast<std::ptrdiff_t>(index));
    dirty_ = true;
    return true;
}

void Curve2D::clear_points() {
    points_.clear();
    dirty_ = true;
}

Vec2 Curve2D::point_position(std::size_t index) const {
    return index < points_.size() ? points_[index].position : Vec2{};
}

void Curve2D::set_point_position(std::size_t index, Vec2 p) {
    if (index >= points_.size()) return;
    // The handles are relative to the position, so they move along with the point.
    points_[index].position = p;
    dirty_ = true;
}

void Curve2D::set_point_in(std::size_t index, Vec2 in) {
    if (index >= points_.size()) return;
    points_[index].in = in;
    dirty_ = true;
}

void Curve2D::set_point_out(std::size_t index, Vec2 out) {
    if (index >= points_.size()) return;
    points_[index].out = out;
    dirty_ = true;
}

void Curve2D::set_bake_interval_px(double px) {
    if (!(px >= 0.01)) px = 0.01;  // also catches NaN
    bake_interval_px_ = px;
    dirty_ = true;
}

// Evaluates the points directly, without the baked table. Equal steps of t are not equal
// distances.
Vec2 Curve2D::sample_segment(std::size_t index, double t) const {
    if (points_.empty()) return {};
    if (index + 1 >= points_.size()) return points_.back().position;
    const Point& a = points_[index];
    const Point& b = points_[index + 1];
    return cubic(a.position, a.position + a.out, b.position + b.in, b.position, clamp(t, 0.0, 1.0));
}

void Curve2D::bake() const {
    if (!dirty_) return;
    dirty_ = false;
    baked_.clear();
    baked_dist_.clear();
    if (points_.empty()) return;
    baked_.push_back(points_.front().position);
    baked_dist_.push_back(0.0);
    if (points_.size() == 1) return;

    // Walk a fine polyline along the curve and drop a baked point every interval of
    // travelled distance; the distances are the fine ones, so the length is too.
    double travelled = 0.0;
    double next_mark = bake_interval_px_;
    Vec2 prev = points_.front().position;
    for (std::size_t s = 0; s + 1 < points_.size(); ++s) {
        const Point& a = points_[s];
        const Point& b = points_[s + 1];
        const Vec2 c0 = a.position + a.out, c1 = b.position + b.in;
        // The curve is no longer than its control polygon, so the chords average a pixel or less
        // until MAX_STEPS caps them. A hull of 40.2 px gives 41 steps; one of 3 px is raised to 8.
        const double hull = a.position.distance_to(c0) + c0.distance_to(c1) + c1.distance_to(b.position);
        const double wanted = std::ceil(hull * STEPS_PER_PX);
        const std::size_t steps =
            std::isfinite(wanted) ? std::clamp(static_cast<std::size_t>(std::max(wanted, 0.0)), MIN_STEPS, MAX_STEPS)
                                  : MIN_STEPS;
        for (std::size_t i = 1; i <= steps; ++i) {
            const Vec2 p = cubic(a.position, c0, c1, b.position, static_cast<double>(i) / static_cast<double>(steps));
            const double chord = prev.distance_to(p);
            // One chord may cross several marks. With interval 5, travelled 4.4 and chord 0.9, the
            // mark at 5 lies at f = 0.6 / 0.9, about 0.67, and the next mark is 10. travelled and
            // prev carry over between segments, so the spacing runs on through the joints.
            while (chord > 0.0 && travelled + chord >= next_mark) {
                const double f = (next_mark - travelled) / chord;
                baked_.push_back(prev.lerp_to(p, f));
                baked_dist_.push_back(next_mark);
                next_mark += bake_interval_px_;
            }
            travelled += chord;
            prev = p;
        }
    }
    // The end point itself, unless a mark fell on it already.
    if (travelled - baked_dist_.back() > 1e-9) {
        baked_.push_back(points_.back().position);
        baked_dist_.push_back(travelled);
    } else {
        baked_.back() = points_.back().position;
    }
}

double Curve2D::baked_length() const {
    bake();
    return baked_dist_.empty() ? 0.0 : baked_dist_.back();
}

// The reference is to the cache itself, so its contents change at the first baked read after an
// edit.
const std::vector<Vec2>& Curve2D::baked_points() const {
    bake();
    return baked_;
}

// Needs at least two baked entries, or size() - 2 wraps around. The result stops at the last span,
// so i + 1 exists even at the full length. With interval 5, offset 12 guesses 2.4 and gives i = 2,
// as 10 <= 12 < 15.
std::size_t Curve2D::find_baked(double offset_px) const {
    // baked_dist_ is strictly increasing and its marks stand one interval apart (summed, so
    // each may stray from i * interval by rounding), so the interval gives the index within a
    // step or two; the walk settles it as a search for the first point past offset would.
    const std::size_t last = baked_dist_.size() - 2;
    const double guess = offset_px / bake_interval_px_;
    std::size_t i = guess >= static_cast<double>(last) ? last : guess > 0.0 ? static_cast<std::size_t>(guess) : 0;
    while (i > 0 && baked_dist_[i] > offset_px) --i;
    while (i < last && baked_dist_[i + 1] <= offset_px) ++i;
    return i;
}

Vec2 Curve2D::sample_baked(double offset_px) const {
    bake();
    if (baked_.empty()) return {};
    if (baked_.size() == 1 || !std::isfinite(offset_px)) return baked_.front();
    offset_px = clamp(offset_px, 0.0, baked_dist_.back());
    const std::size_t i = find_baked(offset_px);
    const double span = baked_dist_[i + 1] - baked_dist_[i];
    const double f = span > 0.0 ? (offset_px - baked_dist_[i]) / span : 0.0;
    return baked_[i].lerp_to(baked_[i + 1], clamp(f, 0.0, 1.0));
}

Vec2 Curve2D::sample_baked_tangent(double offset_px) const {
    bake();
    if (baked_.size() < 2) return {1.0, 0.0};
    if (!std::isfinite(offset_px)) offset_px = 0.0;
    offset_px = clamp(offset_px, 0.0, baked_dist_.back());
    const std::size_t i = find_baked(offset_px);
    // The direction is constant within a baked span and changes at the marks; an offset right on a
    // mark takes the span after it.
    const Vec2 d = (baked_[i + 1] - baked_[i]).normalized();
    return d == Vec2{} ? Vec2{1.0, 0.0} : d;
}

Curve2D::Pose Curve2D::sample_baked_pose(double offset_px) const {
    bake();
    // The degenerate cases are left to the single readers; otherwise one search serves both
    // results.
    if (baked_.size() < 2 || !std::isfinite(offset_px))
        return {sample_baked(offset_px), sample_baked_tangent(offset_px)};
    offset_px = clamp(offset_px, 0.0, baked_dist_.back());
    const std::size_t i = find_baked(offset_px);
    const double span = baked_dist_[i + 1] - baked_dist_[i];
    const double f = span > 0.0 ? (offset_px - baked_dist_[i]) / span : 0.0;
    const Vec2 d = (baked_[i + 1] - baked_[i]).normalized();
    return {baked_[i].lerp_to(baked_[i + 1], clamp(f, 0.0, 1.0)), d == Vec2{} ? Vec2{1.0, 0.0} : d};
}

double Curve2D::closest_offset(Vec2 p) const {
    bake();
    if (baked_.size() < 2) return 0.0;
    double best_d2 = baked_.front().distance_squared_to(p);
    double best_offset = 0.0;
    for (std::size_t i = 0; i + 1 < baked_.size(); ++i) {
        const Vec2 a = baked_[i];
        const Vec2 ab = baked_[i + 1] - a;
        const double len2 = ab.length_squared();
        const double t = len2 > 0.0 ? clamp((p - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
        const double d2 = (a + ab * t).distance_squared_to(p);
        // The strict comparison keeps the earliest offset when two places are equally near.
        if (d2 < best_d2) {
            best_d2 = d2;
            // Where the curve bends, a span's travelled distance exceeds its straight chord, so t
            // scales the distance and not the chord length.
            best_offset = baked_dist_[i] + (baked_dist_[i + 1] - baked_dist_[i]) * t;
        }
    }
    return best_offset;
}

}  // namespace engine
