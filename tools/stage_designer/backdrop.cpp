/*
 * Builds a 1920 by 1080 SVG of a stage as one growing string, from the roads, plots, zone and seed
 * in a BackdropInput. SVG paints in document order, so the order in which body calls its helpers
 * decides what covers what: ground, flat props, roads, pads, shadows, standing props, glows, then
 * the light over the whole field. The definitions go in first, and the later helpers refer to them
 * by id. One seeded generator serves the scatter and the roads, so an extra random draw in one
 * step can change the steps after it. The preview paints the same body and lays plot markers and a
 * caption on top.
 */
#include "tools/stage_designer/backdrop.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "engine/core/random.h"
#include "tools/stage_designer/backdrop_parts.h"
#include "tools/stage_designer/road_rules.h"

namespace stage_designer {

namespace {

using namespace backdrop_parts;
using stage_rules::FIELD_H;
using stage_rules::FIELD_W;
using stage_rules::PLOT_RADIUS;
using stage_rules::ROAD_HALF_WIDTH;

// Zone 0 is the Maelstrom.
const Palette PALETTES[11] = {
    {"#120c24", "#1e1238", "#2a1650", "#0c0818", "#8f86b8", "#3a2a66", "#7fe0ff", "#5a4f88", "#3b3160", "#6d62a0",
     Surface::Flagstone},
    {"#3b4a25", "#54612f", "#5f7a30", "#2a3618", "#cdb78c", "#7d6440", "#ffb347", "#9c8560", "#7a6446", "#a39478",
     Surface::Earth},
    {"#1d3833", "#284a3e", "#35553f", "#10262a", "#b7b29a", "#55533f", "#9fe8c8", "#6e5a3e", "#4a4434", "#7c7662",
     Surface::Boardwalk},
    {"#5a6470", "#778291", "#e6edf4", "#444c56", "#dcd6c8", "#666360", "#a8d4ff", "#9c978c", "#6a6e74", "#a4a8ae",
     Surface::Flagstone},
    {"#48433f", "#5e5550", "#7a716a", "#24201e", "#c1b6a6", "#675849", "#ff7b2a", "#8c7f70", "#5a4e44", "#847a70",
     Surface::Earth},
    {"#596a2a", "#6f7c31", "#8a9a3c", "#4a3560", "#d2ca9c", "#6a653a", "#d7e86a", "#9a9268", "#6a5c4a", "#9a8c70",
     Surface::Earth},
    {"#47424e", "#58535f", "#6f6876", "#2e2a34", "#ded7c9", "#726b65", "#b48cff", "#a49c8e", "#7a7280", "#aaa2b0",
     Surface::Bone},
    {"#6a2c21", "#853827", "#9a4a30", "#3e1a16", "#d8b89c", "#744437", "#d8e0ea", "#a88468", "#6a3a2c", "#9a6a58",
     Surface::Earth},
    {"#271d1b", "#382421", "#4a2c24", "#120c0c", "#b9a291", "#573a2f", "#ff5a1a", "#6e4a3a", "#5a4238", "#8a7064",
     Surface::Crust},
    {"#1a1736", "#28214d", "#35296a", "#0e0c22", "#aba8ca", "#47416d", "#4ff0e0", "#77739e", "#2e2a52", "#5a5690",
     Surface::Flagstone},
    {"#14111b", "#201a29", "#2b2336", "#0b0910", "#f0e4bf", "#9c8450", "#f2d27a", "#c2ae7e", "#4a3e30", "#b49a60",
     Surface::Flagstone},
};

std::string path_d(const std::vector<Vec2>& pts) {
    std::string d;
    for (std::size_t i = 0; i < pts.size(); ++i)
        d += fmt::format("{}{:.1f},{:.1f}", i == 0 ? "M" : " L", pts[i].x, pts[i].y);
    return d;
}

// The road's centreline moved sideways by off (positive to its left).
std::vector<Vec2> offset_line(const std::vector<Vec2>& pts, double off) {
    // Moves each vertex along its own normal and keeps the count of points, so the result can go
    // straight to path_d.
    std::vector<Vec2> out;
    for (std::size_t i = 0; i < pts.size(); ++i) out.push_back(pts[i] + normal_at(pts, i) * off);
    return out;
}

// Calls f at every step along the road with the point and its left normal.
template <class F>
void walk(const std::vector<Vec2>& pts, double step, F&& f) {
    // The distance since the last call, kept from one segment to the next so that the spacing runs
    // on evenly round corners. The first call comes one step in, not at the road's start, and step
    // must be positive or the inner loop never ends.
    double carry = 0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[i + 1];
        const double len = a.distance_to(b);
        // Repeated points give no direction, and dividing by their length would spoil the normal.
        // Skipping them leaves carry as it was.
        if (len < 1e-9) continue;
        // The segment's direction turned a quarter and scaled to length 1. A road running right,
        // (1,0), gives (0,1), which is down the picture because SVG's y grows downward.
        const Vec2 n{-(b.y - a.y) / len, (b.x - a.x) / len};
        double s = step - carry;
        for (; s <= len; s += step) f(a + (b - a) * (s / len), n);
        // By now s is one step past the last call. With step 26 and a segment of 60 the calls fall
        // at 26 and 52, s ends at 78 and carry is 8, so the next segment starts at 18. If the
        // segment was too short for a call, this adds its length to the old carry.
        carry = len - (s - step);
    }
}

// ---- the ground -------------------------------------------------------------

// A filter painting noise as one colour, its alpha gain*noise + bias.
std::string noise_filter(const char* id, double fx, double fy, int octaves, int seed, const char* colour, double gain,
                         double bias) {
    // Skips the leading # and reads the rest as hex, so the colour must be six digits; a three
    // digit one would land in the wrong channels. "#3b4a25" gives red 0x3b, or 59 / 255 = 0.231.
    const unsigned v = static_cast<unsigned>(std::strtoul(colour + 1, nullptr, 16));
    // The first three matrix rows ignore the noise and hold the constant colour. Only the fourth
    // row reads it, from the red channel, to make the alpha.
    return fmt::format(
        "<filter id=\"{}\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" filterUnits=\"userSpaceOnUse\">"
        "<feTurbulence type=\"fractalNoise\" baseFrequency=\"{} {}\" numOctaves=\"{}\" seed=\"{}\"/>"
        "<feColorMatrix type=\"matrix\" values=\"0 0 0 0 {:.3f} 0 0 0 0 {:.3f} 0 0 0 0 {:.3f} {:.2f} 0 0 0 {:.2f}\"/>"
        "</filter>",
        id, fx, fy, octaves, seed, ((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0, gain, bias);
}

// Writes the gradients and filters that the other helpers name through url(#...). An id changed
// here must change at its uses too. The seed is shifted by a different amount for each noise, so
// that their patterns don't line up.
void defs(std::string& svg, const Palette& p, int seed) {
    svg += "<defs>";
    svg += fmt::format(
        "<linearGradient id=\"ground\" x1=\"0\" y1=\"0\" x2=\"0.3\" y2=\"1\">"
        "<stop offset=\"0\" stop-color=\"{}\"/><stop offset=\"1\" stop-color=\"{}\"/></linearGradient>"
        "<radialGradient id=\"glow\"><stop offset=\"0\" stop-color=\"{}\" stop-opacity=\"0.7\"/>"
        "<stop offset=\"0.4\" stop-color=\"{}\" stop-opacity=\"0.25\"/>"
        "<stop offset=\"1\" stop-color=\"{}\" stop-opacity=\"0\"/></radialGradient>"
        "<radialGradient id=\"dusk\" cx=\"0.22\" cy=\"0.12\" r=\"1.0\"><stop offset=\"0\" stop-color=\"#fff4d8\" "
        "stop-opacity=\"0.16\"/><stop offset=\"0.5\" stop-color=\"#fff4d8\" stop-opacity=\"0\"/>"
        "<stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.2\"/></radialGradient>"
        "<radialGradient id=\"vignette\" cx=\"0.5\" cy=\"0.5\" r=\"0.62\"><stop offset=\"0.6\" stop-color=\"#000\" "
        "stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0.55\"/></radialGradient>",
        p.ground_top, p.ground_bottom, p.glow, p.glow, p.glow);
    // With gain 3.2 and bias -1.45 the patch colour is absent where noise is below about 0.45 and
    // solid above about 0.77; noise of 0.5 gives an alpha of 0.15. Raising the bias spreads the
    // patches, raising the gain hardens their edges.
    svg += noise_filter("mottle_a", 0.0035, 0.005, 4, seed, p.patch_a, 3.2, -1.45);
    svg += noise_filter("mottle_b", 0.006, 0.008, 3, seed + 7, p.patch_b, 3.4, -1.5);
    svg += noise_filter("speck", 0.55, 0.55, 1, seed + 3, "#000000", 1.4, -0.45);
    // Relief: a bumpy height field lit from the upper left, kept as shade only.
    svg += fmt::format(
        "<filter id=\"relief\" x=\"0\" y=\"0\" width=\"1\" height=\"1\" filterUnits=\"userSpaceOnUse\">"
        "<feTurbulence type=\"fractalNoise\" baseFrequency=\"0.022\" numOctaves=\"3\" seed=\"{}\" result=\"n\"/>"
        "<feDiffuseLighting in=\"n\" surfaceScale=\"5\" diffuseConstant=\"1\" lighting-color=\"#ffffff\">"
        "<feDistantLight azimuth=\"225\" elevation=\"40\"/></feDiffuseLighting>"
        "<feColorMatrix type=\"matrix\" values=\"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 -0.9 0 0 0 0.62\"/></filter>",
        seed + 11);
    // The road's grain: speckle kept inside the road's own shape.
    svg += fmt::format(
        "<filter id=\"grain\"><feTurbulence type=\"fractalNoise\" baseFrequency=\"0.09\" numOctaves=\"2\" "
        "seed=\"{}\" result=\"n\"/><feColorMatrix in=\"n\" type=\"matrix\" values=\"0 0 0 0 0.2 0 0 0 0 0.15 0 0 0 0 "
        "0.1 1.6 0 0 0 -0.6\" result=\"d\"/><feComposite in=\"d\" in2=\"SourceAlpha\" operator=\"in\" result=\"g\"/>"
        "<feMerge><feMergeNode in=\"SourceGraphic\"/><feMergeNode in=\"g\"/></feMerge></filter>",
        seed + 5);
    // The regions reach 20% and 10% past the shape's box on each side, since a blur spreads beyond
    // the shape and would be cut off at the region's edge.
    svg +=
        "<filter id=\"soft\" x=\"-0.2\" y=\"-0.2\" width=\"1.4\" height=\"1.4\"><feGaussianBlur stdDeviation=\"5\"/>"
        "</filter><filter id=\"blur\" x=\"-0.1\" y=\"-0.1\" width=\"1.2\" height=\"1.2\">"
        "<feGaussianBlur stdDeviation=\"9\"/></filter>";
    svg += "</defs>";
}

// The opaque gradient has to come first, because the noise layers are partly transparent and tint
// what lies under them.
void ground(std::string& svg) {
    svg +=
        "<rect width=\"1920\" height=\"1080\" fill=\"url(#ground)\"/>"
        "<rect width=\"1920\" height=\"1080\" filter=\"url(#mottle_a)\"/>"
        "<rect width=\"1920\" height=\"1080\" filter=\"url(#mottle_b)\"/>"
        "<rect width=\"1920\" height=\"1080\" filter=\"url(#relief)\" opacity=\"0.55\"/>"
        "<rect width=\"1920\" height=\"1080\" filter=\"url(#speck)\" opacity=\"0.5\"/>";
}

// Small ground details: tufts, pebbles and flecks, in the zone's two tones.
void ground_details(std::string& svg, const Palette& p, Scatter& sc, int zone) {
    // Held by reference, so the draws below advance the generator that sc hands out, not a copy.
    engine::Random& rng = sc.rng();
    for (Vec2 c : sc.spots(160, ROAD_HALF_WIDTH + 10, PLOT_RADIUS + 6, 0.0, 0.4)) {
        const int kind = rng.range_int(0, 2);
        // In zone 0 no tufts grow: a kind of 0 fails this test and the next one, and ends as a
        // broad faint patch in the last branch.
        if (kind == 0 && zone != 0) {
            const char* col = (zone == 3) ? "#f4f8fc" : p.patch_a;
            svg += fmt::format(
                "<path d=\"M{0:.0f},{1:.0f} l-6,-10 M{0:.0f},{1:.0f} l0,-13 M{0:.0f},{1:.0f} l6,-10\" stroke=\"{2}\" "
                "stroke-width=\"2.5\" stroke-linecap=\"round\" opacity=\"0.8\"/>",
                c.x, c.y, col);
        } else if (kind == 1) {
            svg += fmt::format(
                "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.1f}\" ry=\"{:.1f}\" fill=\"{}\" opacity=\"0.7\"/>", c.x,
                c.y, rng.range_real(2.5, 6), rng.range_real(2, 4), p.road_edge);
        } else {
            svg += fmt::format(
                "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" opacity=\"0.35\"/>", c.x,
                c.y, rng.range_real(14, 40), rng.range_real(6, 16), rng.chance(0.5) ? p.patch_a : p.patch_b);
        }
    }
}

// ---- the road ---------------------------------------------------------------

void road_band(std::string& svg, const Palette& p, const std::vector<Vec2>& road, const BackdropInput& in,
               engine::Random& rng) {
    // The same centreline is stroked again and again at different widths, so the band's whole
    // shape comes from stroke width and not from an outline.
    const std::string d = path_d(road);
    const double w = 2.0 * ROAD_HALF_WIDTH;
    // The fill has to be switched off, because SVG fills even an open path with black by default.
    // Round joins and caps keep bends and road ends smooth.
    const char* j = "stroke-linejoin=\"round\" stroke-linecap=\"round\" fill=\"none\"";
    // A soft dark verge, then the worn edge, then the surface with its grain.
    svg += fmt::format(
        "<path d=\"{}\" stroke=\"#000\" stroke-opacity=\"0.35\" stroke-width=\"{:.0f}\" {} "
        "filter=\"url(#blur)\" transform=\"translate(5,7)\"/>",
        d, w + 26, j);
    // 16 wider than the surface, so 8 units of worn edge show on each side once the surface is
    // painted over it.
    svg += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-width=\"{:.0f}\" {} filter=\"url(#soft)\"/>", d,
                       p.road_edge, w + 16, j);
    // Opens a group that the next append closes, so the two must stay together. The filter works
    // on the group as a whole, which puts the grain over the highlight as well as the surface.
    svg += fmt::format("<g filter=\"url(#grain)\"><path d=\"{}\" stroke=\"{}\" stroke-width=\"{:.0f}\" {}/>", d, p.road,
                       w, j);
    // The light side of the band.
    svg += fmt::format(
        "<path d=\"{}\" stroke=\"#ffffff\" stroke-opacity=\"0.10\" stroke-width=\"{:.0f}\" {} "
        "transform=\"translate(-3,-4)\"/></g>",
        d, w * 0.55, j);
    // Each case only adds marks over the finished band. The stones after the switch are laid for
    // all surfaces.
    switch (p.surface) {
        case Surface::Earth:
            // Two soft ruts, 13 units either side of the centreline.
            for (double off : {-13.0, 13.0})
                svg += fmt::format(
                    "<path d=\"{}\" stroke=\"{}\" stroke-opacity=\"0.55\" stroke-width=\"6\" {} "
                    "filter=\"url(#soft)\"/>",
                    path_d(offset_line(road, off)), p.seam, j);
            break;
        case Surface::Boardwalk:
            // A dash of 3 and a gap of 17 on a stroke almost as wide as the road draws a thin line
            // across it every 20 units, the gaps between planks. It leaves out j because round
            // caps would lengthen each dash by half the stroke width at both ends and run them
            // together.
            svg += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-width=\"{:.0f}\" stroke-dasharray=\"3 17\" {}/>", d,
                               p.seam, w - 6, "fill=\"none\"");
            for (double off : {-ROAD_HALF_WIDTH + 3, ROAD_HALF_WIDTH - 3})
                svg += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-width=\"4\" {}/>",
                                   path_d(offset_line(road, off)), OUTLINE, j);
            break;
        case Surface::Flagstone:
        case Surface::Bone: {
            // The same dash trick with butt caps: a cross joint every 28 units, stopping 2 units
            // short of each side.
            svg += fmt::format(
                "<path d=\"{}\" stroke=\"{}\" stroke-opacity=\"0.6\" stroke-width=\"{:.0f}\" "
                "stroke-dasharray=\"2 26\" fill=\"none\"/>",
                d, p.seam, w - 4);
            svg += fmt::format("<path d=\"{}\" stroke=\"{}\" stroke-opacity=\"0.6\" stroke-width=\"2\" {}/>",
                               path_d(offset_line(road, 0.0)), p.seam, j);
            // Bone shares the flagstone joints and adds pale chips. Only this surface takes these
            // random draws, so changing a zone's surface also changes its border stones.
            if (p.surface == Surface::Bone)
                walk(road, 64, [&](Vec2 c, Vec2 n) {
                    const Vec2 q = c + n * rng.range_real(-20, 20);
                    svg += fmt::format(
                        "<path d=\"M{:.0f},{:.0f} l10,3\" stroke=\"#f4efe2\" stroke-width=\"4\" "
                        "stroke-linecap=\"round\" opacity=\"0.7\"/>",
                        q.x, q.y);
                });
            break;
        }
        case Surface::Crust:
            // The glowing lines run 2 units outside the surface. At 3 wide they cover 0.5 to 3.5
            // units beyond it, which lies on the worn edge.
            for (double off : {-ROAD_HALF_WIDTH - 2, ROAD_HALF_WIDTH + 2})
                svg += fmt::format(
                    "<path d=\"{}\" stroke=\"{}\" stroke-opacity=\"0.55\" stroke-width=\"3\" {} "
                    "stroke-dasharray=\"30 14 8 20\"/>",
                    path_d(offset_line(road, off)), p.glow, j);
            svg += fmt::format(
                "<path d=\"{}\" stroke=\"{}\" stroke-opacity=\"0.6\" stroke-width=\"{:.0f}\" "
                "stroke-dasharray=\"2 34\" fill=\"none\"/>",
                d, p.seam, w - 10);
            break;
    }
    // Border stones along both edges, kept off the plots.
    walk(road, 26, [&](Vec2 c, Vec2 n) {
        // A step without a stone still uses up a draw, and the 26 unit spacing goes on from it, so
        // the gaps look irregular.
        if (!rng.chance(0.55)) return;
        const double side = rng.chance(0.5) ? 1.0 : -1.0;
        // The stone's centre sits 2 to 7 units beyond the road's edge, on the side just chosen.
        const Vec2 q = c + n * (side * (ROAD_HALF_WIDTH + rng.range_real(2, 7)));
        // The margin of 8 is a little more than the largest stone radius, 7.5. A rejected stone
        // returns before its radius is drawn, so moving one plot can change the stones further
        // along.
        for (const Vec2& pl : in.plots)
            if (pl.distance_to(q) < PLOT_RADIUS + 8) return;
        const double r = rng.range_real(3.5, 7.5);
        // The second ellipse is a highlight shifted up and left by 0.3 r. For r = 5 it is 2 by
        // 1.25 and sits 1.5 units off centre, well inside the stone.
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.1f}\" ry=\"{:.1f}\" fill=\"{}\" stroke=\"{}\" "
            "stroke-width=\"1.5\"/><ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.1f}\" ry=\"{:.1f}\" fill=\"#fff\" "
            "opacity=\"0.25\"/>",
            q.x, q.y, r, r * 0.75, p.rim, OUTLINE, q.x - r * 0.3, q.y - r * 0.3, r * 0.4, r * 0.25);
    });
}

