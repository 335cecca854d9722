// The Hall of Legends behind the rankings: a long gallery of dark stone where the champions'
// trophies stand on plinths between pillars, a laurel crown in gold over the far doorway, and
// two braziers. The middle stays quiet, as the rankings' panels lie over it.
#include <cmath>
#include <string>

#include "front_art.h"
#include "svg_text.h"

namespace front_art {

using art::num;
using art::tone;

namespace {

// A cup on a plinth, its foot at (x, y).
std::string trophy(double x, double y, const std::string& metal) {
    // y is the top of the plinth's block, which goes down to y + 150, while the cup rises to y -
    // 170. A trophy at y 700 therefore fills the heights from 530 to 850.
    std::string s;
    s += "<rect x=\"" + num(x - 70) + "\" y=\"" + num(y) +
         "\" width=\"140\" height=\"150\" fill=\"#3b2f27\" "
         "stroke=\"#120a06\" stroke-width=\"5\"/>";
    s += "<rect x=\"" + num(x - 84) + "\" y=\"" + num(y - 10) + "\" width=\"168\" height=\"22\" fill=\"#54443a\"/>";
    s += "<path d=\"M " + num(x - 30) + " " + num(y - 10) + " L " + num(x + 30) + " " + num(y - 10) + " L " +
         num(x + 14) + " " + num(y - 40) + " L " + num(x - 14) + " " + num(y - 40) + " Z\" fill=\"" + metal +
         "\" stroke=\"#1a1008\" stroke-width=\"3\"/>";
    // The stem runs from y - 80 to y - 38, 2 into the bowl and 2 into the foot, so no gap shows at
    // either joint.
    s += "<rect x=\"" + num(x - 6) + "\" y=\"" + num(y - 80) + "\" width=\"12\" height=\"42\" fill=\"" + metal + "\"/>";
    s += "<path d=\"M " + num(x - 50) + " " + num(y - 170) + " L " + num(x + 50) + " " + num(y - 170) + " Q " +
         num(x + 48) + " " + num(y - 84) + " " + num(x) + " " + num(y - 78) + " Q " + num(x - 48) + " " + num(y - 84) +
         " " + num(x - 50) + " " + num(y - 170) + " Z\" fill=\"" + metal + "\" stroke=\"#1a1008\" stroke-width=\"3\"/>";
    // Both handles are one path, the second M lifting the pen to the other side. The fill must be
    // none, or the open curves would be filled in as solid ears.
    s += "<path d=\"M " + num(x - 50) + " " + num(y - 156) + " Q " + num(x - 86) + " " + num(y - 150) + " " +
         num(x - 50) + " " + num(y - 110) + " M " + num(x + 50) + " " + num(y - 156) + " Q " + num(x + 86) + " " +
         num(y - 150) + " " + num(x + 50) + " " + num(y - 110) + "\" fill=\"none\" stroke=\"" + metal +
         "\" stroke-width=\"8\"/>";
    s += "<path d=\"M " + num(x - 30) + " " + num(y - 160) + " Q " + num(x - 26) + " " + num(y - 110) + " " +
         num(x - 4) + " " + num(y - 94) +
         "\" fill=\"none\" stroke=\"#fff3c4\" stroke-opacity=\"0.5\" "
         "stroke-width=\"5\"/>";
    return s;
}

// Leaves along an arc of the wreath, centred on (cx, cy).
std::string laurel(double cx, double cy, double r, int side) {
    std::string s;
    for (int i = 0; i < 9; ++i) {
        // SVG's y points down, so 90 degrees is the bottom of the circle. The nine leaves go from
        // 100 to 236 degrees: with side 1 they climb the left half and stop short of the top, and
        // side -1 mirrors them to the right. Around (960, 200) with r 96, the first left leaf is
        // at about (943, 295) and the last at about (906, 120).
        const double a = (100 + i * 17) * M_PI / 180.0;
        const double x = cx + side * r * std::cos(a), y = cy + r * std::sin(a);
        // Lays the leaf along the circle: the tangent at 100 + i * 17 degrees is 90 further on,
        // and an ellipse looks the same after half a turn, which leaves i * 17 + 10.
        const double turn = side * (i * 17 + 10);
        // The rotation names the leaf's own centre, as a bare angle would swing the leaf around
        // the picture's corner.
        s += "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"22\" ry=\"9\" transform=\"rotate(" + num(turn) +
             " " + num(x) + " " + num(y) + ")\" fill=\"#c9a24e\" stroke=\"#4a3410\" stroke-width=\"2\"/>";
    }
    return s;
}

}  // namespace

// Painted from back to front like the hall, with the dice again drawn once for a stone. The
// gradients are defined afresh because an id is looked up within its own document, and brazier
// needs fireGlow here too.
std::string legends_svg() {
    Dice dice(5903);
    std::string s = svg_open(1920, 1080);
    s += "<defs><radialGradient id=\"fireGlow\"><stop offset=\"0\" stop-color=\"#ffb050\" stop-opacity=\"0.45\"/>"
         "<stop offset=\"1\" stop-color=\"#ff9030\" stop-opacity=\"0\"/></radialGradient>"
         "<radialGradient id=\"doorGlow\"><stop offset=\"0\" stop-color=\"#f6d58a\" stop-opacity=\"0.55\"/>"
         "<stop offset=\"1\" stop-color=\"#f6d58a\" stop-opacity=\"0\"/></radialGradient>"
         "<linearGradient id=\"floor\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#34271f\"/>"
         "<stop offset=\"1\" stop-color=\"#140d0a\"/></linearGradient>"
         "<linearGradient id=\"door\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#e9c47a\"/>"
         "<stop offset=\"1\" stop-color=\"#8a5a2a\"/></linearGradient></defs>";
    s += "<rect width=\"1920\" height=\"1080\" fill=\"#241b17\"/>";
    // Wall stones, darker than the hall of honours.
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 18; ++col) {
            // Sixteen rows reach y 960, below the floor's top at 910, so the floor covers the
            // wall's lower end.
            const double x = col * 120 - (row % 2) * 60, y = row * 60;
            s += "<rect x=\"" + num(x + 3) + "\" y=\"" + num(y + 3) + "\" width=\"114\" height=\"54\" fill=\"" +
                 tone("#32281f", dice.range(-0.18, 0.1)) + "\"/>";
        }
    // The far doorway, lit from beyond, under the laurel crown.
    s += "<circle cx=\"960\" cy=\"520\" r=\"420\" fill=\"url(#doorGlow)\"/>";
    s += "<path d=\"M 840 900 L 840 440 Q 960 300 1080 440 L 1080 900 Z\" fill=\"url(#door)\" stroke=\"#120a06\" "
         "stroke-width=\"16\"/>";
    s += "<path d=\"M 960 330 L 960 900\" stroke=\"#5a3a1a\" stroke-width=\"6\" opacity=\"0.6\"/>";
    s += laurel(960, 200, 96, 1) + laurel(960, 200, 96, -1);
    // The crown spans x 900 to 1020 and so fits inside the wreath, whose leaves are centred 96
    // from (960, 200).
    s += "<path d=\"M 910 226 L 900 160 L 932 190 L 960 146 L 988 190 L 1020 160 L 1010 226 Z\" fill=\"#e8c25a\" "
         "stroke=\"#4a3410\" stroke-width=\"4\"/>";
    s += "<circle cx=\"960\" cy=\"176\" r=\"7\" fill=\"#c43a3a\"/>";
    // Pillars between the trophies.
    for (double cx : {110.0, 500.0, 740.0, 1180.0, 1420.0, 1810.0}) {
        s += "<rect x=\"" + num(cx - 46) +
             "\" y=\"60\" width=\"92\" height=\"850\" fill=\"#43362c\" stroke=\"#120a06\" "
             "stroke-width=\"6\"/>";
        for (int f = -1; f <= 1; ++f)
            s += "<rect x=\"" + num(cx + f * 24 - 4) + "\" y=\"100\" width=\"8\" height=\"770\" fill=\"#2c231c\"/>";
        s += "<rect x=\"" + num(cx - 62) + "\" y=\"50\" width=\"124\" height=\"30\" fill=\"#574638\"/>";
        // The foot ends at y 920, and the floor painted afterwards hides its last 10.
        s += "<rect x=\"" + num(cx - 62) + "\" y=\"890\" width=\"124\" height=\"30\" fill=\"#574638\"/>";
    }
    // The champions' cups: gold, silver and bronze on each side.
    s += trophy(300, 700, "#e0b850") + trophy(1620, 700, "#e0b850");
    s += trophy(620, 740, "#c8ccd4") + trophy(1300, 740, "#b87a44");
    // Long banners of the Maelstrom's violet and the campaign's red.
    for (auto [x, colour] : {std::pair{300.0, "#3e2458"}, std::pair{1620.0, "#6e1e22"}}) {
        // The banners share their x with the two gold cups. The cloth ends at y 450 and those cups
        // begin at 700 - 170 = 530, so lengthening a banner by more than 80 would cover the cup's
        // place.
        s += "<path d=\"M " + num(x - 60) + " 90 L " + num(x + 60) + " 90 L " + num(x + 60) + " 400 L " + num(x) +
             " 450 L " + num(x - 60) + " 400 Z\" fill=\"" + colour + "\" stroke=\"#120a06\" stroke-width=\"5\"/>";
        s += "<path d=\"M " + num(x - 46) + " 104 L " + num(x + 46) + " 104 L " + num(x + 46) + " 392 L " + num(x) +
             " 432 L " + num(x - 46) + " 392 Z\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"3\"/>";
        s += "<path d=\"M " + num(x) + " 190 L " + num(x + 30) + " 260 L " + num(x) + " 330 L " + num(x - 30) +
             " 260 Z\" fill=\"#d4b47a\"/>";
        s += "<rect x=\"" + num(x - 78) + "\" y=\"78\" width=\"156\" height=\"14\" rx=\"6\" fill=\"#5a3a22\"/>";
    }
    s += "<rect y=\"910\" width=\"1920\" height=\"170\" fill=\"url(#floor)\"/>";
    s += "<path d=\"M 800 1080 L 860 910 L 1060 910 L 1120 1080 Z\" fill=\"#5a1e22\" opacity=\"0.85\"/>";
    // Left without a closing Z, so the trim has no line across the picture's bottom edge.
    s += "<path d=\"M 820 1080 L 872 920 L 1048 920 L 1100 1080\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"3\" "
         "opacity=\"0.7\"/>";
    // The stands would end at 830 + 260 = 1090, so the frame cuts them off. They follow the floor,
    // which would otherwise cover their lower part.
    s += brazier(120, 830) + brazier(1800, 830);
    return s + "</svg>";
}

}  // namespace front_art
