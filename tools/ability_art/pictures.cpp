/*
 * Builds three pictures as SVG text, each by appending shapes to one string between open() and the
 * closing tag. SVG paints later elements over earlier ones, so the order of the appends is the
 * stacking order: glows and bases first, details last. Gradients are defined at the top of each
 * document and used by id. The banana and the shield have fixed coordinates, while the vines are
 * computed around the centre and scattered by a sequence with a fixed seed, which keeps the text
 * the same on every run.
 */
#include "pictures.h"

#include <cmath>
#include <numbers>

#include "svg_text.h"

namespace ability_art {

using art::num;

namespace {

// A plain C string, so it is wrapped in std::string before being joined to a literal: two
// character pointers cannot be added with +.
constexpr const char* OUTLINE = "#1e1008";

// The viewBox has the same size as the picture, so one unit in the drawings is one pixel at that
// size. y grows downward.
std::string open(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">\n";
}

// A small deterministic sequence for the tangle's scatter.
struct Seq {
    unsigned s;
    // Steps a linear congruential generator, where unsigned overflow wraps as intended. The lowest
    // 8 bits are dropped because they repeat in short cycles; the next 16 give a value from 0 to
    // 1, both ends included.
    double next() {
        s = s * 1103515245u + 12345u;
        return static_cast<double>((s >> 8) & 0xffff) / 65535.0;
    }
};

}  // namespace

std::string demonic_banana() {
    std::string s = open(BANANA_SIZE, BANANA_SIZE);
    s += "<defs><linearGradient id=\"peel\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#f2d23c\"/><stop offset=\"0.6\" stop-color=\"#d89a1c\"/>"
         "<stop offset=\"1\" stop-color=\"#8e3a14\"/></linearGradient>"
         "<radialGradient id=\"glow\"><stop offset=\"0\" stop-color=\"#ff5a2a\" stop-opacity=\"0.55\"/>"
         "<stop offset=\"1\" stop-color=\"#ff5a2a\" stop-opacity=\"0\"/></radialGradient></defs>\n";
    // Painted first, so it lies behind the fruit. Its colour fades to nothing at the radius, so
    // the circle shows no edge.
    s += "<circle cx=\"128\" cy=\"132\" r=\"118\" fill=\"url(#glow)\"/>\n";
    // The crescent body, bent like a grin, tips up.
    s += "<path d=\"M40 78 C52 170 150 214 220 150 C228 142 226 132 216 134 C160 170 88 150 66 80 "
         "C62 66 44 62 40 78 Z\" fill=\"url(#peel)\" stroke=\"" +
         std::string(OUTLINE) + "\" stroke-width=\"7\" stroke-linejoin=\"round\"/>\n";
    // The shade along its belly and the highlight along its back.
    s += "<path d=\"M60 110 C86 168 150 186 204 150 C150 176 92 160 60 110 Z\" fill=\"#9a4a14\" opacity=\"0.55\"/>\n";
    // This path is an open line, and SVG would fill the area it spans if fill were not none.
    s += "<path d=\"M70 84 C90 136 140 156 190 146\" fill=\"none\" stroke=\"#fff2a0\" stroke-width=\"6\" "
         "stroke-linecap=\"round\" opacity=\"0.7\"/>\n";
    // Stalk and the dark tip.
    s += "<path d=\"M40 78 L28 52 L44 46 L54 70 Z\" fill=\"#5a3a14\" stroke=\"" + std::string(OUTLINE) +
         "\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n";
    s += "<circle cx=\"220\" cy=\"142\" r=\"8\" fill=\"#3a1a0a\"/>\n";
    // Two little horns and angry glowing eyes: it is a demonic banana.
    s += "<path d=\"M96 132 L84 100 L108 124 Z\" fill=\"#7a1010\" stroke=\"" + std::string(OUTLINE) +
         "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"M150 150 L154 116 L166 146 Z\" fill=\"#7a1010\" stroke=\"" + std::string(OUTLINE) +
         "\" stroke-width=\"4\" stroke-linejoin=\"round\"/>\n";
    // Each eye is an ellipse with a bright dot 2 units right of its centre, so both look the same
    // way: the first dot sits at 114, 146.
    for (const auto& [x, y] : {std::pair{112.0, 146.0}, std::pair{142.0, 158.0}}) {
        s += "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"10\" ry=\"7\" fill=\"#ff3a1a\" stroke=\"" +
             std::string(OUTLINE) + "\" stroke-width=\"3\"/>\n";
        s += "<circle cx=\"" + num(x + 2) + "\" cy=\"" + num(y) + "\" r=\"3\" fill=\"#fff0a0\"/>\n";
    }
    // The control point lies below both ends, which bows the mouth downward into a grin.
    s += "<path d=\"M110 172 Q128 184 150 176\" fill=\"none\" stroke=\"" + std::string(OUTLINE) +
         "\" stroke-width=\"4\" stroke-linecap=\"round\"/>\n";
    return s + "</svg>\n";
}

std::string last_stand_shield() {
    std::string s = open(SHIELD_SIZE, SHIELD_SIZE);
    s += "<defs><linearGradient id=\"field\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#b8382a\"/><stop offset=\"1\" stop-color=\"#5e1410\"/></linearGradient>"
         "<linearGradient id=\"iron\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#9aa0a8\"/><stop offset=\"1\" stop-color=\"#4a4e56\"/></linearGradient>"
         "</defs>\n";
    // A tall heater shield filling the square, its point at the bottom.
    const std::string outer = "M40 40 L480 40 L480 220 C480 360 380 450 260 500 C140 450 40 360 40 220 Z";
    // The outer shape drawn inward. The band left between the two is the rim, 32 units wide at the
    // sides (40 to 72) and 30 at the top (40 to 70), and the rivets below are placed by it.
    const std::string inner = "M72 70 L448 70 L448 222 C448 340 364 420 260 464 C156 420 72 340 72 222 Z";
    s += "<path d=\"" + outer + "\" fill=\"url(#iron)\" stroke=\"" + std::string(OUTLINE) +
         "\" stroke-width=\"10\" stroke-linejoin=\"round\"/>\n";
    // Covers the middle of the iron shape, which stays visible only as the rim.
    s += "<path d=\"" + inner + "\" fill=\"url(#field)\" stroke=\"#2a0c08\" stroke-width=\"6\"/>\n";
    // A gold cross and a sword point down: the line that will not be crossed.
    s += "<path d=\"M244 90 L276 90 L276 200 L420 200 L420 232 L276 232 L276 420 L260 440 L244 420 L244 232 "
         "L100 232 L100 200 L244 200 Z\" fill=\"#d4a83a\" stroke=\"" +
         std::string(OUTLINE) + "\" stroke-width=\"6\" stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"M252 96 L268 96 L268 196\" fill=\"none\" stroke=\"#ffe7a0\" stroke-width=\"5\" opacity=\"0.8\"/>\n";
    // Centred where the arms cross: x 244 to 276 and y 200 to 232 meet at 260, 216.
    s += "<circle cx=\"260\" cy=\"216\" r=\"30\" fill=\"#8a1c14\" stroke=\"#d4a83a\" stroke-width=\"8\"/>\n";
    // Rivets around the rim.
    for (int i = 0; i < 9; ++i) {
        // Nine rivets from x = 60 to 460, with y = 55 halfway down the top rim.
        const double x = 60.0 + i * 50.0;
        s += "<circle cx=\"" + num(x) + "\" cy=\"55\" r=\"7\" fill=\"#c8ccd2\" stroke=\"" + std::string(OUTLINE) +
             "\" stroke-width=\"3\"/>\n";
    }
    for (int i = 0; i < 4; ++i) {
        // Rows at y = 110, 170, 230 and 290. The columns at 56 and 464 are the middles of the left
        // and right rim and mirror each other about x = 260.
        const double y = 110.0 + i * 60.0;
        for (double x : {56.0, 464.0})
            s += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"6\" fill=\"#c8ccd2\" stroke=\"" +
                 std::string(OUTLINE) + "\" stroke-width=\"3\"/>\n";
    }
    // A highlight along the upper left of the rim (light comes from there).
    s += "<path d=\"M52 220 L52 52 L300 52\" fill=\"none\" stroke=\"#e4e8ee\" stroke-width=\"5\" opacity=\"0.6\"/>\n";
    return s + "</svg>\n";
}

std::string vine_snare_ground() {
    std::string s = open(VINE_W, VINE_H);
    const double cx = VINE_W / 2.0, cy = VINE_H / 2.0;
    // Each vine takes three draws, in the order angle, reach, bend. One more draw inside the loop
    // would reshape the vines that follow.
    Seq seq{20261231u};
    // Dark churned earth under the tangle, soft at its edge.
    s += "<defs><radialGradient id=\"earth\"><stop offset=\"0\" stop-color=\"#2c2414\" stop-opacity=\"0.7\"/>"
         "<stop offset=\"0.75\" stop-color=\"#2c2414\" stop-opacity=\"0.45\"/>"
         "<stop offset=\"1\" stop-color=\"#2c2414\" stop-opacity=\"0\"/></radialGradient></defs>\n";
    // About twice as wide as high, like the vines' own spread, so the tangle looks flat on the
    // ground.
    s += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"300\" ry=\"146\" fill=\"url(#earth)\"/>\n";
    // Vines curling out from the middle in arcs, thick dark stems with a lighter stroke.
    for (int i = 0; i < 14; ++i) {
        // The vines start 0.449 radians apart and the shift is at most 0.4, so no vine passes its
        // neighbour's angle.
        const double a = i * 2.0 * std::numbers::pi / 14.0 + seq.next() * 0.4;
        // From 0.7 to 0.98, so a stem ends at most 284 units across and 133 down from the centre,
        // inside the earth's 300 and 146.
        const double reach = 0.7 + 0.28 * seq.next();
        const double ex = cx + std::cos(a) * 290.0 * reach, ey = cy + std::sin(a) * 136.0 * reach;
        const double bend = (i % 2 ? 1.0 : -1.0) * (40.0 + 40.0 * seq.next());
        // The curve's control point is the midpoint pushed sideways by bend, with the vertical
        // push halved for the flat look. Even vines bend one way and odd ones the other. With
        // draws of 0 the first vine ends at 523, 160 and its control point is 421.5, 140.
        const double mx = (cx + ex) / 2.0 - std::sin(a) * bend, my = (cy + ey) / 2.0 + std::cos(a) * bend * 0.5;
        const std::string d = "M" + num(cx + std::cos(a) * 20.0) + " " + num(cy + std::sin(a) * 10.0) + " Q" + num(mx) +
                              " " + num(my) + " " + num(ex) + " " + num(ey);
        // The same path is stroked three times, each narrower than the last. The 15 under the 10
        // leaves 2.5 units of outline on either side.
        s += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + std::string(OUTLINE) +
             "\" stroke-width=\"15\" stroke-linecap=\"round\"/>\n";
        s += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#3f6a22\" stroke-width=\"10\" stroke-linecap=\"round\"/>\n";
        s += "<path d=\"" + d +
             "\" fill=\"none\" stroke=\"#7aa83a\" stroke-width=\"3\" stroke-linecap=\"round\" "
             "opacity=\"0.8\"/>\n";
        // Thorns along the vine and a leaf at its end.
        for (int k = 1; k <= 3; ++k) {
            // Thorns at a quarter, half and three quarters of the way, placed with the quadratic
            // Bezier weights from the centre through the control point to the tip.
            const double t = k / 4.0;
            const double px = (1 - t) * (1 - t) * cx + 2 * (1 - t) * t * mx + t * t * ex;
            const double py = (1 - t) * (1 - t) * cy + 2 * (1 - t) * t * my + t * t * ey;
            s += "<path d=\"M" + num(px - 5) + " " + num(py) + " L" + num(px) + " " + num(py - 14) + " L" +
                 num(px + 5) + " " + num(py) + " Z\" fill=\"#d8c89a\" stroke=\"" + std::string(OUTLINE) +
                 "\" stroke-width=\"2\"/>\n";
        }
        const double leaf = a * 180.0 / std::numbers::pi;
        // SVG applies the rightmost transform first: the leaf, drawn from 0, 0 along +x, is turned
        // to the vine's direction and then moved to its tip. The other order would swing it about
        // the picture's corner.
        s += "<g transform=\"" + art::translate(ex, ey) + " " + art::rotate(leaf) +
             "\">"
             "<path d=\"M0 0 C10 -14 30 -14 40 0 C30 14 10 14 0 0 Z\" fill=\"#5a9a2e\" stroke=\"" +
             std::string(OUTLINE) +
             "\" stroke-width=\"3\"/><path d=\"M2 0 L36 0\" stroke=\"#a8d060\" "
             "stroke-width=\"2\"/></g>\n";
    }
    // The knot in the middle.
    s += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"44\" ry=\"24\" fill=\"#335a1c\" stroke=\"" +
         std::string(OUTLINE) + "\" stroke-width=\"6\"/>\n";
    // A quadratic curve rises half as far as its control point, here 13 of 26 units, so this
    // highlight stays within the knot's height of 24.
    s += "<path d=\"M" + num(cx - 30) + " " + num(cy) + " Q" + num(cx) + " " + num(cy - 26) + " " + num(cx + 30) + " " +
         num(cy) + "\" fill=\"none\" stroke=\"#7aa83a\" stroke-width=\"4\"/>\n";
    return s + "</svg>\n";
}

}  // namespace ability_art
