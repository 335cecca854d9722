/*
 * Stamps an animated double slash over a map button. All random shapes are made once in the
 * constructor from a seed tied to the stage number; after that process() moves only timers and
 * levels, and draw() reads them. The stamp waits out its delay, cuts the first slash, pauses, cuts
 * the second, and calls impact() as each cut ends. reveal_ carries the progress of both cuts, one
 * half each, while punch_ carries the flash that fades after an impact.
 */
#include "game/camp/stage_clear_mark.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "engine/ui/control.h"
#include "game/camp/camp_look.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

constexpr double PI = std::numbers::pi;
// The first cut runs from 0 to 0.16 s, the pause lasts to 0.23 and the second cut ends at 0.37.
constexpr double FIRST_CUT_SEC = 0.16;
constexpr double PAUSE_SEC = 0.07;
constexpr double SECOND_CUT_SEC = 0.14;
constexpr double SETTLE_SEC = 0.35;
constexpr double PUNCH_FADE_SEC = 0.6;
constexpr double EMBER_LIFE_SEC = 1.6;
constexpr double EMBER_RISE = 30.0;
constexpr double EMBER_SPREAD = 0.4 * StageClearMark::RADIUS;
constexpr double EMBER_BELOW = 0.1 * StageClearMark::RADIUS;

// Multiplies the alpha the colour already has instead of replacing it.
Color with_alpha(Color c, double a) {
    c.a *= a;
    return c;
}

}  // namespace

