// The hall behind the profile cards and the arrival (stone arches, banners, braziers) and
// the defender's arrival crest, drawn to fit the outline the game cuts it along.
#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "front_art.h"
#include "svg_text.h"

namespace front_art {

using art::num;
using art::tone;

namespace {

// The cloth hangs around the centre line x at fixed heights: 70 to either side, from y 150 down to
// 560, then to a point at 620. The sign is path markup drawn around its own origin and carries no
// fill, so it takes the gold of the group it is put in.
std::string banner(double x, const std::string& colour, const std::string& sign) {
    std::string s;
    s += "<path d=\"M " + num(x - 70) + " 150 L " + num(x + 70) + " 150 L " + num(x + 70) + " 560 L " + num(x) +
         " 620 L " + num(x - 70) + " 560 Z\" fill=\"" + colour + "\" stroke=\"#120a06\" stroke-width=\"6\"/>";
    s += "<path d=\"M " + num(x - 56) + " 166 L " + num(x + 56) + " 166 L " + num(x + 56) + " 550 L " + num(x) +
         " 600 L " + num(x - 56) + " 550 Z\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"3\"/>";
    s += "<g transform=\"translate(" + num(x) + " 360)\" fill=\"#d4b47a\">" + sign + "</g>";
    // Drawn after the cloth, because the rail ends at y 152 and lies over the cloth's top edge at
    // 150.
    s += "<rect x=\"" + num(x - 90) + "\" y=\"136\" width=\"180\" height=\"16\" rx=\"6\" fill=\"#5a3a22\"/>";
    return s;
}

}  // namespace

// All parts are placed from the rim: the flame climbs to y - 150, the bowl ends at y + 60 and the
// stand at y + 260. The glow is looked up by id in the document this markup is joined to, so a
// picture that calls this must define the gradient itself, as hall_svg and legends_svg do.
std::string brazier(double x, double y) {
    std::string s;
    s += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y - 60) + "\" r=\"220\" fill=\"url(#fireGlow)\"/>";
    s += "<path d=\"M " + num(x - 60) + " " + num(y) + " L " + num(x + 60) + " " + num(y) + " L " + num(x + 36) + " " +
         num(y + 60) + " L " + num(x - 36) + " " + num(y + 60) +
         " Z\" fill=\"#3a2a20\" stroke=\"#120a06\" stroke-width=\"5\"/>";
    s += "<rect x=\"" + num(x - 10) + "\" y=\"" + num(y + 60) + "\" width=\"20\" height=\"200\" fill=\"#2a1e16\"/>";
    s += "<path d=\"M " + num(x - 50) + " " + num(y) + " Q " + num(x - 40) + " " + num(y - 90) + " " + num(x) + " " +
         num(y - 150) + " Q " + num(x + 44) + " " + num(y - 90) + " " + num(x + 50) + " " + num(y) +
         " Z\" fill=\"#ff9a3c\"/>";
    s += "<path d=\"M " + num(x - 24) + " " + num(y) + " Q " + num(x - 16) + " " + num(y - 60) + " " + num(x) + " " +
         num(y - 96) + " Q " + num(x + 20) + " " + num(y - 60) + " " + num(x + 24) + " " + num(y) +
         " Z\" fill=\"#ffe08a\"/>";
    return s;
}

