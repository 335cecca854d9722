// The zones' props for the backdrop painter, in the house style: outlined, one shade and
// one highlight, lit from the upper left, each with a soft shadow to its lower right.
#include <fmt/format.h>

#include <cmath>
#include <tuple>

#include "tools/stage_designer/backdrop_parts.h"

namespace stage_designer::backdrop_parts {

namespace {

using stage_rules::PLOT_RADIUS;
using stage_rules::ROAD_HALF_WIDTH;

// ---- the zones' props -------------------------------------------------------
// Every prop is outlined, with one shade and one highlight; its foot is at c.

void shadow(Layers& L, Vec2 c, double rx) {
    // No fill is set here, so the ellipse takes whatever the element it is placed in supplies. The
    // offset grows with the prop: rx 36 puts the centre 16 to the right and 3 below the foot, 40
    // wide and 14 high as radii. The squashed height makes it lie on the ground.
    L.shadows += fmt::format("<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\"/>", c.x + rx * 0.45,
                             c.y + 3, rx * 1.1, rx * 0.4);
}

// Goes into its own string rather than into the prop's item, so a halo has no depth of its own.
// The fill refers to a gradient with the id glow, which the finished document has to define; the
// halo's colour therefore comes from there and not from the prop's own colours.
void glow(Layers& L, Vec2 c, double r) {
    L.glows += fmt::format("<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.0f}\" fill=\"url(#glow)\"/>", c.x, c.y, r);
}

// The text in extra is pasted into the tag as it stands, so it must be whole attributes, such as
// INK or an opacity. Left empty, the circle has no outline. One decimal is kept because some radii
// are tiny: a berry of 2.5 at scale 0.9 is 2.25 and would lose its size in whole units.
std::string blob(Vec2 c, double r, const char* fill, const char* extra = "") {
    return fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"{:.1f}\" fill=\"{}\" {}/>", c.x, c.y, r, fill, extra);
}

// Repeats the colour of OUTLINE as literal text, so a change of outline colour has to be made in
// both places or filled shapes and stroked ones will no longer match.
constexpr const char* INK = "stroke=\"#1e1008\" stroke-width=\"2\"";

// Builds the tree from back to front in one string: trunk, dark backing, three leaf discs, shade,
// highlight. SVG paints in document order, so moving a piece changes what covers what. At scale 1
// the crown tops out 93 above the foot (68 + 25).
void oak(Layers& L, Vec2 c, double s, const char* leaf, const char* dark, const char* light) {
    shadow(L, c, 36 * s);
    // The path uses relative steps from the left foot: in by 3, across 8, out by 3. The trunk is
    // thus 14 wide at the ground and 8 at the top, before scaling.
    std::string g =
        fmt::format("<path d=\"M{:.0f},{:.0f} l{:.0f},{:.0f} l{:.0f},0 l{:.0f},{:.0f} Z\" fill=\"#5a3a22\" {}/>",
                    c.x - 7 * s, c.y, 3 * s, -36 * s, 8 * s, 3 * s, 36 * s, INK);
    // An outline-coloured disc behind the leaves. It fills the gaps between the three leaf discs,
    // which would otherwise let the ground show through the crown.
    g += blob({c.x, c.y - 56 * s}, 34 * s, OUTLINE);
    // Offsets and radius of each leaf disc, unscaled. The first entry names the tuple type, and
    // the bare braces after it take that type from it.
    for (auto [dx, dy, r] : {std::tuple{-18.0, -52.0, 22.0}, {18.0, -50.0, 22.0}, {0.0, -68.0, 25.0}})
        g += blob({c.x + dx * s, c.y + dy * s}, r * s, leaf, INK);
    // Shade to the lower right and highlight to the upper left, both laid over the leaves with
    // some transparency so that the leaf colour and the inner outlines still show.
    g += blob({c.x + 12 * s, c.y - 46 * s}, 16 * s, dark, "opacity=\"0.8\"");
    g += blob({c.x - 8 * s, c.y - 74 * s}, 11 * s, light, "opacity=\"0.75\"");
    // The depth key is the foot and not the top of the crown, so overlap between props follows
    // where they stand, whatever their height. Every standing prop here passes c.y for the same
    // reason.
    L.add(c.y, g);
}

// Three triangular tiers over a short trunk. snow may be null, in which case the tiers are lit
// with light instead.
void pine(Layers& L, Vec2 c, double s, const char* leaf, const char* light, const char* snow) {
    shadow(L, c, 26 * s);
    std::string g =
        fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#4a3020\" {}/>",
                    c.x - 4 * s, c.y - 16 * s, 8 * s, 16 * s, INK);
    // Tiers go from the bottom up, so each covers the tip of the one below. At scale 1 the bases
    // lie 14, 36 and 58 above the foot, the half widths are 30, 23 and 16, and each tip is 38
    // above its base. The first tip, at 52, is hidden behind the second tier, which starts at 36.
    for (int k = 0; k < 3; ++k) {
        const double base = c.y - (14 + 22 * k) * s, half = (30 - 7 * k) * s, top = base - 38 * s;
        g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" {}/>", c.x - half,
                         base, c.x, top, c.x + half, base, leaf, INK);
        // The lit face is a thin triangle kept to the left of the trunk line, from 0.8 to 0.2 of
        // the tier's half width. The test on snow also keeps a null pointer from reaching the
        // formatter.
        g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" opacity=\"0.7\"/>",
                         c.x - half * 0.8, base - 3 * s, c.x - 1, top + 6 * s, c.x - half * 0.2, base - 3 * s,
                         snow ? snow : light);
    }
    L.add(c.y, g);
}

// Made like the oak's crown but resting on the ground: backing disc first, then three outlined
// leaf discs, then the highlight. berry may be null for a bush without berries.
void bush(Layers& L, Vec2 c, double s, const char* leaf, const char* light, const char* berry) {
    shadow(L, c, 24 * s);
    std::string g = blob({c.x, c.y - 14 * s}, 20 * s, OUTLINE);
    for (auto [dx, dy, r] : {std::tuple{-12.0, -10.0, 13.0}, {12.0, -10.0, 13.0}, {0.0, -18.0, 15.0}})
        g += blob({c.x + dx * s, c.y + dy * s}, r * s, leaf, INK);
    g += blob({c.x - 5 * s, c.y - 24 * s}, 6 * s, light, "opacity=\"0.8\"");
    // The berries are drawn last so that no leaf hides them, and without an outline, which at a
    // radius of 2.5 would swallow most of the colour.
    if (berry)
        for (auto [dx, dy] : {std::pair{6.0, -12.0}, {-10.0, -6.0}, {12.0, -20.0}})
            g += blob({c.x + dx * s, c.y + dy * s}, 2.5 * s, berry);
    L.add(c.y, g);
}