// A pad of the zone's stone or earth under every plot: worn face, a rim, lit from the upper left.
void plot_pads(std::string& svg, const Palette& p, const std::vector<Vec2>& plots) {
    for (const Vec2& c : plots) {
        // r is the outer rim and f the worn face, which leaves a rim 10 units wide. Heights are
        // multiplied by 0.82 throughout, so the pad looks like a disc seen at a slant.
        const double r = PLOT_RADIUS - 2, f = r - 10;
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#000\" opacity=\"0.4\" "
            "filter=\"url(#soft)\"/>",
            c.x + 5, c.y + 7, r + 2, (r + 2) * 0.82);
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" stroke=\"{}\" "
            "stroke-width=\"2.5\"/>",
            c.x, c.y, r, r * 0.82, p.rim, OUTLINE);
        // The rim's stones, their joints and a lit upper-left edge.
        for (int k = 0; k < 12; ++k) {
            // Twelve joints 30 degrees apart, each from 5 units inside the rim's edge to 1 unit
            // outside. The sine takes the same 0.82 as the ellipse, or the joints would leave the
            // rim at top and bottom. For k = 3 the joint points straight down the picture.
            const double a = k * engine::TAU / 12.0;
            const Vec2 q{c.x + std::cos(a) * (r - 5), c.y + std::sin(a) * (r - 5) * 0.82};
            const Vec2 o{c.x + std::cos(a) * (r + 1), c.y + std::sin(a) * (r + 1) * 0.82};
            svg += fmt::format(
                "<path d=\"M{:.1f},{:.1f} L{:.1f},{:.1f}\" stroke=\"{}\" stroke-width=\"1.5\" "
                "opacity=\"0.6\"/>",
                q.x, q.y, o.x, o.y, OUTLINE);
        }
        // Runs from the rim's left end to its top. The sweep flag of 1 takes it clockwise along
        // the rim; with 0 it would bend inward.
        svg += fmt::format(
            "<path d=\"M{:.1f},{:.1f} A{:.0f},{:.0f} 0 0 1 {:.1f},{:.1f}\" stroke=\"#fff\" stroke-opacity=\"0.35\" "
            "stroke-width=\"3\" fill=\"none\"/>",
            c.x - r + 3, c.y, r - 3, (r - 3) * 0.82, c.x, c.y - (r - 3) * 0.82);
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" stroke=\"{}\" "
            "stroke-width=\"2\"/><ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" "
            "fill=\"#000\" opacity=\"0.18\"/>",
            c.x, c.y, f, f * 0.82, p.pad, OUTLINE, c.x + 3, c.y + 3, f * 0.7, f * 0.5);
    }
}

