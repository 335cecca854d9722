// A value over a particle's life, from t = 0 (born) to t = 1 (dies): points joined in
// straight lines, or smoothly with a flat tangent at every point (a two-point smooth
// curve from a to b is a + (b - a)(3t^2 - 2t^3)).
#pragma once

#include <vector>

namespace engine {

struct LifeCurve {
    struct Point {
        double t = 0.0;
        double value = 1.0;
    };
    // In order of t; empty reads 1 throughout.
    std::vector<Point> points;
    bool smooth = false;

    // Before the first point its value, after the last the last one's.
    double sample(double t) const;

    static LifeCurve constant(double value) { return {{{0.0, value}, {1.0, value}}, false}; }
    static LifeCurve linear(double from, double to) { return {{{0.0, from}, {1.0, to}}, false}; }
    static LifeCurve smooth_between(double from, double to) { return {{{0.0, from}, {1.0, to}}, true}; }
};

}  // namespace engine