// The arguments are numbered because several are used more than once. The cut height, 16 above the
// foot, is both the top of the bark's sides and the centre of the cut face, and both are 14 to
// either side, so the ellipse caps the bark exactly. The inner ring is stroked in the bark colour.
void stump(Layers& L, Vec2 c, double s, const char* bark, const char* ring) {
    shadow(L, c, 18 * s);
    L.add(c.y,
          fmt::format(
              "<path d=\"M{0:.0f},{1:.0f} L{0:.0f},{2:.0f} L{3:.0f},{2:.0f} L{3:.0f},{1:.0f} Z\" fill=\"{4}\" {5}/>"
              "<ellipse cx=\"{6:.0f}\" cy=\"{2:.0f}\" rx=\"{7:.0f}\" ry=\"{8:.0f}\" fill=\"{9}\" {5}/>"
              "<ellipse cx=\"{6:.0f}\" cy=\"{2:.0f}\" rx=\"{10:.0f}\" ry=\"{11:.0f}\" fill=\"none\" "
              "stroke=\"{4}\" stroke-width=\"1.5\"/>",
              c.x - 14 * s, c.y, c.y - 16 * s, c.x + 14 * s, bark, INK, c.x, 14 * s, 6 * s, ring, 7 * s, 3 * s));
}

// Unlike the other props, this one is not centred on c: c is near the left post, and the rails run
// from 4 to its left to 62 to its right. Their whole length is 66, the half width zone_props asks
// for when it places fences.
void fence(Layers& L, Vec2 c, double s, const char* wood, engine::Random& rng) {
    // Drawn once and shared by the rails and the posts. A separate draw for each would pull the
    // posts away from the rails. A positive tilt makes the right end lower, since y grows
    // downwards.
    const double tilt = rng.range_real(-8, 8);
    // Shifted to the right because the fence extends that way from c.
    shadow(L, {c.x + 20 * s, c.y}, 34 * s);
    std::string g;
    // Two rails, 12 and 24 above the foot. Each is stroked twice on the same line, 7 wide in the
    // outline colour and then 3.5 in wood, which leaves a dark edge of 1.75 on both sides. The
    // order matters: the wider stroke would cover the wood.
    for (int k = 0; k < 2; ++k)
        g += fmt::format(
            "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f}\" stroke=\"{}\" stroke-width=\"{:.0f}\" "
            "stroke-linecap=\"round\"/><path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f}\" stroke=\"{}\" "
            "stroke-width=\"{:.0f}\" stroke-linecap=\"round\"/>",
            c.x - 4 * s, c.y - (12 + 12 * k) * s, c.x + 62 * s, c.y - (12 + 12 * k) * s + tilt * s, OUTLINE, 7 * s,
            c.x - 4 * s, c.y - (12 + 12 * k) * s, c.x + 62 * s, c.y - (12 + 12 * k) * s + tilt * s, wood, 3.5 * s);
    // Posts stand at -3, 26 and 55 and are moved down by none, half and all of the tilt, so they
    // follow the rails. With a tilt of 8 at scale 1 they shift by 0, 4 and 8, feet included. The
    // product is already a double when it is divided by 2, so the middle post keeps its half.
    for (int k = 0; k < 3; ++k)
        g += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"{}\" {}/>",
                         c.x + (k * 29 - 3) * s, c.y - 32 * s + tilt * s * k / 2, 7 * s, 32 * s, wood, INK);
    L.add(c.y, g);
}

// The light colour fills just the pane; the halo around it uses the shared gradient. The pane
// spans 40 to 56 above the foot and sits on top of the 40 high post, with a pale streak on its
// left half.
void lantern(Layers& L, Vec2 c, double s, const char* light) {
    shadow(L, c, 10 * s);
    glow(L, {c.x, c.y - 46 * s}, 60 * s);
    L.add(c.y,
          fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#3a2a1c\" {}/>"
                      "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" rx=\"3\" fill=\"{}\" {}/>"
                      "<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#fff8e0\" "
                      "opacity=\"0.8\"/>",
                      c.x - 3 * s, c.y - 40 * s, 6 * s, 40 * s, INK, c.x - 8 * s, c.y - 56 * s, 16 * s, 16 * s, light,
                      INK, c.x - 4 * s, c.y - 52 * s, 4 * s, 7 * s));
}

// A five-pointed outline whose peak, 44 up, lies slightly left of the middle. cap may be null;
// when given, it recolours the lit left face, as for snow, and adds no shape of its own.
void rock(Layers& L, Vec2 c, double s, const char* fill, const char* light, const char* cap) {
    shadow(L, c, 30 * s);
    std::string g = fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" {}/>",
        c.x - 30 * s, c.y, c.x - 22 * s, c.y - 30 * s, c.x - 4 * s, c.y - 44 * s, c.x + 20 * s, c.y - 30 * s,
        c.x + 30 * s, c.y, fill, INK);
    // The lit face is set in from the left edge by about 2 to 4 units, so the outline drawn before
    // it stays visible there.
    g += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" "
        "opacity=\"0.8\"/>",
        c.x - 26 * s, c.y - 4 * s, c.x - 20 * s, c.y - 28 * s, c.x - 4 * s, c.y - 40 * s, c.x - 8 * s, c.y - 8 * s,
        cap ? cap : light);
    // The right side is darkened with translucent black, which works for any fill and saves a
    // separate shade colour per rock.
    g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"#000\" opacity=\"0.25\"/>",
                     c.x + 4 * s, c.y, c.x + 18 * s, c.y - 28 * s, c.x + 28 * s, c.y);
    L.add(c.y, g);
}