// Later shapes cover earlier ones, so the hall is painted from the back to the front. The dice
// serve the stones' shades alone, one draw a stone, so another draw or a different number of
// columns changes which shade a stone gets.
std::string hall_svg() {
    Dice dice(4102);
    std::string s = svg_open(1920, 1080);
    // These gradients run over the box of the shape they fill, SVG's default, so the three windows
    // each show the whole blue run from top to foot.
    s += "<defs><radialGradient id=\"fireGlow\"><stop offset=\"0\" stop-color=\"#ffb050\" stop-opacity=\"0.45\"/>"
         "<stop offset=\"1\" stop-color=\"#ff9030\" stop-opacity=\"0\"/></radialGradient>"
         "<linearGradient id=\"floor\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#3a2c24\"/>"
         "<stop offset=\"1\" stop-color=\"#1a120e\"/></linearGradient>"
         "<linearGradient id=\"window\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"#7a8ab8\"/>"
         "<stop offset=\"1\" stop-color=\"#3a3a66\"/></linearGradient></defs>";
    s += "<rect width=\"1920\" height=\"1080\" fill=\"#2a211c\"/>";
    // Wall stones.
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 18; ++col) {
            // Odd rows start half a stone to the left: row 1 begins at x -60 and its last stone at
            // 17 * 120 - 60 = 1980, past the right edge. A stone of 114 by 54 set 3 into a cell of
            // 120 by 60 leaves joints 6 wide.
            const double x = col * 120 - (row % 2) * 60, y = row * 60;
            s += "<rect x=\"" + num(x + 3) + "\" y=\"" + num(y + 3) + "\" width=\"114\" height=\"54\" fill=\"" +
                 tone("#3a2f28", dice.range(-0.15, 0.12)) + "\"/>";
        }
    // Three tall arched windows of evening light.
    for (double cx : {560.0, 960.0, 1360.0}) {
        // The curve's control point is at y 150, but the arch rises just halfway to it from 300,
        // so its top is at 225.
        s += "<path d=\"M " + num(cx - 110) + " 760 L " + num(cx - 110) + " 300 Q " + num(cx) + " 150 " +
             num(cx + 110) + " 300 L " + num(cx + 110) +
             " 760 Z\" fill=\"url(#window)\" stroke=\"#120a06\" "
             "stroke-width=\"14\"/>";
        s += "<path d=\"M " + num(cx) + " 210 L " + num(cx) + " 760 M " + num(cx - 110) + " 480 L " + num(cx + 110) +
             " 480\" stroke=\"#120a06\" stroke-width=\"8\"/>";
    }
    // Columns between them.
    for (double cx : {160.0, 760.0, 1160.0, 1760.0}) {
        s += "<rect x=\"" + num(cx - 50) +
             "\" y=\"80\" width=\"100\" height=\"820\" fill=\"#4a3c32\" "
             "stroke=\"#120a06\" stroke-width=\"6\"/>";
        s += "<rect x=\"" + num(cx - 66) + "\" y=\"70\" width=\"132\" height=\"30\" fill=\"#5a4a3e\"/>";
        // The foot reaches y 910, and the floor painted later from 900 covers its last 10, so the
        // column seems to stand in the floor.
        s += "<rect x=\"" + num(cx - 66) + "\" y=\"880\" width=\"132\" height=\"30\" fill=\"#5a4a3e\"/>";
    }
    const std::string sword =
        "<path d=\"M -6 -90 L 6 -90 L 6 40 L 30 40 L 30 52 L 6 52 L 6 80 L -6 80 L -6 52 L -30 "
        "52 L -30 40 L -6 40 Z\"/>";
    const std::string tower =
        "<path d=\"M -36 80 L -30 -40 L -44 -40 L -44 -80 L -26 -80 L -26 -62 L -8 -62 L -8 -80 "
        "L 8 -80 L 8 -62 L 26 -62 L 26 -80 L 44 -80 L 44 -40 L 30 -40 L 36 80 Z\"/>";
    s += banner(360, "#6e1e22", sword) + banner(1560, "#1e3a5e", tower);
    s += "<rect y=\"900\" width=\"1920\" height=\"180\" fill=\"url(#floor)\"/>";
    s += "<path d=\"M 560 1080 L 760 900 L 1160 900 L 1360 1080 Z\" fill=\"#5a1e22\" opacity=\"0.8\"/>";
    // With the rim at 820 the stands end at 820 + 260 = 1080, the picture's bottom edge. They come
    // after the floor, which would otherwise hide them from y 900 down.
    s += brazier(460, 820) + brazier(1460, 820);
    return s + "</svg>";
}

