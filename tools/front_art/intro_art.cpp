// The opening's pictures: the crypt wall of old, uneven stone blocks with moss and a thin
// crack of light at its middle, and the forged pickaxe lying before it.
#include <cmath>
#include <string>

#include "front_art.h"
#include "svg_text.h"

namespace front_art {

using art::num;
using art::tone;

std::string crypt_wall_svg() {
    Dice dice(78231);
    std::string s = svg_open(1920, 1080);
    s += "<defs><radialGradient id=\"dark\" cx=\"0.5\" cy=\"0.5\" r=\"0.75\">"
         "<stop offset=\"0\" stop-color=\"#000\" stop-opacity=\"0\"/>"
         "<stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0.8\"/></radialGradient>"
         "<radialGradient id=\"crackGlow\"><stop offset=\"0\" stop-color=\"#ffb85c\" stop-opacity=\"0.55\"/>"
         "<stop offset=\"1\" stop-color=\"#ff9a40\" stop-opacity=\"0\"/></radialGradient></defs>";
    s += "<rect width=\"1920\" height=\"1080\" fill=\"#1a1410\"/>";
    // Rows of blocks, each a little different in size, shade and tilt of its top edge.
    const std::string stones[] = {"#4a4036", "#554a3e", "#3f372f", "#5b5043", "#463c33"};
    double y = -20;
    int row = 0;
    while (y < 1080) {
        const double h = dice.range(92, 128);
        double x = row % 2 ? -dice.range(40, 110) : -dice.range(0, 40);
        while (x < 1920) {
            const double w = dice.range(150, 260);
            const std::string fill = stones[static_cast<int>(dice.range(0, 4.99))];
            const double lift = dice.range(-5, 5);
            s += "<path d=\"M " + num(x + 6) + " " + num(y + 6 + lift) + " L " + num(x + w - 6) + " " +
                 num(y + 6 - lift) + " L " + num(x + w - 4) + " " + num(y + h - 6) + " L " + num(x + 4) + " " +
                 num(y + h - 5) + " Z\" fill=\"" + fill +
                 "\" stroke=\"#15100c\" stroke-width=\"5\" "
                 "stroke-linejoin=\"round\"/>";
            // Light from the upper left: a lit top edge and a shaded bottom.
            s += "<path d=\"M " + num(x + 10) + " " + num(y + 12 + lift) + " L " + num(x + w - 12) + " " +
                 num(y + 12 - lift) + "\" stroke=\"" + tone(fill, 0.25) +
                 "\" stroke-width=\"5\" "
                 "stroke-linecap=\"round\"/>";
            s += "<path d=\"M " + num(x + 10) + " " + num(y + h - 12) + " L " + num(x + w - 10) + " " +
                 num(y + h - 12) + "\" stroke=\"" + tone(fill, -0.35) +
                 "\" stroke-width=\"7\" "
                 "stroke-linecap=\"round\"/>";
            if (dice.next() < 0.22) {
                // Moss creeping along a joint.
                const double mx = x + dice.range(20, w - 40);
                s += "<ellipse cx=\"" + num(mx) + "\" cy=\"" + num(y + h - 8) + "\" rx=\"" + num(dice.range(20, 50)) +
                     "\" ry=\"" + num(dice.range(6, 12)) + "\" fill=\"#3c4a26\" opacity=\"0.8\"/>";
            }
            if (dice.next() < 0.3) {
                // A chip or pit in the face.
                s += "<circle cx=\"" + num(x + dice.range(30, w - 30)) + "\" cy=\"" + num(y + dice.range(30, h - 30)) +
                     "\" r=\"" + num(dice.range(4, 10)) + "\" fill=\"" + tone(fill, -0.3) + "\"/>";
            }
            x += w;
        }
        y += h;
        ++row;
    }
    // The crack at the middle, glowing from beyond.
    s += "<circle cx=\"960\" cy=\"540\" r=\"180\" fill=\"url(#crackGlow)\"/>";
    s += "<path d=\"M 952 430 L 968 470 L 948 505 L 972 540 L 955 580 L 970 620 L 958 652\" fill=\"none\" "
         "stroke=\"#ffd08a\" stroke-width=\"5\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>";
    s += "<path d=\"M 968 470 L 1002 462 M 948 505 L 915 498 M 972 540 L 1010 552\" fill=\"none\" "
         "stroke=\"#f0b868\" stroke-width=\"3\" stroke-linecap=\"round\"/>";
    // Old chains and a skull-niche mark at the sides keep it a crypt.
    for (double cx : {260.0, 1660.0}) {
        s += "<path d=\"M " + num(cx) + " 0 L " + num(cx) +
             " 300\" stroke=\"#2a241f\" stroke-width=\"12\" "
             "stroke-dasharray=\"22 10\"/>";
        s += "<circle cx=\"" + num(cx) + "\" cy=\"320\" r=\"26\" fill=\"none\" stroke=\"#2a241f\" stroke-width=\"9\"/>";
    }
    s += "<rect width=\"1920\" height=\"1080\" fill=\"url(#dark)\"/>";
    // The floor: dust and rubble at the foot of the wall.
    s += "<path d=\"M 0 960 C 400 930 700 950 960 940 C 1300 928 1600 950 1920 935 L 1920 1080 L 0 1080 Z\" "
         "fill=\"#231b15\"/>";
    for (int i = 0; i < 40; ++i) {
        const double x = dice.range(0, 1920), r = dice.range(6, 22);
        s += "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(dice.range(960, 1060)) + "\" rx=\"" + num(r) + "\" ry=\"" +
             num(r * 0.6) + "\" fill=\"#3a3028\" stroke=\"#15100c\" stroke-width=\"3\"/>";
    }
    return s + "</svg>";
}

std::string pickaxe_svg() {
    // 300 x 450; the hand holds it at (150, 330), where it turns.
    std::string s = svg_open(300, 450);
    s += "<defs><linearGradient id=\"haft\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\"><stop offset=\"0\" "
         "stop-color=\"#8a5a32\"/><stop offset=\"0.5\" stop-color=\"#b07a44\"/><stop offset=\"1\" "
         "stop-color=\"#6a4224\"/></linearGradient>"
         "<linearGradient id=\"iron\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#c9ccd2\"/>"
         "<stop offset=\"0.45\" stop-color=\"#8a8f99\"/><stop offset=\"1\" stop-color=\"#4a4e57\"/>"
         "</linearGradient></defs>";
    s += "<path d=\"M 138 92 L 162 92 L 166 438 Q 150 446 134 438 Z\" fill=\"url(#haft)\" stroke=\"#1e1008\" "
         "stroke-width=\"4\" stroke-linejoin=\"round\"/>";
    s += "<path d=\"M 146 120 L 148 420\" stroke=\"#5a3a20\" stroke-width=\"2\" opacity=\"0.6\"/>";
    // The leather grip, wound where the hand goes.
    for (int i = 0; i < 7; ++i) {
        const double y = 290 + i * 12;
        s += "<path d=\"M 133 " + num(y) + " L 167 " + num(y + 8) +
             "\" stroke=\"#3a2418\" stroke-width=\"8\" "
             "stroke-linecap=\"round\"/>";
    }
    // The forged head: a curved pick with a flat adze, a collar and rivets.
    s += "<path d=\"M 14 128 Q 70 58 150 64 Q 230 58 288 118 Q 236 96 168 102 L 168 122 L 132 122 L 132 102 Q "
         "64 96 14 128 Z\" fill=\"url(#iron)\" stroke=\"#1e1008\" stroke-width=\"5\" stroke-linejoin=\"round\"/>";
    s += "<path d=\"M 40 108 Q 90 78 150 78 Q 212 78 262 106\" fill=\"none\" stroke=\"#eef0f4\" stroke-width=\"3\" "
         "opacity=\"0.7\"/>";
    s += "<rect x=\"126\" y=\"56\" width=\"48\" height=\"74\" rx=\"8\" fill=\"#5a5f69\" stroke=\"#1e1008\" "
         "stroke-width=\"5\"/>";
    s += "<circle cx=\"140\" cy=\"78\" r=\"5\" fill=\"#d4b47a\"/><circle cx=\"160\" cy=\"78\" r=\"5\" "
         "fill=\"#d4b47a\"/>";
    s += "<circle cx=\"140\" cy=\"108\" r=\"5\" fill=\"#d4b47a\"/><circle cx=\"160\" cy=\"108\" r=\"5\" "
         "fill=\"#d4b47a\"/>";
    // A glint on the point.
    s += "<path d=\"M 20 124 L 40 112\" stroke=\"#ffffff\" stroke-width=\"3\" stroke-linecap=\"round\"/>";
    return s + "</svg>";
}

}  // namespace front_art
