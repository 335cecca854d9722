// The ten zone panels of the campaign map: the zone's ground in its palette, the trail that
// runs through the five stage points of the map's table and on into the next panel, stone
// pads under the stage markers, the zone's props scattered clear of the trail, and dusk light.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "camp_pictures.h"
#include "camp_svg.h"
#include "game/camp/camp_map_layout.h"

namespace camp_art {

namespace {

namespace layout = game::camp_layout;

constexpr double W = layout::PANEL_WIDTH;
constexpr double H = layout::PANEL_HEIGHT;

// One row per zone, in zone order, because zone_svg() looks rows up by zone - 1. Props borrow
// these colours too: mottle also tints trees, pines, cliffs and island tops, pad tints rocks, and
// ground_bottom tints pools and mountains. A changed ground colour can therefore change the props.
struct Palette {
    const char* ground_top;
    const char* ground_bottom;
    const char* mottle;
    const char* trail;
    const char* trail_edge;
    const char* pad;
    const char* glow;
};

// Zone by zone, in the art direction's palettes.
constexpr Palette PALETTES[layout::ZONES] = {
    {"#4f6a34", "#2c3d1f", "#6d8a45", "#c9b48a", "#5b4630", "#8d8478", "#f0b45a"},  // Grimwood: moss, bark, amber
    {"#2c4744", "#142523", "#3e5e55", "#a9a88e", "#3b3a2c", "#7d847c",
     "#9ff0c0"},  // Blackfen: teal water, marsh lights
    {"#6b7480", "#3f4650", "#8c96a3", "#e3e6ea", "#4b5058", "#a3a9b2", "#bfe0ff"},  // Ironspine: slate, snow, frost
    {"#5a5550", "#2e2a28", "#75706a", "#bfb3a3", "#3a2c24", "#8a8078", "#ff8a3a"},  // Ashen Marches: ash, embers
    {"#6f7a32", "#3e3a2a", "#8e9a3e", "#cfc79a", "#4d3f48", "#8f8a74", "#d8f060"},  // Blightlands: sick green, purple
    {"#5d5866", "#2f2b36", "#7a7484", "#e2dccd", "#3d3646", "#a8a2a0", "#c89bff"},  // Dead Kingdom: bone, violet
    {"#7a3b2e", "#3f1d19", "#9a4a36", "#d8b49a", "#4a2620", "#9a7f74", "#ff9a7a"},  // Blood Coast: crimson, rust
    {"#3a2622", "#1a100e", "#52302a", "#c9a08a", "#2a1410", "#7a6660", "#ff6a20"},  // Hellscar: black rock, lava
    {"#2b2a5a", "#12112e", "#3d3a7a", "#b8c4e8", "#221f48", "#6f7398", "#5ff0f0"},  // The Abyss: indigo, cyan
    {"#5a5040", "#1e1a24", "#8a7a55", "#fff4d0", "#6a5a30", "#c8b88a", "#fff0b0"},  // End of the World: gold, void
};

struct Pt {
    double x, y;
};

// The trail of zone z: in from the left edge, through its bends and five stages, out at the
// right edge.
std::vector<Pt> trail_points(int zone) {
    // Copies the table's points into the local type, in order; the order sets the direction in
    // which the curve runs.
    std::vector<Pt> pts;
    for (const auto& p : layout::trail_points(zone)) pts.push_back({p.x, p.y});
    return pts;
}

// A smooth path through the points (Catmull-Rom turned into cubic Béziers), and samples along it.
std::string trail_path(const std::vector<Pt>& p, std::vector<Pt>* samples) {
    // Needs at least one point. A single point yields only the move command and no samples.
    std::string d = "M " + pt(p[0].x, p[0].y);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // Each segment runs from b to c, with a and e as the neighbours that set its slopes. At
        // the two ends the missing neighbour is replaced by the end point itself, so no index
        // leaves the list.
        const Pt a = p[i == 0 ? 0 : i - 1], b = p[i], c = p[i + 1], e = p[i + 2 < p.size() ? i + 2 : i + 1];
        // A sixth of the distance between the neighbours gives matching slopes where segments
        // join. For x values 0, 60, 120 and 180, the segment from 60 to 120 gets control points at
        // 80 and 100, which is an even straight run.
        const Pt c1{b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6};
        const Pt c2{c.x - (e.x - b.x) / 6, c.y - (e.y - b.y) / 6};
        d += " C " + pt(c1.x, c1.y) + " " + pt(c2.x, c2.y) + " " + pt(c.x, c.y);
        // Each segment adds 25 points of the same cubic that is written to the path, so the
        // keep-out follows the painted curve. Both ends are included, which repeats the joints; a
        // nearest-distance search isn't affected by that.
        if (samples)
            for (int k = 0; k <= 24; ++k) {
                const double t = k / 24.0, u = 1 - t;
                samples->push_back({u * u * u * b.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * c.x,
                                    u * u * u * b.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * c.y});
            }
    }
    return d;
}

// Measures to the nearest sample on the trail's middle line, not to its painted edge; the caller
// has to allow for the trail's width. With no samples the result is 1e9, so every place counts as
// clear.
double distance_to(const std::vector<Pt>& samples, double x, double y) {
    double best = 1e9;
    for (const Pt& s : samples) best = std::min(best, std::hypot(s.x - x, s.y - y));
    return best;
}

using PropFn = std::function<void(Svg&, Draws&, double x, double y, double s, const Palette&)>;

// Props that stand on the ground call this first, so that their own shapes cover the shadow's
// inner part.
void shadow(Svg& svg, double x, double y, double rx) { svg.ellipse(x + rx * 0.15, y, rx, rx * 0.38, "#000000", 0.28); }

// As with the other standing props, (x, y) is the foot, not the middle. The crown reaches 80 * s
// above it, which is why sorting by y gives the right overlap.
void tree(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    shadow(svg, x + 6 * s, y + 4 * s, 34 * s);
    svg.rect(x - 5 * s, y - 26 * s, 10 * s, 28 * s, "#4a2f1c", 3 * s);
    const std::string leaf = tone(p.mottle, r.real(-0.25, -0.05));
    svg.circle(x, y - 46 * s, 34 * s, leaf, 1.0, INK, 3);
    svg.circle(x - 10 * s, y - 56 * s, 18 * s, tone(leaf, 0.18), 0.9);
    svg.circle(x + 12 * s, y - 34 * s, 14 * s, tone(leaf, -0.2), 0.8);
}

void pine(Svg& svg, Draws&, double x, double y, double s, const Palette& p) {
    shadow(svg, x + 8 * s, y + 2 * s, 26 * s);
    const std::string body = tone(p.mottle, -0.35);
    svg.path("M " + pt(x, y - 92 * s) + " L " + pt(x + 30 * s, y - 4 * s) + " L " + pt(x - 30 * s, y - 4 * s) + " Z",
             body, INK, 3);
    // The snow cap shares the tree's tip and follows its slopes: 42 units below the tip the body
    // is about 14.3 units wide on each side, and the cap uses 14.
    svg.path("M " + pt(x, y - 92 * s) + " L " + pt(x + 14 * s, y - 50 * s) + " L " + pt(x - 14 * s, y - 50 * s) + " Z",
             "#f4f6fa", "", 0, 0.85);
}

void rock(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    shadow(svg, x + 4 * s, y + 4 * s, 26 * s);
    const std::string body = tone(p.pad, r.real(-0.35, -0.15));
    svg.path("M " + pt(x - 26 * s, y) + " L " + pt(x - 18 * s, y - 22 * s) + " L " + pt(x + 4 * s, y - 30 * s) + " L " +
                 pt(x + 24 * s, y - 14 * s) + " L " + pt(x + 22 * s, y + 2 * s) + " Z",
             body, INK, 2.5);
    svg.path("M " + pt(x - 16 * s, y - 18 * s) + " L " + pt(x + 4 * s, y - 26 * s) + " L " + pt(x + 2 * s, y - 12 * s) +
                 " Z",
             tone(body, 0.25), "", 0, 0.8);
}

// The halo uses the gradient with the id glow that zone_svg() defines from the zone's palette, so
// it always matches the solid dot in its centre.
void glow(Svg& svg, Draws&, double x, double y, double s, const Palette& p) {
    svg.circle(x, y, 30 * s, "url(#glow)", 0.9);
    svg.circle(x, y, 5 * s, p.glow, 1.0, INK, 1.5);
}

void pool(Svg& svg, Draws&, double x, double y, double s, const Palette& p) {
    svg.ellipse(x, y, 80 * s, 34 * s, tone(p.ground_bottom, -0.35), 0.95, tone(p.trail_edge, 0.1), 4);
    svg.ellipse(x - 18 * s, y - 8 * s, 34 * s, 8 * s, tone(p.glow, -0.3), 0.25);
}

void reeds(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    for (int i = 0; i < 6; ++i) {
        // Each reed takes three draws: its root, its lean and its height. The control point
        // carries half the lean, so the stem leaves the ground almost upright and bends towards
        // the tip.
        const double dx = r.real(-16, 16) * s, lean = r.real(-8, 8) * s;
        svg.stroke("M " + pt(x + dx, y) + " Q " + pt(x + dx + lean * 0.5, y - 20 * s) + " " +
                       pt(x + dx + lean, y - r.real(34, 52) * s),
                   "#6f7a46", 3.5 * s);
    }
}

void fog(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    svg.ellipse(x, y, r.real(90, 160) * s, 22 * s, "#dfe8e4", 0.12);
}

void mountain(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    // w is half the mountain's width. Both sizes are drawn once and reused below, because the
    // shaded side and the snow must fit the same outline.
    const double h = r.real(120, 170) * s, w = r.real(110, 150) * s;
    svg.path("M " + pt(x - w, y) + " L " + pt(x, y - h) + " L " + pt(x + w, y) + " Z", tone(p.ground_bottom, -0.1), INK,
             3);
    svg.path("M " + pt(x, y - h) + " L " + pt(x + w, y) + " L " + pt(x + w * 0.15, y) + " Z",
             tone(p.ground_bottom, -0.35), "", 0, 0.9);
    // The cap's outer corners lie on the slopes: at 0.68 of the height the left slope is 0.32 w
    // from the middle, and at 0.7 the right one is 0.3 w.
    svg.path("M " + pt(x - w * 0.32, y - h * 0.68) + " L " + pt(x, y - h) + " L " + pt(x + w * 0.3, y - h * 0.7) +
                 " L " + pt(x + w * 0.1, y - h * 0.62) + " L " + pt(x - w * 0.08, y - h * 0.72) + " Z",
             "#f4f7fb", INK, 2);
}

void stump(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    shadow(svg, x + 4 * s, y + 2 * s, 20 * s);
    svg.rect(x - 9 * s, y - 34 * s, 18 * s, 36 * s, "#1c1714", 3 * s);
    svg.stroke("M " + pt(x, y - 30 * s) + " L " + pt(x + r.real(14, 24) * s, y - 52 * s), "#1c1714", 5 * s);
    svg.circle(x + 2 * s, y - 20 * s, 3 * s, "#ff7a2a", 0.8);
}

void smoke(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    // The three puffs rise by 26 units each while their radii grow from 18 to 26 and 34, so the
    // column widens towards the top.
    for (int i = 0; i < 3; ++i) svg.circle(x + r.real(-12, 12) * s, y - i * 26 * s, (18 + i * 8) * s, "#9a948e", 0.14);
}

void mushroom(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    shadow(svg, x, y + 2 * s, 18 * s);
    svg.rect(x - 5 * s, y - 22 * s, 10 * s, 24 * s, "#e8dcc0", 4 * s);
    const std::string cap = r.real(0, 1) < 0.5 ? "#7b3f8a" : "#9a4a70";
    // A quadratic curve passes halfway between its ends and its control point here, so the cap's
    // top is at 37 units, not at 56. The two spots at 30 and 26 units lie within it.
    svg.path("M " + pt(x - 24 * s, y - 18 * s) + " Q " + pt(x, y - 56 * s) + " " + pt(x + 24 * s, y - 18 * s) + " Z",
             cap, INK, 2.5);
    svg.circle(x - 8 * s, y - 30 * s, 4 * s, "#d8f060", 0.9);
    svg.circle(x + 8 * s, y - 26 * s, 3 * s, "#d8f060", 0.9);
}

void spores(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    for (int i = 0; i < 7; ++i) svg.circle(x + r.real(-40, 40) * s, y + r.real(-30, 30) * s, 3 * s, p.glow, 0.6);
}

void tombstone(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    shadow(svg, x + 6 * s, y + 2 * s, 22 * s);
    // The foot stays fixed while the shoulders move by 0.3 and the top's control point by 0.5 of
    // the tilt, so the stone leans without leaving its place on the ground.
    const double tilt = r.real(-8, 8) * s;
    svg.path("M " + pt(x - 16 * s, y) + " L " + pt(x - 16 * s + tilt * 0.3, y - 34 * s) + " Q " +
                 pt(x + tilt * 0.5, y - 56 * s) + " " + pt(x + 16 * s + tilt * 0.3, y - 34 * s) + " L " +
                 pt(x + 16 * s, y) + " Z",
             "#b8b2aa", INK, 2.5);
    svg.stroke("M " + pt(x - 6 * s, y - 30 * s) + " L " + pt(x + 6 * s, y - 30 * s) + " M " + pt(x, y - 38 * s) +
                   " L " + pt(x, y - 20 * s),
               "#6e6862", 2.5 * s);
}

void pillar(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    shadow(svg, x + 8 * s, y + 2 * s, 26 * s);
    // The height is drawn once, since the shaft, the capital and the shade strip all hang on it.
    // The strip covers the right 10 of the shaft's 28 units.
    const double h = r.real(50, 90) * s;
    svg.rect(x - 14 * s, y - h, 28 * s, h, "#cfc8bc", 2 * s);
    svg.rect(x - 18 * s, y - h - 8 * s, 36 * s, 10 * s, "#e2dccd", 2 * s);
    svg.rect(x + 4 * s, y - h, 10 * s, h, "#9a948a", 0, 0.6);
}

void cliff(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    const double w = r.real(70, 110) * s;
    svg.path("M " + pt(x - w, y) + " L " + pt(x - w * 0.6, y - 50 * s) + " L " + pt(x + w * 0.2, y - 62 * s) + " L " +
                 pt(x + w, y - 30 * s) + " L " + pt(x + w * 0.9, y) + " Z",
             tone(p.mottle, -0.1), INK, 3);
    svg.path(
        "M " + pt(x - w * 0.6, y - 50 * s) + " L " + pt(x + w * 0.2, y - 62 * s) + " L " + pt(x, y - 40 * s) + " Z",
        tone(p.mottle, 0.2), "", 0, 0.8);
}

void lava(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    // The crack starts at y and takes four steps of 40 units, each with its own height, so it
    // spans 80 units to either side of x. The finished path is stroked three times, wide to
    // narrow, to give a glow, a body and a bright core on the same line.
    std::string d = "M " + pt(x - 80 * s, y);
    for (int i = 1; i <= 4; ++i) d += " L " + pt(x - 80 * s + i * 40 * s, y + r.real(-26, 26) * s);
    svg.stroke(d, "#ff5a10", 16 * s, 0.35);
    svg.stroke(d, "#ff9a30", 7 * s);
    svg.stroke(d, "#ffe08a", 2.5 * s);
}

void crystal(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    shadow(svg, x, y + 2 * s, 20 * s);
    svg.circle(x, y - 26 * s, 34 * s, "url(#glow)", 0.6);
    // The three shards stand 12 units apart and are 16 wide, so their feet overlap by 4. The term
    // i * 6 leans the outer tips away from the middle one, which alone has the plain glow colour.
    for (int i = -1; i <= 1; ++i) {
        const double h = r.real(34, 64) * s, dx = i * 12 * s;
        svg.path(
            "M " + pt(x + dx - 8 * s, y) + " L " + pt(x + dx + i * 6 * s, y - h) + " L " + pt(x + dx + 8 * s, y) + " Z",
            i == 0 ? p.glow : tone(p.glow, -0.35), INK, 2);
    }
}

void star(Svg& svg, Draws& r, double x, double y, double s, const Palette&) {
    svg.circle(x, y, r.real(1.5, 3.5) * s, "#ffffff", r.real(0.4, 0.95));
}

void island(Svg& svg, Draws& r, double x, double y, double s, const Palette& p) {
    const double w = r.real(50, 90) * s;
    // The curve sinks to 30 units below y, half of its control point's 60. The ellipse that
    // follows covers the flat upper edge and becomes the island's surface.
    svg.path("M " + pt(x - w, y) + " Q " + pt(x, y + 60 * s) + " " + pt(x + w, y) + " Z", "#3a2e3a", INK, 2.5);
    svg.ellipse(x, y, w, 14 * s, tone(p.mottle, 0.2), 1.0, INK, 2.5);
    svg.circle(x, y - 6 * s, 10 * s, "url(#glow)", 0.9);
}

// One kind of prop and its limits. The count is a target: crowded zones may end up with fewer. The
// clearance grows with the prop's scale, and 0 lets the prop lie anywhere, on the trail and stage
// pads too.
struct Scatter {
    PropFn draw;
    int count;
    double min_scale, max_scale;
    // Keep-out from the trail, in pixels.
    double clearance;
};

// The order of rows doesn't decide what is in front, as props are sorted by y later. It does
// decide which random draws each kind gets, so reordering or inserting a row moves the props after
// it. Zone 10 and any number without a case share the default.
std::vector<Scatter> props_of(int zone) {
    switch (zone) {
        case 1:
            return {{tree, 34, 0.9, 1.4, 90}, {rock, 8, 0.7, 1.1, 70}, {glow, 7, 0.8, 1.2, 60}};
        case 2:
            return {{pool, 10, 0.8, 1.4, 110},
                    {reeds, 22, 0.8, 1.2, 70},
                    {glow, 9, 0.6, 1.0, 60},
                    {tree, 8, 0.8, 1.0, 90},
                    {fog, 10, 1.0, 1.6, 0}};
        case 3:
            return {{mountain, 10, 0.8, 1.2, 150},
                    {pine, 22, 0.8, 1.2, 80},
                    {rock, 10, 0.7, 1.1, 70},
                    {star, 30, 1.0, 1.6, 40}};
        case 4:
            return {{stump, 24, 0.8, 1.3, 70},
                    {rock, 10, 0.7, 1.1, 70},
                    {smoke, 10, 0.8, 1.3, 60},
                    {glow, 12, 0.5, 0.9, 50}};
        case 5:
            return {{mushroom, 26, 0.8, 1.4, 70},
                    {pool, 6, 0.7, 1.1, 110},
                    {spores, 14, 0.8, 1.2, 50},
                    {tree, 8, 0.8, 1.0, 90}};
        case 6:
            return {{tombstone, 30, 0.8, 1.2, 70}, {pillar, 10, 0.8, 1.2, 80}, {glow, 10, 0.7, 1.1, 60}};
        case 7:
            return {{cliff, 14, 0.8, 1.3, 110}, {rock, 14, 0.7, 1.2, 70}, {tree, 6, 0.7, 1.0, 90}};
        case 8:
            return {{lava, 12, 0.9, 1.4, 110}, {rock, 20, 0.8, 1.3, 70}, {smoke, 8, 0.8, 1.2, 60}};
        case 9:
            return {{crystal, 24, 0.8, 1.4, 80}, {spores, 12, 0.8, 1.2, 50}, {rock, 8, 0.7, 1.0, 70}};
        default:
            return {{star, 160, 0.8, 1.6, 30}, {island, 12, 0.8, 1.3, 110}, {glow, 10, 0.7, 1.1, 60}};
    }
}

// The Blood Coast's sea along the top and the Hellscar's glow: a band drawn before the props.
void zone_ground_features(Svg& svg, int zone, const Palette& p) {
    if (zone == 7) {
        // The shoreline runs back from right to left with fixed pixel coordinates; only its right
        // edge follows W. A much narrower or wider panel would need new points.
        svg.path("M 0 0 L " + pt(W, 0) + " L " + pt(W, 250) + " C " + pt(1500, 300) + " " + pt(1200, 200) + " " +
                     pt(900, 260) + " C " + pt(600, 320) + " " + pt(300, 220) + " " + pt(0, 280) + " Z",
                 "#1e2a36", "#3a1c18", 8);
        // Nine waves, 210 pixels apart, from x = 80 to 1760, cycling through heights 120, 160 and
        // 200. That keeps them above the shore.
        for (int i = 0; i < 9; ++i)
            svg.stroke("M " + pt(80 + i * 210, 120 + (i % 3) * 40) + " q 30 -10 60 0 t 60 0", "#5a7080", 3, 0.6);
    }
    // These washes cover the whole panel, but they come before the trail, pads and props, which
    // therefore keep their full colours.
    if (zone == 10) svg.rect(0, 0, W, H, "url(#void)");
    if (zone == 9 || zone == 8) svg.rect(0, 0, W, H, "url(#depth)", 0, 0.5);
    (void)p;
}

}  // namespace