// The trunk and all its branches form one path string, which is then stroked twice. Doing the two
// strokes branch by branch would put outlines across the joints.
void dead_tree(Layers& L, Vec2 c, double s, const char* bark, engine::Random& rng) {
    shadow(L, c, 22 * s);
    std::string d = fmt::format("M{:.0f},{:.0f} L{:.0f},{:.0f}", c.x, c.y, c.x + 2 * s, c.y - 60 * s);
    // Branches leave the trunk 26, 36, 46 and 56 above the foot, starting on the left and changing
    // sides each time, so the highest is still below the trunk's tip at 60. Each one begins with
    // its own move command, which lets them share the path.
    for (int k = 0; k < 4; ++k) {
        const double y = c.y - (26 + 10 * k) * s, dir = k % 2 ? 1.0 : -1.0;
        // A branch first goes out 14 to 24 and up 10 to 18, then turns steeper with a fixed step
        // of 6 out and 10 up. The minus signs are needed because up is negative y.
        d += fmt::format(" M{:.0f},{:.0f} l{:.0f},{:.0f} l{:.0f},{:.0f}", c.x + 1 * s, y,
                         dir * rng.range_real(14, 24) * s, -rng.range_real(10, 18) * s, dir * 6 * s, -10 * s);
    }
    // The same path in the outline colour at 8 wide, then in bark at 4.5, leaving 1.75 of outline
    // on either side.
    L.add(c.y, fmt::format("<path d=\"{0}\" stroke=\"{1}\" stroke-width=\"{2:.1f}\" fill=\"none\" "
                           "stroke-linecap=\"round\"/><path d=\"{0}\" stroke=\"{3}\" stroke-width=\"{4:.1f}\" "
                           "fill=\"none\" stroke-linecap=\"round\"/>",
                           d, OUTLINE, 8 * s, bark, 4.5 * s));
}

// Takes no scale: the variety comes from random stems. It adds no shadow either, and a tuft can
// stand in a pool when the caller has turned wading on.
void reeds(Layers& L, Vec2 c, engine::Random& rng, const char* stem, const char* head) {
    std::string g;
    for (int k = 0; k < 6; ++k) {
        // The foot is spread up to 14 to either side of c, and the tip up to 10 from its own foot.
        // The curve's control point is straight above the foot at half height, so a stem leaves
        // the ground upright and bends further up.
        const double x = c.x + rng.range_real(-14, 14), h = rng.range_real(30, 52);
        const double tx = x + rng.range_real(-10, 10);
        g += fmt::format(
            "<path d=\"M{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f}\" stroke=\"{}\" stroke-width=\"3\" "
            "fill=\"none\"/>",
            x, c.y, x, c.y - h * 0.5, tx, c.y - h, stem);
        // Stems 0, 2 and 4 get a head, centred 4 below the tip so that it wraps the end of the
        // stem.
        if (k % 2 == 0)
            g += fmt::format("<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"3\" ry=\"7\" fill=\"{}\" {}/>", tx, c.y - h + 4,
                             head, INK);
    }
    L.add(c.y, g);
}

// Appends straight to the given string, with no depth entry, so pools overlap in the order they
// are drawn. The height is 0.6 of the width, and Scatter::clear tests against an ellipse of the
// same flattening, slightly larger than the rim here. Change the ratio in both places or props
// will stand in the water.
void pool(std::string& svg, Vec2 c, double r, const char* water, const char* rim, const char* light) {
    // The blurred rim comes first and is larger than the water, which then covers its middle. For
    // r = 100 the rim has radii 110 and 68 and the water 100 and 60, so a soft band is left around
    // the edge.
    svg += fmt::format(
        "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" opacity=\"0.6\" "
        "filter=\"url(#soft)\"/>",
        c.x, c.y, r + 10, r * 0.6 + 8, rim);
    svg += fmt::format(
        "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" stroke=\"{}\" "
        "stroke-width=\"2\"/>",
        c.x, c.y, r, r * 0.6, water, OUTLINE);
    // A faint glint in the upper part of the water, left of the middle: for r = 100 it runs from
    // 50 left of the centre to 10 right of it.
    svg += fmt::format(
        "<path d=\"M{:.0f},{:.0f} q{:.0f},{:.0f} {:.0f},0\" stroke=\"{}\" stroke-width=\"3\" "
        "fill=\"none\" opacity=\"0.35\"/>",
        c.x - r * 0.5, c.y - r * 0.25, r * 0.3, -r * 0.12, r * 0.6, light);
}

// Painted from back to front: stilts, wall, window, roof, roof highlight. The wall reaches down to
// 28, over the top of the 30 high stilts, and the roof's edge at 60 covers the wall's top at 64,
// so no gap appears at either joint after rounding.
void stilt_hut(Layers& L, Vec2 c, double s, const char* wood, const char* roof) {
    shadow(L, c, 40 * s);
    std::string g;
    for (double dx : {-24.0, 24.0})
        g += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#3a2a1c\" {}/>",
                         c.x + (dx - 3) * s, c.y - 30 * s, 6 * s, 30 * s, INK);
    g += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"{}\" {}/>",
                     c.x - 30 * s, c.y - 64 * s, 60 * s, 36 * s, wood, INK);
    g += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#ffcf70\" {}/>",
                     c.x - 6 * s, c.y - 54 * s, 12 * s, 12 * s, INK);
    g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" {}/>", c.x - 40 * s,
                     c.y - 60 * s, c.x, c.y - 94 * s, c.x + 40 * s, c.y - 60 * s, roof, INK);
    g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"#fff\" opacity=\"0.18\"/>",
                     c.x - 34 * s, c.y - 62 * s, c.x, c.y - 90 * s, c.x - 6 * s, c.y - 62 * s);
    // Centred on the window, which spans 42 to 54 above the foot.
    glow(L, {c.x, c.y - 48 * s}, 40 * s);
    L.add(c.y, g);
}

// Floats 30 above its spot and casts no shadow, yet is still sorted by the spot on the ground. The
// white core is drawn second and a little up and left, or the coloured disc would hide it.
void wisp(Layers& L, Vec2 c, double s, const char* light) {
    glow(L, {c.x, c.y - 30 * s}, 44 * s);
    L.add(c.y, blob({c.x, c.y - 30 * s}, 5 * s, light, "opacity=\"0.9\"") +
                   blob({c.x - 1.5 * s, c.y - 31.5 * s}, 2 * s, "#ffffff"));
}