// Returns the picture's contents without the outer svg tags, so that both public painters can wrap
// them and the preview can add to them.
std::string body(const BackdropInput& in) {
    // A zone outside 0 to 10 is painted as zone 1, which keeps the index inside the eleven
    // palettes.
    const int zone = in.zone >= 0 && in.zone <= 10 ? in.zone : 1;
    const Palette& p = PALETTES[zone];
    engine::Random rng(in.seed);
    Scatter sc(in, rng);
    std::string svg;
    // The filters get the seed cut to below 997, while the generator takes it whole. Seeds 3 and
    // 1000 therefore share their noise patterns but not their random draws.
    defs(svg, p, static_cast<int>(in.seed % 997));
    ground(svg);
    ground_details(svg, p, sc, zone);
    std::string flat, over;
    Layers L;
    // Props are worked out before the roads but written in parts: the flat ones go under the roads
    // now, and the rest waits in over and L until roads and pads are down.
    zone_props(flat, over, L, zone, p, sc);
    svg += flat;
    // One road is finished, stones included, before the next begins, so where two cross the later
    // one covers the earlier.
    for (const auto& r : in.roads) road_band(svg, p, r, in, rng);
    plot_pads(svg, p, in.plots);
    // Opacity and blur apply to the group as one image, so solid shadows that overlap merge into a
    // single tone instead of darkening each other.
    svg += "<g fill=\"#000\" opacity=\"0.4\" filter=\"url(#soft)\">" + L.shadows + "</g>";
    // Lower keys are painted first and higher ones cover them. The sort is stable, so items with
    // equal keys keep the order they were added in: keys 300, 120, 300 become 120, then the two
    // 300s as they came.
    std::stable_sort(L.items.begin(), L.items.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& item : L.items) svg += item.second;
    svg += over;
    // Screen blending can only lighten what is beneath, so the glows must come after the things
    // they light up.
    svg += "<g style=\"mix-blend-mode:screen\">" + L.glows + "</g>";
    // Painted last so that the warm light and the dark corners fall on everything alike.
    svg +=
        "<rect width=\"1920\" height=\"1080\" fill=\"url(#dusk)\"/>"
        "<rect width=\"1920\" height=\"1080\" fill=\"url(#vignette)\"/>";
    return svg;
}

