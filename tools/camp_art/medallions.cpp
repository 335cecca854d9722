// The camp's medallions and small pieces: each dock emblem is a gold-rimmed disc of dark
// leather with a bold emblem, lit from the upper left, sized to the map's picture table.
#include <cmath>

#include "camp_pictures.h"
#include "camp_svg.h"
#include "game/camp/camp_art.h"

namespace camp_art {

namespace {

namespace pics = game::camp_art;

constexpr double PI = 3.14159265358979323846;
constexpr const char* GOLD = "#d4b47a";
constexpr const char* GOLD_LIGHT = "#edcc8b";
constexpr const char* LEATHER = "#2b2018";

// Registers the gradients that disc() and campfire_svg() refer to by id, so a picture that uses
// them must call this once. Their coordinates are fractions of the painted shape's bounding box,
// which lets the same definitions fit a disc of any size.
void common_defs(Svg& svg) {
    svg.def(
        "<radialGradient id=\"face\" cx=\"0.38\" cy=\"0.32\" r=\"0.8\"><stop offset=\"0\" stop-color=\"#4a3526\"/>"
        "<stop offset=\"1\" stop-color=\"#1c120c\"/></radialGradient>\n");
    svg.def(
        "<linearGradient id=\"rim\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"><stop offset=\"0\" stop-color=\"#f6dc9c\"/>"
        "<stop offset=\"0.5\" stop-color=\"#c99a52\"/><stop offset=\"1\" stop-color=\"#7a5226\"/></linearGradient>\n");
    svg.def(
        "<radialGradient id=\"warm\"><stop offset=\"0\" stop-color=\"#ffb860\" stop-opacity=\"0.5\"/>"
        "<stop offset=\"1\" stop-color=\"#ffb860\" stop-opacity=\"0\"/></radialGradient>\n");
}

// The disc every medallion stands on, centred at (cx, cy) with radius r.
void disc(Svg& svg, double cx, double cy, double r) {
    // The shadow sits a little right and down of the disc and is painted first, so only a sliver
    // shows. It reaches 1.07 r to the right and 1.08 r below the centre, which is the room a
    // picture has to leave.
    svg.ellipse(cx + r * 0.05, cy + r * 0.1, r * 1.02, r * 0.98, "#000000", 0.35);
    svg.circle(cx, cy, r, "url(#rim)", 1.0, "#1e1008", 6);
    // The face covers the rim out to 0.86 r, which leaves a gold ring 0.14 r wide.
    svg.circle(cx, cy, r * 0.86, "url(#face)", 1.0, "#5a3a1c", 4);
    // Twelve studs, 30 degrees apart, sit at 0.93 r, the middle of the ring between 0.86 r and r.
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * PI * i / 12;
        svg.circle(cx + std::cos(a) * r * 0.93, cy + std::sin(a) * r * 0.93, r * 0.028, "#5a3a1c");
    }
    // The highlight is an open arc, so its fill is empty. Both ends lie about 0.83 r from the
    // centre, just inside the face's edge, and the sweep flag 1 bends it outwards over the upper
    // left.
    svg.path("M " + pt(cx - r * 0.7, cy - r * 0.45) + " A " + pt(r * 0.82, r * 0.82) + " 0 0 1 " +
                 pt(cx + r * 0.2, cy - r * 0.8),
             "", "#fff2c8", r * 0.04, 0.6);
}

// Returns only path data, so the caller picks fill and outline. Ten corners, 36 degrees apart,
// alternate between r and 0.45 r. The first is at -90 degrees, which is straight up because SVG's
// y axis points down.
std::string gold_star(double cx, double cy, double r) {
    std::string d;
    for (int i = 0; i < 10; ++i) {
        const double a = -PI / 2 + i * PI / 5, rr = i % 2 ? r * 0.45 : r;
        d += (i ? " L " : "M ") + pt(cx + std::cos(a) * rr, cy + std::sin(a) * rr);
    }
    return d + " Z";
}

// Draws around (cx, cy) in units of s, about 128 units to each side. The cover goes first and
// stands out past the pages, which makes it show as a border; the pages then meet at the spine, x
// = cx.
void open_book(Svg& svg, double cx, double cy, double s, const std::string& cover) {
    svg.path("M " + pt(cx - 120 * s, cy - 60 * s) + " Q " + pt(cx - 60 * s, cy - 84 * s) + " " + pt(cx, cy - 60 * s) +
                 " Q " + pt(cx + 60 * s, cy - 84 * s) + " " + pt(cx + 120 * s, cy - 60 * s) + " L " +
                 pt(cx + 128 * s, cy + 62 * s) + " Q " + pt(cx + 60 * s, cy + 44 * s) + " " + pt(cx, cy + 70 * s) +
                 " Q " + pt(cx - 60 * s, cy + 44 * s) + " " + pt(cx - 128 * s, cy + 62 * s) + " Z",
             cover, INK, 6 * s);
    svg.path("M " + pt(cx - 108 * s, cy - 54 * s) + " Q " + pt(cx - 54 * s, cy - 74 * s) + " " + pt(cx, cy - 50 * s) +
                 " L " + pt(cx, cy + 56 * s) + " Q " + pt(cx - 54 * s, cy + 34 * s) + " " +
                 pt(cx - 112 * s, cy + 50 * s) + " Z",
             "#f4e8d2", INK, 4 * s);
    // The right page mirrors the left one's coordinates in a second colour. A change to one page's
    // outline has to be repeated here with the x signs flipped, or the halves no longer meet.
    svg.path("M " + pt(cx + 108 * s, cy - 54 * s) + " Q " + pt(cx + 54 * s, cy - 74 * s) + " " + pt(cx, cy - 50 * s) +
                 " L " + pt(cx, cy + 56 * s) + " Q " + pt(cx + 54 * s, cy + 34 * s) + " " +
                 pt(cx + 112 * s, cy + 50 * s) + " Z",
             "#e6d4b0", INK, 4 * s);
    // Four lines of writing per page, at -30, -10, 10 and 30 units from the centre. Each pair
    // mirrors across the spine, and the inner ends stay 14 units off it so that the fold remains
    // clear.
    for (int i = 0; i < 4; ++i) {
        const double y = cy - 30 * s + i * 20 * s;
        svg.stroke("M " + pt(cx - 92 * s, y) + " Q " + pt(cx - 50 * s, y - 12 * s) + " " + pt(cx - 14 * s, y + 4 * s),
                   "#8a7050", 4 * s, 0.7);
        svg.stroke("M " + pt(cx + 14 * s, y + 4 * s) + " Q " + pt(cx + 50 * s, y - 12 * s) + " " + pt(cx + 92 * s, y),
                   "#8a7050", 4 * s, 0.7);
    }
}

// Painted from back to front: ground shadow, sack, neck, tie band, diamond and coins. Moving a
// call changes what covers what.
void shop_emblem(Svg& svg, double cx, double cy, double s) {
    svg.ellipse(cx, cy + 76 * s, 110 * s, 20 * s, "#000000", 0.35);
    svg.path("M " + pt(cx - 60 * s, cy - 60 * s) + " Q " + pt(cx - 130 * s, cy + 20 * s) + " " +
                 pt(cx - 80 * s, cy + 80 * s) + " L " + pt(cx + 80 * s, cy + 80 * s) + " Q " +
                 pt(cx + 130 * s, cy + 20 * s) + " " + pt(cx + 60 * s, cy - 60 * s) + " Z",
             "#8a5a30", INK, 6 * s);
    svg.path("M " + pt(cx - 50 * s, cy - 40 * s) + " Q " + pt(cx - 100 * s, cy + 20 * s) + " " +
                 pt(cx - 60 * s, cy + 66 * s),
             "", "#b98a50", 8 * s, 0.7);
    svg.path("M " + pt(cx - 64 * s, cy - 62 * s) + " L " + pt(cx + 64 * s, cy - 62 * s) + " L " +
                 pt(cx + 40 * s, cy - 90 * s) + " L " + pt(cx - 40 * s, cy - 90 * s) + " Z",
             "#6a4222", INK, 5 * s);
    // The band spans -70 to -56 units and so hides the joint between the neck, which ends at -62,
    // and the sack, which starts at -60.
    svg.rect(cx - 70 * s, cy - 70 * s, 140 * s, 14 * s, GOLD, 6 * s);
    // A diamond on the sack and coins at its foot.
    svg.path("M " + pt(cx, cy - 14 * s) + " L " + pt(cx + 34 * s, cy + 14 * s) + " L " + pt(cx, cy + 56 * s) + " L " +
                 pt(cx - 34 * s, cy + 14 * s) + " Z",
             "#7fe0f0", INK, 4 * s);
    // This narrower diamond shares its top and bottom tips with the one beneath, so it reads as a
    // bright middle facet.
    svg.path("M " + pt(cx, cy - 14 * s) + " L " + pt(cx + 12 * s, cy + 14 * s) + " L " + pt(cx, cy + 56 * s) + " L " +
                 pt(cx - 12 * s, cy + 14 * s) + " Z",
             "#d8fbff", "", 0, 0.7);
    // The coins land at x offsets of -80, 10 and 100 units. The middle one is raised by 8 units,
    // which keeps the row from looking flat.
    for (int i = 0; i < 3; ++i) {
        const double x = cx + (i - 1) * 90 * s + 10 * s, y = cy + 84 * s - (i == 1 ? 8 * s : 0);
        svg.ellipse(x, y, 30 * s, 14 * s, GOLD, 1.0, INK, 4 * s);
        svg.ellipse(x - 4 * s, y - 3 * s, 16 * s, 6 * s, GOLD_LIGHT, 0.8);
    }
}

void trophy(Svg& svg, double cx, double cy, double s) {
    svg.path("M " + pt(cx - 78 * s, cy - 92 * s) + " L " + pt(cx + 78 * s, cy - 92 * s) + " Q " +
                 pt(cx + 78 * s, cy + 10 * s) + " " + pt(cx, cy + 26 * s) + " Q " + pt(cx - 78 * s, cy + 10 * s) + " " +
                 pt(cx - 78 * s, cy - 92 * s) + " Z",
             GOLD, INK, 6 * s);
    // Each handle is stroked twice along the same curve, 14 units of ink and then 7 of gold,
    // leaving a 3.5 unit outline on both sides. The two curves must stay identical, and the ink
    // must come first.
    svg.path("M " + pt(cx - 78 * s, cy - 72 * s) + " Q " + pt(cx - 130 * s, cy - 70 * s) + " " +
                 pt(cx - 70 * s, cy - 14 * s),
             "", INK, 14 * s);
    svg.path("M " + pt(cx + 78 * s, cy - 72 * s) + " Q " + pt(cx + 130 * s, cy - 70 * s) + " " +
                 pt(cx + 70 * s, cy - 14 * s),
             "", INK, 14 * s);
    svg.path("M " + pt(cx - 78 * s, cy - 72 * s) + " Q " + pt(cx - 130 * s, cy - 70 * s) + " " +
                 pt(cx - 70 * s, cy - 14 * s),
             "", GOLD, 7 * s);
    svg.path("M " + pt(cx + 78 * s, cy - 72 * s) + " Q " + pt(cx + 130 * s, cy - 70 * s) + " " +
                 pt(cx + 70 * s, cy - 14 * s),
             "", GOLD, 7 * s);
    svg.path("M " + pt(cx - 50 * s, cy - 84 * s) + " Q " + pt(cx - 52 * s, cy - 20 * s) + " " + pt(cx - 10 * s, cy), "",
             "#fff2c8", 9 * s, 0.7);
    // The stem overlaps the cup's lowest point by 6 units and the base by 4, so no gap opens
    // between the three pieces at small scales.
    svg.rect(cx - 14 * s, cy + 20 * s, 28 * s, 40 * s, "#b08a50");
    svg.rect(cx - 56 * s, cy + 56 * s, 112 * s, 30 * s, "#6a4222", 6 * s);
    svg.rect(cx - 40 * s, cy + 64 * s, 80 * s, 12 * s, GOLD, 3 * s);
    svg.path(gold_star(cx, cy - 44 * s, 30 * s), "#fff0b0", INK, 3 * s);
}

// The shaft is one open curve, stroked at 56 units in ink and at 40 in gold, which leaves an 8
// unit outline. Its end lies at the height of the head's tip.
void back_arrow(Svg& svg, double cx, double cy, double s) {
    const std::string d = "M " + pt(cx + 90 * s, cy + 70 * s) + " Q " + pt(cx + 100 * s, cy - 60 * s) + " " +
                          pt(cx - 20 * s, cy - 50 * s);
    svg.stroke(d, INK, 56 * s);
    svg.stroke(d, GOLD, 40 * s);
    svg.stroke(
        "M " + pt(cx + 70 * s, cy + 40 * s) + " Q " + pt(cx + 80 * s, cy - 36 * s) + " " + pt(cx + 10 * s, cy - 44 * s),
        GOLD_LIGHT, 10 * s, 0.8);
    // The head is painted last so that it covers the shaft's round end, which reaches 28 units
    // past the curve's last point.
    svg.path("M " + pt(cx - 110 * s, cy - 50 * s) + " L " + pt(cx - 10 * s, cy - 120 * s) + " L " +
                 pt(cx - 10 * s, cy + 20 * s) + " Z",
             GOLD, INK, 7 * s);
}

// The three blocks differ in height but all end 80 units below the centre: -40 + 120, 0 + 80 and
// 24 + 56.
void podium(Svg& svg, double cx, double cy, double s) {
    svg.rect(cx - 36 * s, cy - 40 * s, 72 * s, 120 * s, GOLD, 4 * s);
    svg.rect(cx - 112 * s, cy + 0 * s, 76 * s, 80 * s, "#c0c4cc", 4 * s);
    svg.rect(cx + 36 * s, cy + 24 * s, 76 * s, 56 * s, "#c07a44", 4 * s);
    // One outline follows the silhouette of all three blocks instead of outlining each, so no ink
    // line runs between neighbours. Its corners repeat the rects' numbers and must change with
    // them.
    svg.path("M " + pt(cx - 112 * s, cy) + " L " + pt(cx - 36 * s, cy) + " L " + pt(cx - 36 * s, cy - 40 * s) + " L " +
                 pt(cx + 36 * s, cy - 40 * s) + " L " + pt(cx + 36 * s, cy + 24 * s) + " L " +
                 pt(cx + 112 * s, cy + 24 * s) + " L " + pt(cx + 112 * s, cy + 80 * s) + " L " +
                 pt(cx - 112 * s, cy + 80 * s) + " Z",
             "", INK, 6 * s);
    svg.path("M " + pt(cx - 40 * s, cy - 70 * s) + " L " + pt(cx - 40 * s, cy - 120 * s) + " L " +
                 pt(cx - 20 * s, cy - 94 * s) + " L " + pt(cx, cy - 128 * s) + " L " + pt(cx + 20 * s, cy - 94 * s) +
                 " L " + pt(cx + 40 * s, cy - 120 * s) + " L " + pt(cx + 40 * s, cy - 70 * s) + " Z",
             GOLD_LIGHT, INK, 5 * s);
    svg.path(gold_star(cx, cy + 4 * s, 20 * s), "#fff2c8", INK, 3 * s);
}

// Draws only the dark hollow and its studs; the gear is a separate picture made by gear_svg(). The
// half step of PI / 8 turns the eight studs so that none stands straight up, down, left or right.
void settings_socket(Svg& svg, double cx, double cy, double s) {
    svg.circle(cx, cy, 100 * s, "#140c08", 1.0, "#5a3a1c", 6 * s);
    for (int i = 0; i < 8; ++i) {
        const double a = 2 * PI * i / 8 + PI / 8;
        svg.circle(cx + std::cos(a) * 112 * s, cy + std::sin(a) * 112 * s, 8 * s, GOLD, 1.0, INK, 2 * s);
    }
}

}  // namespace