std::string arrival_shield_svg() {
    // The outline the arrival cuts the crest along; the crest fills it to its edge.
    static const std::array<std::pair<double, double>, 36> OUTLINE = {{
        {627, 9},    {684, 107},  {930, 178},  {949, 161},  {991, 179},  {1076, 126}, {1054, 226}, {1077, 255},
        {1065, 278}, {1055, 472}, {1040, 602}, {1008, 734}, {965, 837},  {885, 950},  {781, 1057}, {707, 1119},
        {709, 1132}, {666, 1164}, {627, 1238}, {584, 1164}, {541, 1131}, {545, 1118}, {474, 1057}, {371, 951},
        {291, 837},  {247, 734},  {215, 602},  {199, 472},  {187, 279},  {177, 255},  {199, 227},  {177, 126},
        {262, 180},  {305, 162},  {325, 180},  {569, 106},
    }};
    // Shrinks the outline towards (627, 640) instead of the origin, so the smaller shapes stay
    // centred: at 0.86 the top point (627, 9) moves to y 640 - 631 * 0.86 = 97.34. OUTLINE is
    // static, which is why the lambda can use it without a capture.
    auto scaled = [](double k) {
        std::vector<std::pair<double, double>> out;
        for (const auto& [x, y] : OUTLINE) out.emplace_back(627 + (x - 627) * k, 640 + (y - 640) * k);
        return out;
    };
    std::string s = svg_open(1254, 1254);
    s += "<defs><linearGradient id=\"rim\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
         "stop-color=\"#fff0bf\"/><stop offset=\"0.5\" stop-color=\"#d4a860\"/><stop offset=\"1\" "
         "stop-color=\"#8a5a24\"/></linearGradient>"
         "<radialGradient id=\"field\" cx=\"0.5\" cy=\"0.4\" r=\"0.7\"><stop offset=\"0\" stop-color=\"#3a4e7e\"/>"
         "<stop offset=\"1\" stop-color=\"#141c36\"/></radialGradient></defs>";
    // The braces copy the array into the vector polygon_path takes. Half the stroke's width, 7,
    // falls outside the edge and still fits the picture, as the top point is at y 9.
    s += "<path d=\"" + polygon_path({OUTLINE.begin(), OUTLINE.end()}) +
         "\" fill=\"url(#rim)\" stroke=\"#1e1008\" stroke-width=\"14\" stroke-linejoin=\"round\"/>";
    s += "<path d=\"" + polygon_path(scaled(0.86)) +
         "\" fill=\"url(#field)\" stroke=\"#1e1008\" stroke-width=\"10\" "
         "stroke-linejoin=\"round\"/>";
    s += "<path d=\"" + polygon_path(scaled(0.8)) + "\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"6\"/>";
    // The emblem: a watchtower with a flame at its top, over crossed swords.
    s += "<g stroke=\"#1e1008\" stroke-width=\"10\" stroke-linejoin=\"round\">";
    s += "<path d=\"M 380 900 L 420 860 L 880 380 L 920 420 L 460 940 Z\" fill=\"#c9ccd2\"/>";
    // The first sword mirrored about the middle, x becoming 1254 - x, so 380 turns into 874.
    // Change both together.
    s += "<path d=\"M 874 900 L 834 860 L 374 380 L 334 420 L 794 940 Z\" fill=\"#c9ccd2\"/>";
    s += "<path d=\"M 520 960 L 540 560 L 500 560 L 500 440 L 560 440 L 560 490 L 610 490 L 610 440 L 644 440 L "
         "644 490 L 694 490 L 694 440 L 754 440 L 754 560 L 714 560 L 734 960 Z\" fill=\"url(#rim)\"/>";
    s += "<path d=\"M 598 960 L 598 860 Q 627 820 656 860 L 656 960 Z\" fill=\"#1e1008\"/>";
    s += "<rect x=\"610\" y=\"620\" width=\"34\" height=\"70\" rx=\"16\" fill=\"#ffcf70\"/>";
    s += "</g>";
    // The flames stay outside the group because the inner one sets no stroke and would inherit the
    // group's dark outline.
    s += "<path d=\"M 627 250 Q 560 330 600 400 Q 610 360 627 350 Q 644 360 654 400 Q 694 330 627 250 Z\" "
         "fill=\"#ff9a3c\" stroke=\"#1e1008\" stroke-width=\"8\"/>";
    s += "<path d=\"M 627 300 Q 596 350 614 392 Q 627 372 640 392 Q 658 350 627 300 Z\" fill=\"#ffe08a\"/>";
    return s + "</svg>";
}

}  // namespace front_art
