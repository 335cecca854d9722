/*
 * Turns linear progress into eased progress. ease() clamps t, then builds each direction by
 * mirroring, halving and joining the single "in" form that ease_in() gives.
 */
#include "engine/core/easing.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double PI_ = 3.14159265358979323846;

// Four arcs of one parabola that meet at 1 and dip to 0.75, 0.9375 and 0.984375 in between; t = 1
// gives 0.015625 + 0.984375 = 1.
double bounce_out(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// A damped spring that overshoots and settles on 1.
double spring_out(double t) {
    return (std::sin(t * PI_ * (0.2 + 2.5 * t * t * t)) * std::pow(1.0 - t, 2.2) + t) * (1.0 + 1.2 * (1.0 - t));
}

// The "in" form of each curve; out, in-out and out-in are built from it.
double ease_in(double t, Trans trans) {
    switch (trans) {
        case Trans::Linear:
            return t;
        case Trans::Sine:
            return 1.0 - std::cos(t * PI_ / 2.0);
        case Trans::Quad:
            return t * t;
        case Trans::Cubic:
            return t * t * t;
        case Trans::Quart:
            return t * t * t * t;
        case Trans::Quint:
            return t * t * t * t * t;
        case Trans::Expo:
            // At t = 0 the formula would give 2^-10 - 0.001, slightly below zero, so that end is
            // fixed by hand; the correction fades to 0 at t = 1.
            return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0)) - 0.001 * (1.0 - t);
        case Trans::Circ:
            return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        case Trans::Back: {
            constexpr double s = 1.70158;
            return t * t * ((s + 1.0) * t - s);
        }
        case Trans::Elastic: {
            if (t <= 0.0 || t >= 1.0) return t <= 0.0 ? 0.0 : 1.0;
            constexpr double p = 0.3;
            const double u = t - 1.0;
            return -std::pow(2.0, 10.0 * u) * std::sin((u - p / 4.0) * (2.0 * PI_) / p);
        }
        case Trans::Bounce:
            // Mirrored from the "out" curve, so Ease::Out mirrors it a second time and arrives
            // back at bounce_out().
            return 1.0 - bounce_out(1.0 - t);
        case Trans::Spring:
            return 1.0 - spring_out(1.0 - t);
    }
    return t;
}

}  // namespace

double ease(double t, Trans trans, Ease e) {
    t = std::clamp(t, 0.0, 1.0);
    if (trans == Trans::Linear) return t;
    switch (e) {
        case Ease::In:
            return ease_in(t, trans);
        case Ease::Out:
            return 1.0 - ease_in(1.0 - t, trans);
        case Ease::InOut:
            // Each half runs the curve at double speed and half height: Quad gives 0.125 at t =
            // 0.25 and 0.875 at t = 0.75.
            return t < 0.5 ? ease_in(t * 2.0, trans) * 0.5 : 0.5 + (1.0 - ease_in((1.0 - t) * 2.0, trans)) * 0.5;
        case Ease::OutIn:
            return t < 0.5 ? (1.0 - ease_in(1.0 - t * 2.0, trans)) * 0.5 : 0.5 + ease_in(t * 2.0 - 1.0, trans) * 0.5;
    }
    return t;
}

}  // namespace engine