// The number indexes EMBLEMS without a range check, so the caller must pass a valid one. It picks
// both the picture's size and the emblem drawn on the disc.
std::string emblem_svg(int emblem) {
    const pics::Picture& pic = pics::EMBLEMS[static_cast<std::size_t>(emblem)];
    Svg svg(pic.width, pic.height);
    common_defs(svg);
    // The centre sits above the middle to leave room for the shadow. At a height of 300, cy is 141
    // and r is 132, so the disc runs from 9 to 273 and its shadow ends near 284. The width needs
    // to be at least about 0.95 of the height, or the shadow is cut at the right.
    const double cx = pic.width / 2.0, cy = pic.height * 0.47, r = pic.height * 0.44;
    disc(svg, cx, cy, r);
    // Emblems are drawn in units in which the disc's radius is 200 and the face's is 172. With r
    // at 132, s is 0.66 and an offset of 100 units becomes 66 pixels.
    const double s = r / 200.0;
    switch (emblem) {
        case 0:
            shop_emblem(svg, cx, cy, s);
            break;
        case 1:
            // The book moves 20 units down to make room for the star above it.
            open_book(svg, cx, cy + 20 * s, s * 1.0, "#6a2a2a");
            svg.path(gold_star(cx, cy - 88 * s, 36 * s), GOLD_LIGHT, INK, 4 * s);
            break;
        case 2:
            open_book(svg, cx, cy, s * 1.25, "#2a4a3a");
            break;
        case 3:
            // The socket is centred on the layout's gear position, not on the disc's centre, so it
            // follows when that position is changed in the table.
            settings_socket(svg, pics::GEAR_AT_X, pics::GEAR_AT_Y, s);
            break;
        case 4:
            trophy(svg, cx, cy, s);
            break;
        case 5:
            back_arrow(svg, cx, cy, s);
            break;
        default:
            podium(svg, cx, cy, s);
            break;
    }
    return svg.document();
}

