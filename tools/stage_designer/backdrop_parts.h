// The pieces the backdrop painter shares with its props: the zone palettes' shape, the
// layers props are drawn into, and the scatter that keeps them clear of roads and plots.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "tools/stage_designer/backdrop.h"
#include "tools/stage_designer/road_rules.h"

namespace stage_designer::backdrop_parts {

using stage_rules::FIELD_H;
using stage_rules::FIELD_W;

inline constexpr const char* OUTLINE = "#1e1008";

enum class Surface { Earth, Boardwalk, Flagstone, Bone, Crust };

struct Palette {
    const char* ground_top;
    const char* ground_bottom;
    const char* patch_a;  // the lighter ground tone: moss, snow, ash
    const char* patch_b;  // the darker ground tone: mud, slate, char
    const char* road;
    const char* road_edge;
    const char* glow;
    const char* seam;  // ruts, plank gaps and flagstone joints
    const char* pad;   // the build pads' face
    const char* rim;   // and their stone rim
    Surface surface;
};

// The left normal of the road at its point i.
inline Vec2 normal_at(const std::vector<Vec2>& pts, std::size_t i) {
    const Vec2 a = pts[i == 0 ? 0 : i - 1];
    const Vec2 b = pts[i + 1 < pts.size() ? i + 1 : i];
    Vec2 t = b - a;
    const double len = std::hypot(t.x, t.y);
    if (len < 1e-9) return {0, 1};
    return {-t.y / len, t.x / len};
}

// What the props are drawn into: shadows first under one blur, then the props by depth.
struct Layers {
    std::string shadows;
    std::string glows;
    std::vector<std::pair<double, std::string>> items;
    void add(double y, std::string s) { items.emplace_back(y, std::move(s)); }
};

// Places props where they keep clear of roads and plots, most of them framing the road.
class Scatter {
public:
    Scatter(const BackdropInput& in, engine::Random& rng) : in_(in), rng_(rng) {}

    // Up to count spots whose whole height (from the foot up) stays road_gap from the roads
    // and plot_gap from the plots; frame is the share placed along the road's sides.
    std::vector<Vec2> spots(int count, double road_gap, double plot_gap, double height = 0.0, double frame = 0.6,
                            double margin = 20.0) {
        std::vector<Vec2> out;
        for (int tries = 0; tries < count * 40 && static_cast<int>(out.size()) < count; ++tries) {
            Vec2 p;
            if (!in_.roads.empty() && rng_.chance(frame)) {
                const auto& r =
                    in_.roads[static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(in_.roads.size()) - 1))];
                const std::size_t i = static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(r.size()) - 1));
                const double side = rng_.chance(0.5) ? 1.0 : -1.0;
                p = r[i] + normal_at(r, i) * (side * (road_gap + rng_.range_real(0, 160)));
                if (side < 0) p.y += height * 0.5;
            } else {
                p = {rng_.range_real(margin, FIELD_W - margin), rng_.range_real(margin, FIELD_H - margin)};
            }
            if (p.x < margin || p.y < margin || p.x > FIELD_W - margin || p.y > FIELD_H + 10) continue;
            if (!clear(p, road_gap, plot_gap, height)) continue;
            bool crowded = false;
            for (const Vec2& q : out) crowded = crowded || q.distance_to(p) < road_gap * 0.8;
            if (!crowded) out.push_back(p);
        }
        return out;
    }
    bool clear(Vec2 p, double road_gap, double plot_gap, double height = 0.0) const {
        for (double k : {0.0, 0.35, 0.7, 1.0}) {
            const Vec2 q{p.x, p.y - height * k};
            for (const auto& r : in_.roads)
                if (stage_rules::distance_to_polyline(q, r) < road_gap) return false;
            for (const Vec2& c : in_.plots)
                if (c.distance_to(q) < plot_gap) return false;
        }
        if (!wading_)
            for (const auto& [c, r] : water_) {
                const double dx = (p.x - c.x) / (r + 14), dy = (p.y - c.y) / (r * 0.6 + 10);
                if (dx * dx + dy * dy < 1.0) return false;
            }
        return true;
    }
    // Water the standing props keep out of (reeds excepted: they let themselves in).
    void add_water(Vec2 c, double r) { water_.push_back({c, r}); }
    void set_wading(bool on) { wading_ = on; }
    engine::Random& rng() { return rng_; }

private:
    const BackdropInput& in_;
    engine::Random& rng_;
    std::vector<std::pair<Vec2, double>> water_;
    bool wading_ = false;
};

// Paints the zone's props: flat things (pools, cracks, haze) into flat, drifting haze into
// over, and the standing props into the layers.
void zone_props(std::string& flat, std::string& over, Layers& L, int zone, const Palette& p, Scatter& sc);

}  // namespace stage_designer::backdrop_parts
