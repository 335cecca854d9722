// The title picture: a dusk valley under a violet sky, a castle on its crag with lit
// windows, a dark forest, the dead tree whose branch is the crow's perch, the gold title,
// the PLAY banner and three hanging plaques (the game writes their captions on them).
#include <cmath>
#include <string>
#include <vector>

#include "front_art.h"
#include "svg_text.h"

namespace front_art {

using art::num;

// The viewBox equals the size, so one unit in the drawings is one pixel at the picture's own size.
// The element is left open, and the caller has to append the closing tag.
std::string svg_open(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">";
}

// Gives the path data alone, without the element around it: the first point becomes M, the later
// ones L, and Z closes the shape. The list needs at least one point, as an empty one leaves a bare
// Z with no start.
std::string polygon_path(const std::vector<std::pair<double, double>>& points) {
    std::string d;
    for (std::size_t i = 0; i < points.size(); ++i)
        d += (i ? " L " : "M ") + num(points[i].first) + " " + num(points[i].second);
    return d + " Z";
}

namespace {

// A filled silhouette from its crest down to the picture's bottom. base_y is its lowest crest,
// since the wave lifts it by up to amplitude and the jitter by up to 0.35 of that again: 640 with
// 170 stays between 410.5 and 640. Two draws are taken at a point, so changing the step also
// changes the ridges and pines drawn later.
std::string ridge(Dice& dice, double base_y, double amplitude, double step, const std::string& fill) {
    std::string d = "M 0 1080 L 0 " + num(base_y);
    // Running one step past 1920 carries the crest beyond the right edge, so the slope back to the
    // bottom corner stays out of sight.
    for (double x = 0; x <= 1920 + step; x += step)
        d += " L " + num(x) + " " +
             num(base_y - amplitude * (0.5 + 0.5 * std::sin(x * 0.004 + dice.range(0, 0.6))) -
                 dice.range(0, amplitude * 0.35));
    return "<path d=\"" + d + " L 1920 1080 Z\" fill=\"" + fill + "\"/>";
}

// (x, y) is the foot of the trunk and the tip is h above it. The outline is one path, down the
// right side, across the foot and back up the left.
std::string pine(double x, double y, double h, const std::string& fill) {
    const double w = h * 0.36;
    std::string d = "M " + num(x) + " " + num(y - h);
    for (int tier = 0; tier < 4; ++tier) {
        // Tiers end at 0.23, 0.46, 0.69 and 0.92 of the height and widen as they go. For h 200, w
        // is 72, so the first tier ends 46 below the tip and reaches 32.4 out; the outline then
        // cuts back in to 12.96, 8 higher up, to make the notch under the branches.
        const double ty = y - h + h * (tier + 1) * 0.23, tw = w * (0.45 + tier * 0.2);
        d += " L " + num(x + tw) + " " + num(ty) + " L " + num(x + tw * 0.4) + " " + num(ty - h * 0.04);
    }
    d += " L " + num(x + w * 0.12) + " " + num(y) + " L " + num(x - w * 0.12) + " " + num(y);
    // The tiers in reverse, notch before branch end, to retrace the right side's shape. The two
    // formulas must stay the same as in the first loop, or the tree turns lopsided.
    for (int tier = 3; tier >= 0; --tier) {
        const double ty = y - h + h * (tier + 1) * 0.23, tw = w * (0.45 + tier * 0.2);
        d += " L " + num(x - tw * 0.4) + " " + num(ty - h * 0.04) + " L " + num(x - tw) + " " + num(ty);
    }
    return "<path d=\"" + d + " Z\" fill=\"" + fill + "\"/>";
}

std::string castle() {
    std::string s = "<g fill=\"#241a2e\" stroke=\"#150e1c\" stroke-width=\"3\">";
    // The crag, then the keep and its towers.
    s += "<path d=\"M 1340 640 L 1390 520 L 1460 470 L 1560 455 L 1660 480 L 1730 560 L 1790 650 Z\"/>";
    s += "<rect x=\"1450\" y=\"300\" width=\"170\" height=\"180\"/>";
    s += "<rect x=\"1410\" y=\"250\" width=\"56\" height=\"230\"/><rect x=\"1606\" y=\"230\" width=\"60\" "
         "height=\"250\"/>";
    s += "<rect x=\"1515\" y=\"200\" width=\"46\" height=\"110\"/>";
    // The roofs overhang their towers by 5 or 6 at the sides and dip 2 below the towers' tops, so
    // no sky shows between them.
    s += "<path d=\"M 1404 252 L 1438 190 L 1472 252 Z M 1600 232 L 1636 160 L 1672 232 Z M 1510 202 L 1538 140 "
         "L 1566 202 Z\"/>";
    // Battlements 16 wide with gaps of 12, sunk 2 into the keep, whose top is at y 300.
    for (int i = 0; i < 6; ++i) s += "<rect x=\"" + num(1452 + i * 28) + "\" y=\"286\" width=\"16\" height=\"16\"/>";
    s += "</g>";
    // Lit windows.
    s += "<g fill=\"#ffc66e\">";
    const double windows[][2] = {{1430, 300}, {1430, 360}, {1628, 290}, {1640, 370}, {1480, 350},
                                 {1530, 350}, {1580, 350}, {1530, 240}, {1505, 420}, {1570, 420}};
    for (const auto& w : windows)
        s += "<rect x=\"" + num(w[0]) + "\" y=\"" + num(w[1]) + "\" width=\"12\" height=\"20\" rx=\"5\"/>";
    s += "</g>";
    // Centred on the keep and painted over walls and windows alike. The gradient comes from
    // title_svg's definitions.
    s += "<circle cx=\"1535\" cy=\"360\" r=\"160\" fill=\"url(#windowGlow)\"/>";
    // A banner on the tall tower.
    s += "<path d=\"M 1636 160 L 1636 120 L 1690 132 L 1636 146\" fill=\"#9c2a2a\" stroke=\"#150e1c\" "
         "stroke-width=\"3\"/>";
    return s;
}

// title_svg passes the perch point to the crow as plain numbers, and the clean plate is cut from a
// fixed box around it, x 120 to 410 and y 350 to 600. Moving the branch means changing both as
// well.
std::string dead_tree() {
    // The trunk rises at the left; its long branch carries the crow's perch at (260, 521).
    std::string s = "<g fill=\"#120c10\" stroke=\"#0a0608\" stroke-width=\"3\" stroke-linejoin=\"round\">";
    s += "<path d=\"M 60 1080 C 110 900 150 780 150 660 C 150 580 130 520 100 430 L 122 426 C 160 500 178 560 "
         "182 600 C 200 570 230 545 262 530 C 300 515 340 512 380 500 L 384 512 C 340 526 300 532 270 546 C 230 "
         "566 200 600 190 660 C 186 780 200 920 230 1080 Z\"/>";
    s += "<path d=\"M 128 470 C 90 410 60 380 20 350 L 26 340 C 70 370 104 400 138 446 Z\"/>";
    s += "<path d=\"M 150 640 C 110 610 80 600 40 598 L 42 588 C 86 588 120 600 156 622 Z\"/>";
    s += "<path d=\"M 320 512 C 340 490 350 470 352 446 L 362 448 C 362 474 350 498 330 516 Z\"/>";
    s += "</g>";
    return s;
}

std::string title_logo() {
    std::string s;
    // The name is set twice. This copy's stroke of 22 reaches 11 beyond the letters and makes the
    // dark border; the gold copy goes on top. Text, place, font and spacing must match, or the
    // border slips out from behind.
    s += "<text x=\"960\" y=\"250\" text-anchor=\"middle\" font-family=\"EB Garamond\" font-size=\"190\" "
         "font-weight=\"bold\" letter-spacing=\"10\" fill=\"#1e1008\" stroke=\"#1e1008\" stroke-width=\"22\" "
         "stroke-linejoin=\"round\">GLOAMRIDE</text>";
    s += "<text x=\"960\" y=\"250\" text-anchor=\"middle\" font-family=\"EB Garamond\" font-size=\"190\" "
         "font-weight=\"bold\" letter-spacing=\"10\" fill=\"url(#gold)\" stroke=\"#7a4f1c\" "
         "stroke-width=\"3\">GLOAMRIDE</text>";
    s += "<path d=\"M 560 300 L 900 300 M 1020 300 L 1360 300\" stroke=\"#d4b47a\" stroke-width=\"3\"/>";
    s += "<path d=\"M 960 286 L 974 300 L 960 314 L 946 300 Z\" fill=\"#edcc8b\"/>";
    // Here paint-order puts the stroke beneath the fill, so one copy is enough and the outline
    // does not eat into the thin letters.
    s += "<text x=\"960\" y=\"356\" text-anchor=\"middle\" font-family=\"EB Garamond\" font-size=\"44\" "
         "letter-spacing=\"14\" fill=\"#f4e8d2\" stroke=\"#1e1008\" stroke-width=\"6\" paint-order=\"stroke\">"
         "TOWER DEFENCE</text>";
    return s;
}

std::string play_banner() {
    // The banner PLAY is written on: a hanging cloth in deep red with gold trim.
    std::string s;
    s += "<path d=\"M 740 606 L 1180 606 L 1166 668 L 1180 734 L 740 734 L 754 668 Z\" fill=\"url(#banner)\" "
         "stroke=\"#1e1008\" stroke-width=\"6\" stroke-linejoin=\"round\"/>";
    s += "<path d=\"M 756 616 L 1164 616 L 1152 668 L 1164 724 L 756 724 L 768 668 Z\" fill=\"none\" "
         "stroke=\"#d4b47a\" stroke-width=\"3\"/>";
    s += "<circle cx=\"740\" cy=\"606\" r=\"10\" fill=\"#edcc8b\" stroke=\"#1e1008\" stroke-width=\"3\"/>";
    s += "<circle cx=\"1180\" cy=\"606\" r=\"10\" fill=\"#edcc8b\" stroke=\"#1e1008\" stroke-width=\"3\"/>";
    return s;
}

// (x, y) is the board's top left corner, and the chains rise 40 above it, leaning inwards. The
// board is painted after them and covers their lower ends.
std::string plaque(double x, double y) {
    std::string s;
    const double w = 256, h = 104;
    // Chains up out of the picture's frame.
    s += "<path d=\"M " + num(x + 40) + " " + num(y) + " L " + num(x + 60) + " " + num(y - 40) + " M " +
         num(x + w - 40) + " " + num(y) + " L " + num(x + w - 60) + " " + num(y - 40) +
         "\" stroke=\"#8c7d68\" stroke-width=\"5\" stroke-dasharray=\"8 5\"/>";
    s += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
         "\" rx=\"14\" fill=\"url(#wood)\" stroke=\"#1e1008\" stroke-width=\"6\"/>";
    s += "<rect x=\"" + num(x + 10) + "\" y=\"" + num(y + 10) + "\" width=\"" + num(w - 20) + "\" height=\"" +
         num(h - 20) + "\" rx=\"9\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"2.5\" opacity=\"0.8\"/>";
    for (int i = 0; i < 3; ++i)
        s += "<path d=\"M " + num(x + 18) + " " + num(y + 30 + i * 24) + " L " + num(x + w - 18) + " " +
             num(y + 28 + i * 24) + "\" stroke=\"#4a2e1a\" stroke-width=\"2\" opacity=\"0.5\"/>";
    return s;
}

}  // namespace

// Called once with the crow and once without, and the clean plate is cut from the second. Apart
// from the crow the two must agree exactly: the seed is the same, and the crow takes no dice, so
// leaving it out shifts no later draw.
std::string title_svg(bool with_crow) {
    Dice dice(20261231);
    std::string s = svg_open(1920, 1080);
    s += "<defs>"
         "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#141127\"/>"
         "<stop offset=\"0.45\" stop-color=\"#3b2748\"/><stop offset=\"0.7\" stop-color=\"#8a4a4e\"/>"
         "<stop offset=\"0.85\" stop-color=\"#d98a4c\"/></linearGradient>"
         "<radialGradient id=\"sun\"><stop offset=\"0\" stop-color=\"#ffe2a0\" stop-opacity=\"0.95\"/>"
         "<stop offset=\"0.25\" stop-color=\"#ffb867\" stop-opacity=\"0.5\"/>"
         "<stop offset=\"1\" stop-color=\"#ff9a50\" stop-opacity=\"0\"/></radialGradient>"
         "<radialGradient id=\"windowGlow\"><stop offset=\"0\" stop-color=\"#ffb860\" stop-opacity=\"0.25\"/>"
         "<stop offset=\"1\" stop-color=\"#ffb860\" stop-opacity=\"0\"/></radialGradient>"
         "<linearGradient id=\"gold\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#fff0bf\"/>"
         "<stop offset=\"0.5\" stop-color=\"#edcc8b\"/><stop offset=\"1\" stop-color=\"#b07a35\"/></linearGradient>"
         "<linearGradient id=\"banner\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#8e2626\"/>"
         "<stop offset=\"1\" stop-color=\"#4e1214\"/></linearGradient>"
         "<linearGradient id=\"wood\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#7a5432\"/>"
         "<stop offset=\"1\" stop-color=\"#4a3020\"/></linearGradient>"
         "<linearGradient id=\"mist\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#c9a6b8\" "
         "stop-opacity=\"0\"/><stop offset=\"1\" stop-color=\"#c9a6b8\" stop-opacity=\"0.35\"/></linearGradient>"
         "</defs>";
    s += "<rect width=\"1920\" height=\"1080\" fill=\"url(#sky)\"/>";
    for (int i = 0; i < 140; ++i) {
        const double x = dice.range(0, 1920), y = dice.range(0, 480), r = dice.range(0.8, 2.4);
        // Stars fade towards the horizon: the factor is 1 at the top and 1 - 480 / 600 = 0.2 at
        // the lowest, where the opacity is 0.05 to 0.18.
        s += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" fill=\"#fff6dd\" opacity=\"" +
             num(dice.range(0.25, 0.9) * (1.0 - y / 600.0)) + "\"/>";
    }
    s += "<circle cx=\"1180\" cy=\"640\" r=\"520\" fill=\"url(#sun)\"/>";
    s += "<circle cx=\"1180\" cy=\"650\" r=\"90\" fill=\"#ffd890\" opacity=\"0.85\"/>";
    // The far ridges come after the sun, so they hide its lower part, and before the castle, which
    // stands in front of them.
    s += ridge(dice, 640, 170, 60, "#5a3a58");
    s += ridge(dice, 700, 120, 48, "#3d2843");
    s += castle();
    // Clear at y 640 and thickest at 840. The nearer ridge is drawn after it and so stays free of
    // the haze.
    s += "<rect y=\"640\" width=\"1920\" height=\"200\" fill=\"url(#mist)\"/>";
    s += ridge(dice, 800, 80, 40, "#261a2c");
    for (int i = 0; i < 46; ++i) {
        // 46 pines 44 apart reach x 1980, so the forest runs off the right edge even with the
        // jitter of 14. With feet at 1080 and heights of 170 to 300, their tips lie between y 780
        // and 910.
        const double x = i * 44 + dice.range(-14, 14);
        s += pine(x, 1080, dice.range(170, 300), i % 2 ? "#150f1a" : "#1a1220");
    }
    // Hides the trunks' feet in one dark strip, while the dead tree, drawn next, stands in front
    // of it.
    s += "<rect y=\"1000\" width=\"1920\" height=\"80\" fill=\"#0e0a10\"/>";
    s += dead_tree();
    if (with_crow) s += perched_crow_svg(260, 521);
    s += title_logo();
    s += play_banner();
    // A step of 284 leaves 28 between boards 256 wide. The row runs from 548 to 1372, centred on
    // 960.
    for (double x : {548.0, 832.0, 1116.0}) s += plaque(x, 812);
    return s + "</svg>";
}

}  // namespace front_art