// Numbered arguments let the outline and the highlight share their corners. The rounded top is a
// quadratic curve, which reaches halfway to its control point: shoulders at 34 and a control point
// at 56 give a top 45 above the foot. The cross is stroked last, over both.
void tomb(Layers& L, Vec2 c, double s, const char* stone, const char* light) {
    shadow(L, c, 22 * s);
    L.add(c.y, fmt::format("<path d=\"M{0:.0f},{1:.0f} L{0:.0f},{2:.0f} Q{3:.0f},{4:.0f} {5:.0f},{2:.0f} "
                           "L{5:.0f},{1:.0f} Z\" fill=\"{6}\" {7}/><path d=\"M{0:.0f},{1:.0f} L{0:.0f},{2:.0f} "
                           "Q{8:.0f},{9:.0f} {3:.0f},{4:.0f} L{3:.0f},{1:.0f} Z\" fill=\"{10}\" opacity=\"0.5\"/>"
                           "<path d=\"M{3:.0f},{11:.0f} L{3:.0f},{12:.0f} M{13:.0f},{14:.0f} L{15:.0f},{14:.0f}\" "
                           "stroke=\"#4a4450\" stroke-width=\"3\"/>",
                           c.x - 16 * s, c.y, c.y - 34 * s, c.x, c.y - 56 * s, c.x + 16 * s, stone, INK, c.x - 12 * s,
                           c.y - 50 * s, light, c.y - 42 * s, c.y - 18 * s, c.x - 8 * s, c.y - 34 * s, c.x + 8 * s));
}

// One outline serves both states. broken lowers the shaft and skews its top; otherwise the offsets
// are zero and the top is flat.
void column(Layers& L, Vec2 c, double s, const char* stone, const char* light, bool broken) {
    shadow(L, c, 20 * s);
    // Already scaled, so the lines below use h without multiplying by s again.
    const double h = (broken ? 46 : 84) * s;
    std::string g = fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"{}\" {}/>",
                                c.x - 18 * s, c.y - 10 * s, 36 * s, 10 * s, stone, INK);
    // For a broken column at scale 1 the top runs from 46 on the left to a point at 54 and down to
    // 36 on the right. When intact, the last two top points fall together at the right corner,
    // which does not change the shape.
    g += fmt::format(
        "<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" "
        "fill=\"{}\" {}/>",
        c.x - 12 * s, c.y - 10 * s, c.x - 12 * s, c.y - h, c.x + (broken ? 2 : 12) * s, c.y - h - (broken ? 8 : 0) * s,
        c.x + 12 * s, c.y - h + (broken ? 10 : 0) * s, c.x + 12 * s, c.y - 10 * s, stone, INK);
    // The light strip starts 4 below the top and is 16 shorter than h, so it ends 12 above the
    // foot, just clear of the 10 high base.
    g += fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"{}\" opacity=\"0.6\"/>",
                     c.x - 9 * s, c.y - h + 4 * s, 5 * s, h - 16 * s, light);
    L.add(c.y, g);
}

// The tapered stone is painted before its rune, an upright stroke from 74 down to 44 with a
// crossbar at 60. The rune colour is given by the caller, while the halo behind it uses the shared
// gradient.
void obelisk(Layers& L, Vec2 c, double s, const char* stone, const char* rune) {
    shadow(L, c, 20 * s);
    glow(L, {c.x, c.y - 50 * s}, 46 * s);
    L.add(c.y, fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" "
                           "fill=\"{}\" {}/><path d=\"M{:.0f},{:.0f} l0,{:.0f} M{:.0f},{:.0f} l{:.0f},{:.0f}\" "
                           "stroke=\"{}\" stroke-width=\"{:.1f}\"/>",
                           c.x - 14 * s, c.y, c.x - 9 * s, c.y - 86 * s, c.x, c.y - 100 * s, c.x + 9 * s, c.y - 86 * s,
                           c.x + 14 * s, c.y, stone, INK, c.x, c.y - 74 * s, 30 * s, c.x - 5 * s, c.y - 60 * s, 10 * s,
                           0.0, rune, 3 * s));
}

// Three shards on one foot line. lit adds the halo and changes nothing in the shards themselves.
void crystal(Layers& L, Vec2 c, double s, const char* fill, const char* light, bool lit) {
    shadow(L, c, 22 * s);
    if (lit) glow(L, {c.x, c.y - 26 * s}, 50 * s);
    std::string g;
    // Each entry is offset, height and half width. The tallest shard comes last so that it stands
    // in front of the two at its sides.
    for (auto [dx, h, w] : {std::tuple{-12.0, 38.0, 8.0}, {12.0, 32.0, 8.0}, {0.0, 58.0, 11.0}}) {
        const double x = c.x + dx * s;
        // The top is cut at a slant: its right corner is 10 lower than its left, so the middle
        // shard goes from 58 to 48.
        g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" {}/>",
                         x - w * s, c.y, x - w * 0.5 * s, c.y - h * s, x + w * 0.6 * s, c.y - (h - 10) * s, x + w * s,
                         c.y, fill, INK);
        // The lit face starts at the high left corner and narrows the shard to a bright left side;
        // its foot stays 3 to 4 above the ground line to leave the outline showing.
        g += fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} Z\" fill=\"{}\" opacity=\"0.7\"/>",
                         x - w * 0.5 * s, c.y - h * s, x, c.y - 4 * s, x - w * 0.8 * s, c.y - 3 * s, light);
    }
    L.add(c.y, g);
}

// The cap is a quadratic curve with its ends at 16 and its control point at 48, so its top is 32
// above the foot. It is drawn after the stem, whose top at 18 it covers. The spots follow, and
// both lie under that curve.
void mushroom(Layers& L, Vec2 c, double s, const char* cap, const char* spot, bool lit) {
    shadow(L, c, 16 * s);
    if (lit) glow(L, {c.x, c.y - 18 * s}, 36 * s);
    L.add(c.y, fmt::format("<rect x=\"{:.0f}\" y=\"{:.0f}\" width=\"{:.0f}\" height=\"{:.0f}\" fill=\"#e8e0c0\" {}/>"
                           "<path d=\"M{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f} Z\" fill=\"{}\" {}/>{}{}",
                           c.x - 4 * s, c.y - 18 * s, 8 * s, 18 * s, INK, c.x - 20 * s, c.y - 16 * s, c.x, c.y - 48 * s,
                           c.x + 20 * s, c.y - 16 * s, cap, INK, blob({c.x - 7 * s, c.y - 26 * s}, 3.5 * s, spot),
                           blob({c.x + 5 * s, c.y - 22 * s}, 2.5 * s, spot)));
}