// The picture is square, and only the table's width is read.
std::string gear_svg() {
    const double w = pics::SETTINGS_GEAR.width, c = w / 2;
    Svg svg(w, w);
    std::string d;
    const int teeth = 10;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = 2 * PI * i / (teeth * 4);
        // Four points make one tooth: remainders 1 and 2 lie on the tip at 0.96 c, 0 and 3 on the
        // root at 0.74 c. Ten teeth give 40 points, 9 degrees apart.
        const double rr = (i % 4 == 1 || i % 4 == 2) ? c * 0.96 : c * 0.74;
        d += (i ? " L " : "M ") + pt(c + std::cos(a) * rr, c + std::sin(a) * rr);
    }
    svg.path(d + " Z", "#9aa0a8", INK, 6);
    svg.circle(c, c, c * 0.6, "#7a8088", 1.0, "#3a3e44", 4);
    // The highlight is shifted by a fixed 8 pixels while its radius scales, so it stays inside the
    // 0.6 c plate only while c is above about 75.
    svg.circle(c - 8, c - 8, c * 0.45, "#b8bec6", 0.5);
    svg.circle(c, c, c * 0.24, "#2b2018", 1.0, GOLD, 6);
    return svg.document();
}

// The disc and the warm glow scale with the picture's width, but the logs and flames use fixed
// pixel offsets. A new width in the table therefore needs new numbers for the fire.
std::string campfire_svg() {
    const double w = pics::CAMPFIRE.width, c = w / 2;
    Svg svg(w, w);
    common_defs(svg);
    disc(svg, c, c, c * 0.92);
    svg.circle(c, c + 10, c * 0.6, "url(#warm)");
    svg.path("M " + pt(c - 90, c + 70) + " L " + pt(c + 80, c + 30) + " L " + pt(c + 90, c + 56) + " L " +
                 pt(c - 80, c + 96) + " Z",
             "#6a4222", INK, 5);
    svg.path("M " + pt(c + 90, c + 70) + " L " + pt(c - 80, c + 30) + " L " + pt(c - 90, c + 56) + " L " +
                 pt(c + 80, c + 96) + " Z",
             "#7a4e2a", INK, 5);
    // The flames cover the crossing of the logs and nest from large to small, with peaks 110, 60
    // and 14 pixels above the centre. Only the outermost has an ink outline, so the inner ones
    // blend into it.
    svg.path("M " + pt(c - 60, c + 50) + " C " + pt(c - 90, c - 10) + " " + pt(c - 20, c - 40) + " " +
                 pt(c - 10, c - 110) + " C " + pt(c + 30, c - 60) + " " + pt(c + 90, c - 20) + " " +
                 pt(c + 60, c + 50) + " Z",
             "#e8561e", INK, 5);
    svg.path("M " + pt(c - 34, c + 48) + " C " + pt(c - 50, c + 10) + " " + pt(c - 6, c - 10) + " " + pt(c, c - 60) +
                 " C " + pt(c + 24, c - 20) + " " + pt(c + 56, c + 10) + " " + pt(c + 34, c + 48) + " Z",
             "#ffb02e");
    svg.path("M " + pt(c - 14, c + 46) + " C " + pt(c - 20, c + 24) + " " + pt(c, c + 10) + " " + pt(c + 4, c - 14) +
                 " C " + pt(c + 14, c + 10) + " " + pt(c + 26, c + 26) + " " + pt(c + 14, c + 46) + " Z",
             "#fff0a0");
    return svg.document();
}