// The size here matches the full-field rects in ground, body and the caption bar, so all of them
// have to change together. Whoever uses it must add the closing tag.
constexpr const char* HEAD =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">";

}  // namespace

std::string paint_backdrop(const BackdropInput& in) { return std::string(HEAD) + body(in) + "</svg>\n"; }
// The markers and caption come after body's markup and so lie on top of the finished picture, the
// dusk and vignette included.
std::string paint_preview(const BackdropInput& in, const std::string& caption) {
    std::string text;
    // One pass over the caption, so the & of an inserted entity is never escaped again: "a<b & c"
    // becomes "a&lt;b &amp; c". Quotes can stay as they are, because the text goes between tags
    // and not into an attribute.
    for (char c : caption) {
        if (c == '&')
            text += "&amp;";
        else if (c == '<')
            text += "&lt;";
        else if (c == '>')
            text += "&gt;";
        else
            text += c;
    }
    std::string svg = std::string(HEAD) + body(in);
    // For each plot, a dashed circle at the road distance limit and an opaque marker that hides
    // most of the painted pad.
    for (const Vec2& c : in.plots) {
        svg += fmt::format(
            "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.0f}\" fill=\"#f4e8d2\" fill-opacity=\"0.06\" "
            "stroke=\"#f4e8d2\" "
            "stroke-opacity=\"0.45\" stroke-width=\"2\" stroke-dasharray=\"10 8\"/>",
            c.x, c.y, stage_rules::PLOT_MAX_ROAD_DISTANCE);
        svg += fmt::format(
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#8a7658\" stroke=\"{}\" "
            "stroke-width=\"3\"/>"
            "<ellipse cx=\"{:.1f}\" cy=\"{:.1f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"#b39c76\"/>",
            c.x, c.y, stage_rules::PLOT_RADIUS - 3, (stage_rules::PLOT_RADIUS - 3) * 0.82, OUTLINE, c.x - 4, c.y - 4,
            stage_rules::PLOT_RADIUS - 14, (stage_rules::PLOT_RADIUS - 14) * 0.82);
    }
    // The bar is translucent and has to precede the text, or it would dim it. The closing svg tag
    // is at the end of this string.
    svg += fmt::format(
        "<rect x=\"0\" y=\"0\" width=\"1920\" height=\"84\" fill=\"#000\" opacity=\"0.55\"/>"
        "<text x=\"40\" y=\"60\" font-family=\"serif\" font-size=\"48\" fill=\"#edcc8b\">{}</text></svg>\n",
        text);
    return svg;
}

}  // namespace stage_designer