// Casts no shadow, as the pieces lie flat. Both crossing strokes share a path, so the outline of
// both is laid down before the colour of either, and no dark edge cuts through the crossing.
void bones(Layers& L, Vec2 c, double s, const char* bone) {
    L.add(c.y, fmt::format("<path d=\"M{:.0f},{:.0f} l{:.0f},{:.0f} M{:.0f},{:.0f} l{:.0f},{:.0f}\" stroke=\"{}\" "
                           "stroke-width=\"{:.1f}\" stroke-linecap=\"round\"/><path d=\"M{:.0f},{:.0f} l{:.0f},{:.0f} "
                           "M{:.0f},{:.0f} l{:.0f},{:.0f}\" stroke=\"{}\" stroke-width=\"{:.1f}\" "
                           "stroke-linecap=\"round\"/>{}",
                           c.x - 14 * s, c.y - 4 * s, 26 * s, -6 * s, c.x - 8 * s, c.y - 12 * s, 20 * s, 10 * s,
                           OUTLINE, 7 * s, c.x - 14 * s, c.y - 4 * s, 26 * s, -6 * s, c.x - 8 * s, c.y - 12 * s, 20 * s,
                           10 * s, bone, 3.5 * s, blob({c.x + 16 * s, c.y - 10 * s}, 7 * s, bone, INK)));
}

// The legs meet 22 above the foot, behind the bowl that spans 20 to 30, so their joint is hidden.
// The outer flame takes the colour given; the inner one is a fixed pale yellow and comes last. The
// legs' stroke width does not follow the scale.
void brazier(Layers& L, Vec2 c, double s, const char* fire) {
    shadow(L, c, 16 * s);
    glow(L, {c.x, c.y - 34 * s}, 80 * s);
    L.add(c.y, fmt::format("<path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} M{:.0f},{:.0f} L{:.0f},{:.0f}\" stroke=\"{}\" "
                           "stroke-width=\"4\"/><path d=\"M{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} L{:.0f},{:.0f} "
                           "Z\" fill=\"#3a3030\" {}/><path d=\"M{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f} "
                           "Q{:.0f},{:.0f} {:.0f},{:.0f} Z\" fill=\"{}\" {}/><path d=\"M{:.0f},{:.0f} Q{:.0f},{:.0f} "
                           "{:.0f},{:.0f} Z\" fill=\"#ffe08a\"/>",
                           c.x - 10 * s, c.y, c.x, c.y - 22 * s, c.x + 10 * s, c.y, c.x, c.y - 22 * s, OUTLINE,
                           c.x - 16 * s, c.y - 30 * s, c.x - 10 * s, c.y - 20 * s, c.x + 10 * s, c.y - 20 * s,
                           c.x + 16 * s, c.y - 30 * s, INK, c.x - 12 * s, c.y - 30 * s, c.x - 8 * s, c.y - 58 * s, c.x,
                           c.y - 64 * s, c.x + 8 * s, c.y - 50 * s, c.x + 12 * s, c.y - 30 * s, fire, INK, c.x - 5 * s,
                           c.y - 30 * s, c.x, c.y - 52 * s, c.x + 5 * s, c.y - 30 * s));
}

// A flat prop made by a random walk from c, written to the string in call order and without a
// depth.
void crack(std::string& svg, Vec2 c, engine::Random& rng, const char* hot) {
    std::string d = fmt::format("M{:.0f},{:.0f}", c.x, c.y);
    Vec2 p = c;
    // Chosen once for the whole crack. Each step strays at most 0.7 radians from this heading and
    // not from the step before, so the line is jagged but keeps going one way and cannot curl
    // back. Five steps of 16 to 30 end at most 150 from c.
    const double heading = rng.range_real(0, engine::TAU);
    for (int k = 0; k < 5; ++k) {
        p += Vec2::from_angle(heading + rng.range_real(-0.7, 0.7)) * rng.range_real(16, 30);
        d += fmt::format(" L{:.0f},{:.0f}", p.x, p.y);
    }
    // Three strokes of the same path, widest first: a blurred halo of 14 in the hot colour, a dark
    // gap of 6, and a bright core of 2.5. Just the halo takes the caller's colour.
    svg += fmt::format(
        "<path d=\"{}\" stroke=\"{}\" stroke-width=\"14\" opacity=\"0.3\" fill=\"none\" "
        "stroke-linecap=\"round\" filter=\"url(#soft)\"/>",
        d, hot);
    svg += fmt::format(
        "<path d=\"{}\" stroke=\"#1a0e0a\" stroke-width=\"6\" fill=\"none\" stroke-linecap=\"round\"/>"
        "<path d=\"{}\" stroke=\"#ffc04a\" stroke-width=\"2.5\" fill=\"none\" stroke-linecap=\"round\"/>",
        d, d);
}

// Three stems, 10 apart around c, with a halo but no shadow.
void tendril(Layers& L, Vec2 c, double s, const char* stem, const char* tip, engine::Random& rng) {
    glow(L, {c.x, c.y - 40 * s}, 36 * s);
    std::string g;
    for (int k = 0; k < 3; ++k) {
        // The stem is pushed by bend at 0.6 of its height, while its tip lands half as far on the
        // other side: a bend of 10 puts the control point 10 right and the tip 5 left. That gives
        // the curl.
        const double dx = (k - 1) * 10 * s, bend = rng.range_real(-16, 16) * s, h = rng.range_real(36, 60) * s;
        const std::string d = fmt::format("M{:.0f},{:.0f} Q{:.0f},{:.0f} {:.0f},{:.0f}", c.x + dx, c.y, c.x + dx + bend,
                                          c.y - h * 0.6, c.x + dx - bend * 0.5, c.y - h);
        g += fmt::format(
            "<path d=\"{0}\" stroke=\"{1}\" stroke-width=\"{2:.1f}\" fill=\"none\" stroke-linecap=\"round\"/>"
            "<path d=\"{0}\" stroke=\"{3}\" stroke-width=\"{4:.1f}\" fill=\"none\" "
            "stroke-linecap=\"round\"/>",
            d, OUTLINE, 7 * s, stem, 3.5 * s);
        // Repeats the end point of the path above; the two must change together or the ball comes
        // off its stem.
        g += blob({c.x + dx - bend * 0.5, c.y - h}, 4 * s, tip);
    }
    L.add(c.y, g);
}