// The zone must be 1 to 10, since it indexes PALETTES and ZONE_TABLE without a check. The layers
// go down from the ground up: mottling, ground features, trail, stage pads, props and finally
// dusk.
std::string zone_svg(int zone) {
    const Palette& p = PALETTES[zone - 1];
    Svg svg(W, H);
    svg.def("<linearGradient id=\"ground\" x1=\"0\" y1=\"0\" x2=\"0.3\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
            std::string(p.ground_top) + "\"/><stop offset=\"1\" stop-color=\"" + p.ground_bottom +
            "\"/></linearGradient>\n");
    // Prop functions refer to this id, so it must exist in every zone. It fades to zero opacity in
    // the same colour, which avoids a visible rim.
    svg.def("<radialGradient id=\"glow\"><stop offset=\"0\" stop-color=\"" + std::string(p.glow) +
            "\" stop-opacity=\"0.55\"/><stop offset=\"1\" stop-color=\"" + p.glow +
            "\" stop-opacity=\"0\"/></radialGradient>\n");
    svg.def(
        "<radialGradient id=\"dusk\" cx=\"0.5\" cy=\"0.55\" r=\"0.75\"><stop offset=\"0.55\" stop-color=\"#000000\" "
        "stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#0a0604\" stop-opacity=\"0.6\"/></radialGradient>\n");
    svg.def(
        "<radialGradient id=\"void\" cx=\"0.5\" cy=\"0.6\" r=\"0.7\"><stop offset=\"0\" stop-color=\"#fff0c0\" "
        "stop-opacity=\"0.35\"/><stop offset=\"0.5\" stop-color=\"#8a6a30\" stop-opacity=\"0.15\"/><stop "
        "offset=\"1\" stop-color=\"#05040a\" stop-opacity=\"0.85\"/></radialGradient>\n");
    svg.def("<radialGradient id=\"depth\" cx=\"0.5\" cy=\"0.5\" r=\"0.6\"><stop offset=\"0\" stop-color=\"" +
            std::string(p.glow) +
            "\" stop-opacity=\"0.18\"/><stop offset=\"1\" stop-color=\"#000000\" "
            "stop-opacity=\"0\"/></radialGradient>\n");
    svg.rect(0, 0, W, H, "url(#ground)");

    // One generator serves the mottling, the placement and the props' own details, and the seed
    // differs by zone. An extra draw anywhere shifts all later ones, so even a small change to one
    // prop can rearrange the rest of the panel.
    Draws r(0x63616d70u + static_cast<std::uint64_t>(zone) * 7919u);
    // Each patch takes six draws, so 540 are spent before the first prop is placed.
    for (int i = 0; i < 90; ++i)
        svg.ellipse(r.real(0, W), r.real(0, H), r.real(40, 160), r.real(20, 70), tone(p.mottle, r.real(-0.2, 0.15)),
                    r.real(0.12, 0.3));
    zone_ground_features(svg, zone, p);

    std::vector<Pt> samples;
    const std::string d = trail_path(trail_points(zone), &samples);
    svg.stroke(d, "#000000", 84, 0.25, " transform=\"translate(4 8)\"");
    // The trail is one path stroked again and again, each time narrower. 78 under 62 leaves an 8
    // pixel border on each side.
    svg.stroke(d, p.trail_edge, 78);
    svg.stroke(d, p.trail, 62);
    svg.stroke(d, tone(p.trail, 0.18), 30, 0.5);
    // The dashes are 4 long with gaps of 26, but the round caps add 2.5 at each end, so marks of
    // about 9 pixels repeat every 30. The leading space in the extra text separates it from the
    // attribute before it.
    svg.stroke(d, tone(p.trail_edge, -0.1), 5, 0.55, " stroke-dasharray=\"4 26\"");

    for (const auto& s : layout::ZONE_TABLE[static_cast<std::size_t>(zone - 1)].stages) {
        svg.ellipse(s.x + 4, s.y + 12, 70, 30, "#000000", 0.3);
        // Pads come after the trail so that they cover it. A radius of 64 under 58 leaves a 6
        // pixel rim, and the offset highlight reaches about 56.4 from the centre, still inside the
        // pad.
        svg.circle(s.x, s.y, 64, tone(p.pad, -0.3), 1.0, INK, 3);
        svg.circle(s.x, s.y, 58, p.pad, 1.0);
        svg.circle(s.x - 4, s.y - 5, 50, tone(p.pad, 0.15), 0.7);
        // The ledge the star meter hangs over, dark so that gold stars and empty sockets show.
        const double stars_y = s.y + layout::STARS_BELOW_CENTRE;
        svg.rect(s.x - 33, stars_y - 13, 66, 26, INK, 11);
        svg.rect(s.x - 31, stars_y - 11, 62, 22, "#2a1d14", 9, 0.95);
    }

    // Props in rows from the top down, so lower ones stand in front.
    struct Placed {
        double x, y, s;
        const PropFn* draw;
    };
    std::vector<Placed> placed;
    // Placed entries point at the draw functions inside this list, so it must outlive them and
    // must not be changed while they are in use.
    const auto scatters = props_of(zone);
    for (const Scatter& sc : scatters)
        for (int i = 0, tries = 0; i < sc.count && tries < sc.count * 40; ++tries) {
            // Each try takes three draws, even if the place is then rejected, and a kind gives up
            // after 40 tries per wanted prop. The upper limit of 60 leaves headroom because most
            // props rise above their foot.
            const double x = r.real(20, W - 20), y = r.real(60, H - 20), s = r.real(sc.min_scale, sc.max_scale);
            // The extra 40 covers the trail's painted half width of 39. A tree at scale 1.4 must
            // stand at least 90 * 1.4 + 40 = 166 pixels from the middle line.
            if (sc.clearance > 0 && distance_to(samples, x, y) < sc.clearance * s + 40) continue;
            bool near_stage = false;
            for (const auto& st : layout::ZONE_TABLE[static_cast<std::size_t>(zone - 1)].stages)
                near_stage = near_stage || std::hypot(st.x - x, st.y - y) < 150;
            // Only kinds with a clearance keep 150 pixels away from stages, so the fog of zone 2
            // may drift over pads and trail.
            if (near_stage && sc.clearance > 0) continue;
            placed.push_back({x, y, s, &sc.draw});
            ++i;
        }
    // A stable sort keeps props with equal y in placement order, so ties can't change the output
    // between library implementations.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.y < b.y; });
    // Details such as heights and tints are drawn here, in sorted order, and not when the place
    // was chosen.
    for (const Placed& pl : placed) (*pl.draw)(svg, r, pl.x, pl.y, pl.s, p);

    // The dusk has to come last to darken the props as well. It stays fully transparent out to
    // 0.55 of its radius, which keeps the middle of the panel bright.
    svg.rect(0, 0, W, H, "url(#dusk)");
    return svg.document();
}

}  // namespace camp_art