std::string arrow_svg() {
    const double w = pics::ZONE_ARROW.width, c = w / 2;
    Svg svg(w, w);
    common_defs(svg);
    const std::string shield = "M " + pt(c - 70, c - 76) + " L " + pt(c + 40, c - 76) + " L " + pt(c + 84, c) + " L " +
                               pt(c + 40, c + 76) + " L " + pt(c - 70, c + 76) + " Q " + pt(c - 84, c) + " " +
                               pt(c - 70, c - 76) + " Z";
    // The shadow uses the shield's own path at its plain position. The iron shield is then drawn 4
    // pixels left and 6 up, which uncovers the shadow at the lower right.
    svg.path(shield, "#000000", "", 0, 0.35);
    // The group moves everything added until its closing tag. That tag must be written before
    // document() runs, or the SVG is malformed.
    svg.raw("<g transform=\"translate(-4 -6)\">\n");
    svg.path(shield, "#5d636c", INK, 6);
    svg.path("M " + pt(c - 60, c - 64) + " L " + pt(c + 34, c - 64) + " L " + pt(c + 70, c) + " L " + pt(c - 70, c) +
                 " Q " + pt(c - 70, c - 40) + " " + pt(c - 60, c - 64) + " Z",
             "#868d96", "", 0, 0.8);
    for (const double y : {c - 56, c + 56}) svg.circle(c - 52, y, 6, "#2a2d31", 1.0, "#a3a9b2", 2);
    svg.path("M " + pt(c - 44, c - 18) + " L " + pt(c + 6, c - 18) + " L " + pt(c + 6, c - 44) + " L " + pt(c + 56, c) +
                 " L " + pt(c + 6, c + 44) + " L " + pt(c + 6, c + 18) + " L " + pt(c - 44, c + 18) + " Z",
             GOLD, INK, 5);
    svg.path("M " + pt(c - 40, c - 14) + " L " + pt(c + 10, c - 14) + " L " + pt(c + 10, c - 34) + " L " +
                 pt(c + 40, c - 6) + " Z",
             GOLD_LIGHT, "", 0, 0.8);
    svg.raw("</g>\n");
    return svg.document();
}

// Both icons take their size from TOGGLE_SHOW, so the drawing counts on TOGGLE_HIDE having the
// same width.
std::string toggle_svg(bool show) {
    const double w = pics::TOGGLE_SHOW.width, c = w / 2;
    Svg svg(w, w);
    svg.circle(c + 2, c + 4, c * 0.9, "#000000", 0.35);
    svg.circle(c, c, c * 0.9, "#5d636c", 1.0, INK, 4);
    svg.circle(c - 4, c - 6, c * 0.7, "#868d96", 0.6);
    const double dir = show ? -1.0 : 1.0;  // show points up (the dock rises), hide points down
    for (const double off : {-12.0, 12.0}) {
        // For show, dir is -1: an offset of 12 puts the ends at c - 2 and the tip at c - 22, above
        // them, and -12 gives c + 22 and c + 2. For hide the signs flip and the tips fall below
        // the ends.
        const std::string d = "M " + pt(c - 22, c + off * dir - 10 * dir) + " L " + pt(c, c + off * dir + 10 * dir) +
                              " L " + pt(c + 22, c + off * dir - 10 * dir);
        svg.stroke(d, INK, 14);
        svg.stroke(d, GOLD_LIGHT, 8);
    }
    return svg.document();
}

}  // namespace camp_art