// Centres fall anywhere on the field, so banks may hang over its edges, and neither roads nor
// plots are avoided. The opacity is written with two decimals, so values below 0.005 would come
// out as zero.
void haze(std::string& svg, engine::Random& rng, const char* colour, int count, double opacity) {
    for (int i = 0; i < count; ++i)
        svg += fmt::format(
            "<ellipse cx=\"{:.0f}\" cy=\"{:.0f}\" rx=\"{:.0f}\" ry=\"{:.0f}\" fill=\"{}\" "
            "opacity=\"{:.2f}\" filter=\"url(#blur)\"/>",
            rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(200, 420), rng.range_real(40, 80),
            colour, opacity);
}

}  // namespace

// Each zone's kinds of props; flat things (pools, cracks, haze) go into flat, standing
// things into the layers, sorted by depth later.
void zone_props(std::string& flat, std::string& over, Layers& L, int zone, const Palette& p, Scatter& sc) {
    // The Scatter's own generator, shared by placement, sizes and shapes. Every draw moves the
    // ones after it, so adding, removing or reordering a loop below changes all later props of
    // that zone for the same seed.
    engine::Random& rng = sc.rng();
    // Spots for a prop of this half width and height, clear of the road and plots whole.
    auto at = [&](int count, double half, double height, double frame = 0.65) {
        // Distances are measured to the road's centre line and the plots' centres, hence the half
        // widths and radius added to the prop's own, plus 6 to spare. The result may hold fewer
        // than count spots, as spots() gives up after 40 tries for each one asked. Spacing is
        // checked within one call, so different kinds of props may overlap.
        return sc.spots(count, ROAD_HALF_WIDTH + half + 6, PLOT_RADIUS + half + 6, height, frame);
    };
    // Called inside the loops, after spots() has returned the full list, so a size does not
    // influence where its prop was placed.
    auto size = [&](double lo, double hi) { return rng.range_real(lo, hi); };
    // A pool, which the standing props then keep out of.
    auto wet = [&](Vec2 c, double r, const char* water, const char* rim, const char* light) {
        // The pool is drawn and registered with the same centre and radius. Water counts only for
        // spots asked for afterwards, so a zone's pools must come before its standing props.
        pool(flat, c, r, water, rim, light);
        sc.add_water(c, r);
    };
    // Cases 1, 9, 10 and the default leave over untouched; the others end with haze. Standing
    // props may be listed in any order as far as overlap goes, since they are sorted by depth
    // later.
    switch (zone) {
        case 1:
            // The arguments of at are count, half width and height. An oak's foot thus stays 46
            // plus the road's half width from the centre line, and the points 35, 70 and 100 above
            // it are tested too.
            for (Vec2 c : at(34, 40, 100))
                oak(L, c, size(0.85, 1.3), rng.chance(0.5) ? "#3f5a25" : "#4d6b2b", "#2c4019", "#8aa84a");
            for (Vec2 c : at(22, 30, 90)) pine(L, c, size(0.8, 1.2), "#2e4a26", "#6a8a44", nullptr);
            for (Vec2 c : at(22, 24, 34))
                bush(L, c, size(0.8, 1.2), "#4f7030", "#8fb050", rng.chance(0.3) ? "#c0392b" : nullptr);
            for (Vec2 c : at(8, 18, 20)) stump(L, c, size(0.9, 1.3), "#5a3a22", "#c8a070");
            // A frame share of 0.9 puts most fences and lanterns beside the road instead of out in
            // the field.
            for (Vec2 c : at(6, 66, 40, 0.9)) fence(L, c, size(0.9, 1.1), "#8a6440", rng);
            for (Vec2 c : at(7, 14, 60, 0.9)) lantern(L, c, size(0.9, 1.1), "#ffb347");
            for (Vec2 c : at(10, 18, 50)) mushroom(L, c, size(0.5, 0.7), "#b8452e", "#f4e8d2", false);
            break;
        case 2:
            // Pools call spots() directly, with wider gaps and no height, since they lie flat. A
            // gap of 150 also keeps their centres at least 120 apart (0.8 of it), and the radius
            // is drawn later, so neighbours can still touch.
            for (Vec2 c : sc.spots(16, 150, 130, 0, 0.3)) wet(c, size(50, 110), "#0c2428", "#3e5e4a", "#9fe8c8");
            // Lifts the ban on water for the reeds. It does not confine them to the pools; they
            // may grow on dry ground as well.
            sc.set_wading(true);
            for (Vec2 c : at(46, 20, 52)) reeds(L, c, rng, "#7c8a3e", "#5a3a22");
            // Must be switched off before the next loop, or the dead trees and huts would be
            // allowed to stand in the pools.
            sc.set_wading(false);
            for (Vec2 c : at(16, 30, 70)) dead_tree(L, c, size(0.9, 1.4), "#3a3428", rng);
            for (Vec2 c : at(4, 46, 100, 0.8)) stilt_hut(L, c, size(0.9, 1.1), "#5e4a32", "#3e4a2a");
            for (Vec2 c : at(14, 14, 40)) wisp(L, c, size(0.8, 1.3), "#c8ffe8");
            for (Vec2 c : at(10, 18, 20)) stump(L, c, size(0.8, 1.1), "#3e3424", "#7a6a50");
            for (Vec2 c : at(10, 18, 50)) mushroom(L, c, size(0.5, 0.7), "#6a8a5a", "#cfe8c0", false);
            haze(over, rng, "#dfeee8", 8, 0.10);
            break;
        case 3:
            for (Vec2 c : at(24, 36, 110)) pine(L, c, size(0.8, 1.3), "#2f4a46", "#8fb4b8", "#eef4f8");
            // The large rocks get a snow cap; the small ones in the next loop pass null and show
            // their plain lit face.
            for (Vec2 c : at(22, 40, 60)) rock(L, c, size(0.9, 1.6), "#59616b", "#8a94a0", "#eef3f8");
            for (Vec2 c : at(12, 24, 30)) rock(L, c, size(0.5, 0.8), "#4a525c", "#7a848e", nullptr);
            for (Vec2 c : at(10, 24, 70)) crystal(L, c, size(0.7, 1.1), "#8ac4e8", "#eaf6ff", true);
            for (Vec2 c : at(8, 30, 70)) dead_tree(L, c, size(0.8, 1.2), "#5a5a60", rng);
            for (Vec2 c : at(8, 24, 30)) bush(L, c, size(0.7, 1.0), "#4a6a66", "#eef4f8", nullptr);
            for (Vec2 c : at(5, 24, 90, 0.9)) column(L, c, size(0.7, 0.9), "#8a929c", "#c8d0d8", true);
            haze(over, rng, "#ffffff", 6, 0.08);
            break;
        case 4:
            // Cracks are not registered as water, so the props below may stand on them. Their halo
            // follows the palette's glow colour.
            for (Vec2 c : sc.spots(30, 80, 70, 0, 0.3)) crack(flat, c, rng, p.glow);
            for (Vec2 c : at(26, 30, 70)) dead_tree(L, c, size(0.9, 1.4), "#2b2420", rng);
            for (Vec2 c : at(14, 18, 20)) stump(L, c, size(0.9, 1.3), "#2b2420", "#ff8a3a");
            for (Vec2 c : at(16, 36, 50)) rock(L, c, size(0.7, 1.2), "#4a4440", "#7a706a", nullptr);
            for (Vec2 c : at(8, 20, 70, 0.9)) brazier(L, c, size(0.8, 1.0), "#ff7b2a");
            for (Vec2 c : at(12, 26, 20)) bones(L, c, size(0.8, 1.1), "#d8d0c0");
            for (Vec2 c : at(5, 66, 40, 0.9)) fence(L, c, size(0.9, 1.1), "#3a2e26", rng);
            haze(over, rng, "#9a918a", 10, 0.12);
            break;
        case 5:
            for (Vec2 c : sc.spots(10, 150, 130, 0, 0.3)) wet(c, size(50, 100), "#4a2d60", "#7a8a2e", "#d7e86a");
            // The chance is drawn anew for each mushroom, so about three in ten have a halo.
            for (Vec2 c : at(30, 22, 50)) mushroom(L, c, size(0.8, 1.3), "#8e4aa0", "#d7e86a", rng.chance(0.3));
            for (Vec2 c : at(16, 30, 70)) dead_tree(L, c, size(0.9, 1.3), "#4a3560", rng);
            for (Vec2 c : at(20, 24, 34)) bush(L, c, size(0.8, 1.2), "#7d8a38", "#c8d86a", "#8e4aa0");
            for (Vec2 c : at(12, 36, 50)) rock(L, c, size(0.6, 1.0), "#5a4a5e", "#8a7a90", nullptr);
            for (Vec2 c : at(10, 26, 20)) bones(L, c, size(0.7, 1.0), "#e0dcc0");
            for (Vec2 c : at(14, 20, 50)) tendril(L, c, size(0.7, 1.0), "#6a7a2a", "#d7e86a", rng);
            haze(over, rng, "#d7e86a", 8, 0.07);
            break;
        case 6:
            for (Vec2 c : at(40, 24, 64)) tomb(L, c, size(0.8, 1.3), "#9e988e", "#d0cabe");
            for (Vec2 c : at(12, 24, 90)) column(L, c, size(0.8, 1.1), "#8d8690", "#c6bfc8", rng.chance(0.6));
            for (Vec2 c : at(6, 24, 100, 0.8)) obelisk(L, c, size(0.8, 1.0), "#4a4450", "#b48cff");
            for (Vec2 c : at(12, 30, 70)) dead_tree(L, c, size(0.8, 1.2), "#3a3440", rng);
            for (Vec2 c : at(14, 26, 20)) bones(L, c, size(0.8, 1.1), "#ece6d8");
            for (Vec2 c : at(8, 14, 60, 0.9)) lantern(L, c, size(0.9, 1.1), "#b48cff");
            haze(over, rng, "#b48cff", 6, 0.06);
            break;
        case 7:
            // With a frame share of 0 the pools are spread over the field and not drawn towards
            // the road. Centres are at least 152 apart (0.8 of 190) while radii start at 120, so
            // neighbours can merge into larger sheets of water.
            for (Vec2 c : sc.spots(30, 190, 160, 0, 0.0)) wet(c, size(120, 220), "#1c2838", "#3a4a58", "#d8e0ea");
            for (Vec2 c : at(26, 40, 60)) rock(L, c, size(0.8, 1.5), "#7a3424", "#b0604a", nullptr);
            for (Vec2 c : at(16, 24, 34)) bush(L, c, size(0.7, 1.0), "#6a5a30", "#a89a5a", nullptr);
            for (Vec2 c : at(12, 30, 70)) dead_tree(L, c, size(0.8, 1.2), "#4a2a20", rng);
            for (Vec2 c : at(8, 66, 40, 0.9)) fence(L, c, size(0.9, 1.0), "#6a4a3a", rng);
            for (Vec2 c : at(10, 26, 20)) bones(L, c, size(0.8, 1.0), "#e0d4c0");
            for (Vec2 c : at(6, 14, 60, 0.9)) lantern(L, c, size(0.9, 1.0), "#ffcf70");
            // Reeds come late here, which makes no difference to overlap. The switch is again on
            // for this one loop alone.
            sc.set_wading(true);
            for (Vec2 c : at(12, 20, 52)) reeds(L, c, rng, "#8a6a3a", "#5a3a22");
            sc.set_wading(false);
            haze(over, rng, "#9aa4b0", 7, 0.10);
            break;
        case 8:
            // More cracks than in zone 4, but with wider gaps to roads and plots. The wider road
            // gap also spaces their starting points further apart, at least 80.
            for (Vec2 c : sc.spots(36, 100, 80, 0, 0.3)) crack(flat, c, rng, p.glow);
            for (Vec2 c : at(22, 40, 60)) rock(L, c, size(0.8, 1.4), "#1f1615", "#4a3430", nullptr);
            for (Vec2 c : at(12, 24, 70)) crystal(L, c, size(0.7, 1.1), "#2a1a1e", "#8a4a4a", false);
            for (Vec2 c : at(8, 20, 70, 0.9)) brazier(L, c, size(0.8, 1.1), "#ff5a1a");
            for (Vec2 c : at(12, 30, 70)) dead_tree(L, c, size(0.8, 1.2), "#140e0c", rng);
            for (Vec2 c : at(12, 26, 20)) bones(L, c, size(0.8, 1.1), "#d0c0b0");
            for (Vec2 c : at(6, 24, 100, 0.8)) obelisk(L, c, size(0.8, 1.0), "#2a1e1c", "#ff7b2a");
            haze(over, rng, "#ff5a1a", 8, 0.06);
            break;
        case 9:
            for (Vec2 c : sc.spots(10, 150, 130, 0, 0.3)) wet(c, size(50, 100), "#0a1a30", "#35296a", "#4ff0e0");
            // Each crystal draws its own chance of a halo, so lit and dark ones mix.
            for (Vec2 c : at(26, 24, 70)) crystal(L, c, size(0.8, 1.4), "#6a3ac0", "#c9a8ff", rng.chance(0.5));
            for (Vec2 c : at(20, 22, 50)) mushroom(L, c, size(0.7, 1.2), "#2a8a9a", "#4ff0e0", true);
            for (Vec2 c : at(18, 20, 60)) tendril(L, c, size(0.8, 1.2), "#3a2a6a", "#4ff0e0", rng);
            for (Vec2 c : at(14, 36, 50)) rock(L, c, size(0.7, 1.2), "#2a2450", "#4a4480", nullptr);
            for (Vec2 c : at(6, 24, 100, 0.8)) obelisk(L, c, size(0.8, 1.0), "#201c40", "#4ff0e0");
            for (Vec2 c : at(12, 14, 40)) wisp(L, c, size(0.7, 1.1), "#a8fff4");
            break;
        case 10:
            // Specks are scattered over the whole field without asking the Scatter, so they do not
            // avoid roads or plots. They go into flat, not into the layers.
            for (int i = 0; i < 140; ++i)
                flat += fmt::format(
                    "<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.1f}\" fill=\"#fff8e0\" opacity=\"{:.2f}\"/>",
                    rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(0.8, 2.6),
                    rng.range_real(0.3, 0.9));
            for (Vec2 c : at(20, 24, 70)) crystal(L, c, size(0.7, 1.2), "#e8d9a8", "#ffffff", true);
            for (Vec2 c : at(12, 24, 90)) column(L, c, size(0.8, 1.1), "#b8a880", "#f4ecd0", rng.chance(0.6));
            // The cap argument is used for a gilded lit face here, which replaces the lighter
            // stone colour.
            for (Vec2 c : at(14, 36, 50)) rock(L, c, size(0.7, 1.2), "#3a3040", "#6a5a70", "#f2d27a");
            for (Vec2 c : at(6, 24, 100, 0.8)) obelisk(L, c, size(0.8, 1.0), "#2a2430", "#f2d27a");
            for (Vec2 c : at(10, 30, 70)) dead_tree(L, c, size(0.8, 1.2), "#d8ccb0", rng);
            for (Vec2 c : at(8, 14, 60, 0.9)) lantern(L, c, size(0.9, 1.1), "#f2d27a");
            for (Vec2 c : at(12, 14, 40)) wisp(L, c, size(0.6, 1.0), "#fff4c8");
            break;
        // Takes 0 and any other number outside 1 to 10. The rings are centred on the 1920 x 1080
        // picture and grow with k: radii 150 and 70, stroke 30 and a turn of -12 degrees at k = 0,
        // up to 930 and 442, stroke 66 and 12 degrees at k = 6. The changing turn gives the swirl.
        default: {
            // The Maelstrom: bands of void swirling about the eye.
            for (int k = 0; k < 7; ++k)
                flat += fmt::format(
                    "<ellipse cx=\"960\" cy=\"540\" rx=\"{}\" ry=\"{}\" fill=\"none\" stroke=\"{}\" "
                    "stroke-width=\"{}\" opacity=\"0.35\" filter=\"url(#soft)\" "
                    "transform=\"rotate({} 960 540)\"/>",
                    150 + 130 * k, 70 + 62 * k, k % 2 ? p.patch_a : p.road_edge, 30 + 6 * k, k * 4 - 12);
            for (int i = 0; i < 90; ++i)
                flat += fmt::format(
                    "<circle cx=\"{:.0f}\" cy=\"{:.0f}\" r=\"{:.1f}\" fill=\"#cfe8ff\" opacity=\"{:.2f}\"/>",
                    rng.range_real(0, FIELD_W), rng.range_real(0, FIELD_H), rng.range_real(0.8, 2.2),
                    rng.range_real(0.2, 0.7));
            // Added after the rings and specks so that the eye covers them: first a halo of radius
            // 220, then the dark disc of 70 with its bright rim.
            flat +=
                "<circle cx=\"960\" cy=\"540\" r=\"220\" fill=\"url(#glow)\"/>"
                "<circle cx=\"960\" cy=\"540\" r=\"70\" fill=\"#05030c\" stroke=\"#7fe0ff\" stroke-width=\"6\"/>";
            // The props still go through at, so they keep clear of roads and plots, but not of the
            // eye, which the Scatter knows nothing about.
            for (Vec2 c : at(14, 24, 70)) crystal(L, c, size(0.6, 1.0), "#3a2a66", "#7fe0ff", true);
            for (Vec2 c : at(12, 36, 50)) rock(L, c, size(0.6, 1.0), "#1e1238", "#3a2a66", nullptr);
            for (Vec2 c : at(20, 14, 40)) wisp(L, c, size(0.5, 0.9), "#bff4ff");
            break;
        }
    }
}

}  // namespace stage_designer::backdrop_parts