std::uint64_t StageClearMark::seed_for(int stage_number) {
    const std::string text = "stage_clear_" + std::to_string(stage_number);
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Bytes are read as unsigned, so the hash doesn't depend on whether plain char is signed; the
    // product wraps at 64 bits by design of the hash.
    for (const unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

StageClearMark::StageClearMark(int stage_number)
    : engine::Node2D("StageClearMark" + std::to_string(stage_number)), stage_(stage_number) {
    // The seed must be set before build_shapes(), which takes every shape from this generator.
    random_.set_seed(seed_for(stage_number));
    build_shapes();
}

StageClearMark& StageClearMark::stamp_over(engine::Control& button, int stage_number, double delay_sec) {
    engine::Node* parent = button.parent();
    auto mark = std::make_unique<StageClearMark>(stage_number);
    StageClearMark& ref = *mark;
    const Vec2 scale = button.scale();
    ref.base_scale_ = scale;
    ref.set_scale(scale);
    // The size is scaled before it is halved: a 100 by 100 button at (200, 100) with scale 0.5
    // gives the centre (225, 125).
    ref.set_position(button.position() + Vec2{button.size().x * scale.x, button.size().y * scale.y} * 0.5);
    ref.delay_left_ = std::max(0.0, delay_sec);
    if (parent) {
        parent->add_child_node(std::move(mark));
        // The slot right after the button draws the mark over it but under the siblings that
        // follow.
        parent->move_child(ref, button.index_in_parent() + 1);
    }
    return ref;
}

// The order of the random draws is part of each mark's look: adding, removing or moving one
// changes every shape drawn after it, on all stages.
void StageClearMark::build_shapes() {
    for (double& n : noise_) n = random_.range_real(-1.0, 1.0);
    tilt_ = random_.range_real(-0.22, 0.22);
    const auto make_stroke = [this](Stroke& stroke, double angle) {
        const double phase = random_.range_real(0.0, 2.0 * PI);
        const Vec2 d{std::cos(angle), std::sin(angle)};
        const Vec2 n{-d.y, d.x};
        for (int i = 0; i < STROKE_POINTS; ++i) {
            // The divisor is STROKE_POINTS - 1, so t runs from 0 to exactly 1; change the two
            // together.
            const double t = i / 16.0;
            const double bend =
                0.1 * RADIUS * std::sin(PI * t + phase) + 0.035 * RADIUS * std::sin(3.1 * PI * t + 2.3 * phase);
            // Points run along the slash from -18.6 to +18.6 and are pushed sideways by two sine
            // waves, which keeps the cut from looking ruled.
            stroke.points[static_cast<std::size_t>(i)] = d * ((2 * t - 1) * SLASH_HALF_LENGTH) + n * bend;
            // The taper is 1 at the middle and 0 at both tips, where the floor of 0.25 below keeps
            // a sliver of width.
            const double taper = std::pow(1.0 - std::pow(std::abs(2 * t - 1), 2.4), 0.65);
            stroke.half_widths[static_cast<std::size_t>(i)] =
                std::max(0.25, taper * (SLASH_WIDTH + random_.range_real(-0.3, 0.3)));
        }
    };
    // With y pointing down, the first slash runs from lower left to upper right and the second
    // from upper left to lower right.
    make_stroke(strokes_[0], -PI / 4 + tilt_);
    const double second = PI / 4 + tilt_ + random_.range_real(-0.15, 0.15);
    make_stroke(strokes_[1], second);
    for (Crack& crack : cracks_) {
        double angle = random_.range_real(0.0, 2.0 * PI);
        double radius = RADIUS * random_.range_real(0.12, 0.3);
        crack.points[0] = Vec2{std::cos(angle), std::sin(angle)} * radius;
        for (std::size_t k = 1; k < crack.points.size(); ++k) {
            angle += random_.range_real(-0.55, 0.55);
            // A crack starts 3.6 to 9 from the centre and takes three steps of 3.6 to 6, so it
            // ends between 14.4 and 27, inside RADIUS.
            radius += RADIUS * random_.range_real(0.12, 0.2);
            crack.points[k] = Vec2{std::cos(angle), std::sin(angle)} * radius;
        }
        crack.phase = random_.range_real(0.0, 2.0 * PI);
    }
    // Braces evaluate left to right, which fixes which draw becomes x and which y.
    for (Vec2& e : ember_seeds_) e = {random_.range_real(-1.0, 1.0), random_.range_real(0.0, 1.0)};
}

void StageClearMark::impact() {
    ++impacts_;
    since_impact_ = 0.0;
    punch_ = 1.0;
    set_scale(base_scale_ * 1.22);
    // The second impact restarts the punch but leaves the embers' clock running, so they don't
    // jump.
    if (!embers_on_) ember_sec_ = 0.0;
    embers_on_ = true;
}

void StageClearMark::process(double dt_sec) {
    const CampLook look = camp_look(*this);
    // This clock drives only the shimmer of glow, cracks and heat.
    if (look.motion) t_ += dt_sec;
    // The stamp keeps its own timing whether motion effects are on or off.
    if (stamp_sec_ < 0.0) {
        delay_left_ -= dt_sec;
        if (delay_left_ > 0.0) return;
        // Time beyond the delay is carried over: 0.010 s left and a frame of 0.016 s start the
        // stamp at 0.006 s.
        stamp_sec_ = -delay_left_;
    } else {
        stamp_sec_ += dt_sec;
    }
    const double s = stamp_sec_;
    const double second_start = FIRST_CUT_SEC + PAUSE_SEC;
    if (s < FIRST_CUT_SEC) {
        // The ease starts slowly and lands fast: halfway through the cut, reveal_ is only 0.5 *
        // 0.5^4 = 0.03.
        reveal_ = 0.5 * engine::ease(s / FIRST_CUT_SEC, engine::Trans::Quart, engine::Ease::In);
    } else if (s < second_start) {
        reveal_ = 0.5;
    } else if (s < second_start + SECOND_CUT_SEC) {
        reveal_ = 0.5 + 0.5 * engine::ease((s - second_start) / SECOND_CUT_SEC, engine::Trans::Quart, engine::Ease::In);
    } else {
        reveal_ = 1.0;
    }
    // At most one impact fires per frame. If a long frame jumps past both cuts, the first fires
    // now and the second on the next frame.
    if (impacts_ == 0 && s >= FIRST_CUT_SEC)
        impact();
    else if (impacts_ == 1 && s >= second_start + SECOND_CUT_SEC)
        impact();
    else if (impacts_ > 0)
        since_impact_ += dt_sec;
    if (impacts_ > 0) {
        const double settle = std::min(1.0, since_impact_ / SETTLE_SEC);
        // The scale springs from 1.22 back to 1 over 0.35 s. The second impact comes about 0.21 s
        // after the first, so it cuts that spring short and starts it afresh.
        const double k = 1.22 + (1.0 - 1.22) * engine::ease(settle, engine::Trans::Elastic, engine::Ease::Out);
        set_scale(base_scale_ * k);
        punch_ =
            1.0 - engine::ease(std::min(1.0, since_impact_ / PUNCH_FADE_SEC), engine::Trans::Cubic, engine::Ease::Out);
    }
    if (embers_on_) ember_sec_ += dt_sec;
    if (reveal_ > 0.0) {
        const double n = stage_;
        // The weights add up to 1, keeping wave within -1..1 and the resting glow between half and
        // full strength. The stage number shifts the phase so that neighbouring marks don't pulse
        // in step.
        const double wave = 0.62 * std::sin(3.1 * t_ + n) + 0.38 * std::sin(8.2 * t_ + 1.7 * n);
        glow_opacity_ = (0.3 * (0.75 + 0.25 * wave) * std::min(2.0 * reveal_, 1.0) + 0.9 * punch_) * STAMP_STRENGTH;
        queue_redraw();
    }
}

void StageClearMark::draw_ribbon(engine::Canvas& canvas, const Stroke& stroke, double f, double width_factor,
                                 Vec2 offset, const Color& color) const {
    // Turns the fraction f into a position along the points: 0.6 gives 9.6, so points 0 to 9 are
    // drawn whole and a tip is added 0.6 of the way to point 10. Below one whole segment nothing
    // is drawn.
    const double end = f * (STROKE_POINTS - 1);
    if (end < 1.0) return;
    const int last = std::min(STROKE_POINTS - 1, static_cast<int>(std::floor(end)));
    std::vector<Vec2> left, right;
    const auto& p = stroke.points;
    for (int i = 0; i <= last; ++i) {
        // The direction comes from both neighbours; at either end the index is held and the point
        // itself stands in for the missing one.
        const Vec2 prev = p[static_cast<std::size_t>(std::max(0, i - 1))];
        const Vec2 next = p[static_cast<std::size_t>(std::min(STROKE_POINTS - 1, i + 1))];
        Vec2 tangent = next - prev;
        const double len = std::hypot(tangent.x, tangent.y);
        tangent = len > 0 ? tangent * (1.0 / len) : Vec2{1, 0};
        const Vec2 normal{-tangent.y, tangent.x};
        const double hw = stroke.half_widths[static_cast<std::size_t>(i)] * width_factor;
        left.push_back(p[static_cast<std::size_t>(i)] + offset + normal * hw);
        right.push_back(p[static_cast<std::size_t>(i)] + offset - normal * hw);
    }
    const double frac = end - last;
    // The interpolated tip lets the cut grow smoothly instead of a segment at a time; a remainder
    // up to 0.05 is too short to matter.
    if (last < STROKE_POINTS - 1 && frac > 0.05) {
        const Vec2 a = p[static_cast<std::size_t>(last)], b = p[static_cast<std::size_t>(last + 1)];
        Vec2 dir = b - a;
        const double len = std::hypot(dir.x, dir.y);
        dir = len > 0 ? dir * (1.0 / len) : Vec2{1, 0};
        const Vec2 normal{-dir.y, dir.x};
        const double hw = (stroke.half_widths[static_cast<std::size_t>(last)] * (1 - frac) +
                           stroke.half_widths[static_cast<std::size_t>(last + 1)] * frac) *
                          width_factor;
        const Vec2 at = a + (b - a) * frac + offset;
        left.push_back(at + normal * hw);
        right.push_back(at - normal * hw);
    }
    for (std::size_t i = 0; i + 1 < left.size(); ++i) {
        const Vec2 quad[4] = {left[i], left[i + 1], right[i + 1], right[i]};
        canvas.draw_colored_polygon(quad, color);
    }
}

void StageClearMark::draw(engine::Canvas& canvas) {
    if (reveal_ <= 0.0) return;
    // The scorch and cracks reach full strength at reveal 0.4, before the first cut ends.
    const double s = std::clamp(2.5 * reveal_, 0.0, 1.0);
    const double n = stage_;
    // The glow behind everything.
    if (glow_opacity_ > 0.0) {
        engine::Gradient glow;
        glow.stops = {{0.0, with_alpha(GLOW, glow_opacity_)}, {1.0, with_alpha(GLOW, 0.0)}};
        canvas.draw_radial_gradient({}, 1.5 * RADIUS, glow);
    }
    for (int l = 0; l < 5; ++l) {
        // Layers go from the widest, about 33, to the narrowest, about 13.8, so their overlap
        // darkens the middle. Sharing one set of edge noise keeps their outlines nested.
        const double k = 1.0 - l / 5.0;
        std::array<Vec2, EDGE_NOISE> poly;
        for (int i = 0; i < EDGE_NOISE; ++i) {
            const double a = 2 * PI * i / EDGE_NOISE;
            const double r = RADIUS * (0.3 + 0.8 * k) * (1 + 0.13 * noise_[static_cast<std::size_t>(i)]);
            poly[static_cast<std::size_t>(i)] = {std::cos(a) * r, std::sin(a) * r};
        }
        canvas.draw_colored_polygon(poly, with_alpha(SCORCH, (0.12 + 0.07 * l) * s * STAMP_STRENGTH));
    }
    for (const Crack& crack : cracks_) {
        const double flicker =
            0.5 + 0.5 * (0.62 * std::sin(2.7 * t_ + crack.phase) + 0.38 * std::sin(6.9 * t_ + 1.9 * crack.phase));
        canvas.draw_polyline(crack.points, Color{0.08, 0.02, 0.01, 0.85 * s * STAMP_STRENGTH}, 2.6, true);
        canvas.draw_polyline(crack.points, with_alpha(EMBER, s * (0.35 + 0.65 * flicker) * STAMP_STRENGTH), 1.1, true);
    }
    const double heat = std::clamp(0.35 + 0.65 * punch_ + 0.1 * std::sin(4 * t_ + n), 0.0, 1.0);
    // Splits reveal_ between the slashes: 0.75 gives 1 for the first and 0.5 for the second.
    const double fs[2] = {std::clamp(2 * reveal_, 0.0, 1.0), std::clamp(2 * reveal_ - 1, 0.0, 1.0)};
    for (int k = 0; k < 2; ++k) {
        if (fs[k] <= 0.0) continue;
        const Stroke& stroke = strokes_[static_cast<std::size_t>(k)];
        // Four passes, each narrower than the last: shadow, dark edge, red core, then the hot line
        // that brightens with the punch.
        draw_ribbon(canvas, stroke, fs[k], 1.4, {1.2, 1.6}, Color{0, 0, 0, 0.35});
        draw_ribbon(canvas, stroke, fs[k], 1.0, {}, SLASH_DARK);
        draw_ribbon(canvas, stroke, fs[k], 0.5, {-0.3, -0.4}, SLASH_CORE);
        draw_ribbon(canvas, stroke, fs[k], 0.16, {-0.6, -0.8}, with_alpha(SLASH_HOT, 0.8 * heat));
    }
    if (!embers_on_) return;
    for (int i = 0; i < EMBERS; ++i) {
        const Vec2 seed = ember_seeds_[static_cast<std::size_t>(i)];
        // Each ember loops from its own starting point: 1.2 s with a seed of 0.5 gives 1.25, so a
        // life of 0.25.
        const double life = std::fmod(ember_sec_ / EMBER_LIFE_SEC + seed.y, 1.0);
        const Vec2 at{seed.x * EMBER_SPREAD + std::sin(life * 5 + i) * 2.0, EMBER_BELOW - life * EMBER_RISE};
        // The ember has faded to nothing when its life wraps, which hides the jump back to the
        // bottom.
        canvas.draw_circle(at, 0.45 * 3.0 * (1 - 0.5 * life), with_alpha(EMBER, (1 - life) * 0.9));
    }
}

}  // namespace game
