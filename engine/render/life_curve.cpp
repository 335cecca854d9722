/*
 * Finds the first segment whose end reaches t and blends the values at its two ends.
 */
#include "engine/render/life_curve.h"

namespace engine {

double LifeCurve::sample(double t) const {
    if (points.empty()) return 1.0;
    if (t <= points.front().t) return points.front().value;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        if (t > b.t) continue;
        if (b.t <= a.t) return b.value;
        double u = (t - a.t) / (b.t - a.t);
        // Halfway stays 0.5, while a quarter becomes 0.0625 * 2.5 = 0.15625.
        if (smooth) u = u * u * (3.0 - 2.0 * u);
        return a.value + (b.value - a.value) * u;
    }
    return points.back().value;
}

}  // namespace engine
