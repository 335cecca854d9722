/*
 * Builds one 1920 by 1080 night scene as SVG text, back to front: sky, mountains, trees, ground
 * with its tents, camp gear, then the fire. Each layer function returns a string of shapes, and
 * refuge_svg joins them in painting order, so a later layer covers an earlier one. Shapes refer by
 * id to the gradients that defs puts at the head of the document. Layers with scattered detail
 * each seed their own Dice, so changing the draws in one layer leaves the others as they were.
 */
#include "refuge.h"

#include <cmath>
#include <cstdint>

#include "svg_text.h"

namespace campfire_art {

namespace {

using art::num;

// A small fixed generator, so the same build draws the same stars and grass.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    // The state advances modulo 2^64 through unsigned wraparound, which is well defined. Dropping
    // the low 11 bits leaves 53, as many as a double holds exactly, so dividing by 2^53 gives a
    // value from 0 up to but not including 1.
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_;
};

// The stone ring takes its x from here and the glow on the ground takes both values. The logs, the
// flames and the ring's height are literal coordinates, so moving the fire means changing those
// too.
constexpr double FIRE_X = 960;
constexpr double FIRE_Y = 620;

// The gradient coordinates are fractions of the painted shape's own box, so one gradient fits any
// size: firelight fills both the wide glow around the fire and the small one around the lantern.
// The ids must match the url(#...) references in the layers.
std::string defs() {
    return R"(<defs>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#070d1a"/><stop offset="0.45" stop-color="#12203a"/>
<stop offset="0.7" stop-color="#223252"/><stop offset="1" stop-color="#2c3650"/></linearGradient>
<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#dfe8f6" stop-opacity="0.42"/><stop offset="0.4" stop-color="#9fb4d8" stop-opacity="0.14"/>
<stop offset="1" stop-color="#9fb4d8" stop-opacity="0"/></radialGradient>
<radialGradient id="moon" cx="0.42" cy="0.4" r="0.6">
<stop offset="0" stop-color="#fbfcf6"/><stop offset="0.7" stop-color="#e4e8e2"/><stop offset="1" stop-color="#c9d0d2"/></radialGradient>
<linearGradient id="ground" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#1c2026"/><stop offset="0.35" stop-color="#221e1b"/><stop offset="1" stop-color="#15120f"/></linearGradient>
<radialGradient id="firelight" cx="0.5" cy="0.5" r="0.5">
<stop offset="0" stop-color="#ff9a3c" stop-opacity="0.55"/><stop offset="0.35" stop-color="#e0602a" stop-opacity="0.24"/>
<stop offset="1" stop-color="#a03818" stop-opacity="0"/></radialGradient>
<radialGradient id="flame" cx="0.5" cy="0.85" r="0.7">
<stop offset="0" stop-color="#fff6c8"/><stop offset="0.35" stop-color="#ffc14a"/>
<stop offset="0.75" stop-color="#ff6a1a"/><stop offset="1" stop-color="#c0300c" stop-opacity="0"/></radialGradient>
<radialGradient id="vignette" cx="0.5" cy="0.55" r="0.75">
<stop offset="0.55" stop-color="#000000" stop-opacity="0"/><stop offset="1" stop-color="#02050a" stop-opacity="0.78"/></radialGradient>
<linearGradient id="mist" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#7a8cac" stop-opacity="0"/><stop offset="0.5" stop-color="#7a8cac" stop-opacity="0.16"/>
<stop offset="1" stop-color="#7a8cac" stop-opacity="0"/></linearGradient>
</defs>)";
}

std::string sky() {
    std::string s = "<rect width=\"1920\" height=\"1080\" fill=\"url(#sky)\"/>";
    Dice dice(1717);
    // Each star takes six draws whichever size it gets, so an extra draw in here would move every
    // star after it.
    for (int i = 0; i < 260; ++i) {
        const double x = dice.range(0, 1920);
        // The second factor pulls stars upward, thinning them toward the mountains: a draw of 400
        // with a factor of 0.35 lands at 140.
        const double y = dice.range(0, 460) * dice.range(0.35, 1.0);
        const double r = dice.next() < 0.08 ? dice.range(1.6, 2.4) : dice.range(0.6, 1.3);
        const double a = dice.range(0.35, 0.95);
        s += "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"" + num(r) + "\" fill=\"#e8eefc\" opacity=\"" +
             num(a) + "\"/>";
    }
    // The halo is translucent and tints the stars behind it; the opaque disc that follows hides
    // them.
    s += "<circle cx=\"1490\" cy=\"168\" r=\"210\" fill=\"url(#halo)\"/>";
    s += "<circle cx=\"1490\" cy=\"168\" r=\"58\" fill=\"url(#moon)\"/>";
    // The moon's seas, faint.
    s += "<circle cx=\"1472\" cy=\"152\" r=\"13\" fill=\"#c4cacb\" opacity=\"0.55\"/>";
    s += "<circle cx=\"1506\" cy=\"184\" r=\"9\" fill=\"#c4cacb\" opacity=\"0.5\"/>";
    s += "<circle cx=\"1500\" cy=\"146\" r=\"6\" fill=\"#cdd2d2\" opacity=\"0.5\"/>";
    return s;
}

// A ridge line across the picture from a few peaks, closed to the bottom.
std::string ridge(const double (*peaks)[2], int count, double base, const char* fill) {
    // Starts on the left edge at base height, and the peaks must then run left to right for the
    // outline not to cross itself. The area below is filled down to y 1080.
    std::string d = "M0 " + num(base);
    for (int i = 0; i < count; ++i) d += " L" + num(peaks[i][0]) + " " + num(peaks[i][1]);
    d += " L1920 " + num(base) + " L1920 1080 L0 1080 Z";
    return "<path d=\"" + d + "\" fill=\"" + fill + "\"/>";
}

std::string mountains() {
    // The snow below is drawn by hand at the peaks (420, 250), (860, 210) and (1600, 200), so
    // moving one of those means moving its snow.
    static const double far[][2] = {{0, 400},    {150, 330},  {260, 360},  {420, 250},  {560, 330},
                                    {700, 300},  {860, 210},  {1010, 300}, {1150, 270}, {1300, 330},
                                    {1420, 280}, {1600, 200}, {1760, 300}, {1920, 260}};
    static const double near[][2] = {{0, 470},    {200, 420},  {380, 460},  {560, 400},  {760, 450}, {980, 410},
                                     {1180, 455}, {1380, 405}, {1600, 450}, {1780, 420}, {1920, 440}};
    // The table reaches ridge as a bare pointer, so the count has to match its rows: 14 here and
    // 11 for the near ridge.
    std::string s = ridge(far, 14, 420, "#1a2538");
    // Snow on the far peaks, lit by the moon.
    s += "<path d=\"M420 250 L452 282 L436 280 L420 296 L402 276 L390 282 Z M860 210 L900 252 L880 248 L862 266 "
         "L846 246 L826 252 Z M1600 200 L1648 246 L1624 242 L1604 262 L1584 240 L1560 248 Z\" fill=\"#9fb0c8\" "
         "opacity=\"0.55\"/>";
    // The mist fades out at its top and bottom edges and comes before the near ridge, so it veils
    // only the far one.
    s += "<rect x=\"0\" y=\"330\" width=\"1920\" height=\"190\" fill=\"url(#mist)\"/>";
    s += ridge(near, 11, 480, "#141c2a");
    return s;
}

// Traces one closed outline: from the tip down the right side, across the trunk's foot and back up
// the left. The lowest branches reach w to each side, so the tree is 0.68 of its height across.
std::string pine(double x, double base, double height, const char* fill) {
    const double w = height * 0.34;
    std::string d = "M" + num(x) + " " + num(base - height);
    const int tiers = 5;
    for (int t = 1; t <= tiers; ++t) {
        // Dividing by tiers + 0.6 stops the branches short of the base and leaves a trunk. For a
        // height of 140 the tiers are 25 apart, the last is 125 below the tip, and 15 remain.
        const double y = base - height + height * t / (tiers + 0.6);
        const double half = w * (0.35 + 0.65 * t / tiers);
        d += " L" + num(x + half) + " " + num(y) + " L" + num(x + half * 0.45) + " " + num(y - height * 0.03);
    }
    d += " L" + num(x + w * 0.12) + " " + num(base) + " L" + num(x - w * 0.12) + " " + num(base);
    // Runs the tiers backwards and puts the notch before the branch tip, the reverse of the right
    // side, so the two halves mirror each other.
    for (int t = tiers; t >= 1; --t) {
        const double y = base - height + height * t / (tiers + 0.6);
        const double half = w * (0.35 + 0.65 * t / tiers);
        d += " L" + num(x - half * 0.45) + " " + num(y - height * 0.03) + " L" + num(x - half) + " " + num(y);
    }
    d += " Z";
    return "<path d=\"" + d + "\" fill=\"" + fill + "\"/>";
}

std::string treeline() {
    std::string s;
    Dice dice(4242);
    // The step is in the loop header, so a skipped tree still advances x. The extra draw for the
    // gap happens only when x is between 760 and 1160.
    for (double x = -20; x < 1960; x += dice.range(34, 62)) {
        // A gap in the trees behind the fire, so the clearing opens toward the mountains.
        if (x > 760 && x < 1160 && dice.next() < 0.75) continue;
        s += pine(x, dice.range(530, 560), dice.range(120, 210), "#0d141e");
    }
    // The nearer row is taller, darker and set lower, with a wider gap that holds no trees. Its
    // bases lie below the ground's upper edge, so the ground painted later covers their feet.
    for (double x = -40; x < 1980; x += dice.range(70, 120)) {
        if (x > 620 && x < 1300) continue;
        s += pine(x, dice.range(590, 640), dice.range(200, 300), "#0a0f17");
    }
    return s;
}

// x is the left corner and base the y of the foot. With x 290, base 600, w 250, h 170 and
// lit_right set, the peak is at (415, 430) and the shadow covers x 290 to 415.
std::string tent(double x, double base, double w, double h, bool lit_right) {
    const std::string canvas = "#5e5444";
    const std::string shade = "#3a3329";
    const double peak_x = x + w / 2;
    std::string s = "<g>";
    s += "<path d=\"M" + num(x) + " " + num(base) + " L" + num(peak_x) + " " + num(base - h) + " L" + num(x + w) + " " +
         num(base) + " Z\" fill=\"" + canvas + "\"/>";
    // The side away from the fire in shadow.
    const double far_x = lit_right ? x : x + w;
    s += "<path d=\"M" + num(far_x) + " " + num(base) + " L" + num(peak_x) + " " + num(base - h) + " L" + num(peak_x) +
         " " + num(base) + " Z\" fill=\"" + shade + "\"/>";
    // The door flap, open on warm light inside.
    s += "<path d=\"M" + num(peak_x - w * 0.13) + " " + num(base) + " L" + num(peak_x) + " " + num(base - h * 0.55) +
         " L" + num(peak_x + w * 0.13) + " " + num(base) + " Z\" fill=\"#c9853e\" opacity=\"0.8\"/>";
    // The pole is drawn over the door and stands 16 above the peak; the pennant hangs from 2 below
    // its top.
    s += "<path d=\"M" + num(peak_x) + " " + num(base - h - 16) + " L" + num(peak_x) + " " + num(base) +
         "\" stroke=\"#2a2016\" stroke-width=\"5\"/>";
    s += "<path d=\"M" + num(peak_x) + " " + num(base - h - 14) + " l26 8 l-26 8 Z\" fill=\"#7a2a22\"/>";
    s += "</g>";
    return s;
}

std::string ground() {
    std::string s =
        "<path d=\"M0 560 Q480 520 960 540 Q1440 520 1920 560 L1920 1080 L0 1080 Z\" fill=\"url(#ground)\"/>";
    // The glow reaches up to y 230, so it also warms the trees and mountains already painted. The
    // tents come after it and are not tinted.
    s += "<ellipse cx=\"" + num(FIRE_X) + "\" cy=\"" + num(FIRE_Y + 40) +
         "\" rx=\"900\" ry=\"430\" fill=\"url(#firelight)\"/>";
    // lit_right is true for tents left of the fire and false for the one to its right.
    s += tent(290, 600, 250, 170, true);
    s += tent(1400, 590, 280, 185, false);
    s += tent(110, 640, 180, 120, true);
    // A worn path leading out of the clearing toward the road.
    s += "<path d=\"M960 1080 Q900 900 940 760 Q960 700 1000 680 L1040 690 Q1010 760 1020 860 Q1040 980 1120 1080 Z\" "
         "fill=\"#2e271f\" opacity=\"0.55\"/>";
    Dice dice(9090);
    for (int i = 0; i < 140; ++i) {
        const double x = dice.range(0, 1920);
        const double y = dice.range(600, 1080);
        // Grass grows toward the viewer: the scale runs from 0.6 at y 600 to 1.6 at y 1080.
        const double h = dice.range(8, 22) * (0.6 + (y - 600) / 480.0);
        const double lean = dice.range(-5, 5);
        // Upward is negative y, hence -h. Each tuft is two blades 4 apart, the second shorter and
        // leaning the other way.
        s += "<path d=\"M" + num(x) + " " + num(y) + " q" + num(lean) + " " + num(-h * 0.6) + " " + num(lean * 1.6) +
             " " + num(-h) + " M" + num(x + 4) + " " + num(y) + " q" + num(-lean) + " " + num(-h * 0.5) + " " +
             num(-lean * 1.2) + " " + num(-h * 0.8) + "\" stroke=\"#1a2118\" stroke-width=\"2.4\" fill=\"none\"/>";
    }
    // These pebbles continue the grass's dice, so changing the number of tufts also moves them.
    for (int i = 0; i < 40; ++i) {
        const double x = dice.range(60, 1860);
        const double y = dice.range(700, 1060);
        const double r = dice.range(5, 14);
        s += "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"" + num(r) + "\" ry=\"" + num(r * 0.55) +
             "\" fill=\"#39332c\"/>";
    }
    return s;
}

// Called twice, for the stones behind the flames and those before them. Both calls use the same
// seed and each stone falls in just one half, so together they make one ring of 16.
std::string stones(bool front) {
    std::string s;
    Dice dice(303);
    for (int i = 0; i < 16; ++i) {
        const double a = 3.14159265 * 2 * i / 16.0;
        const double x = FIRE_X + std::cos(a) * 112;
        const double y = 664 + std::sin(a) * 34;
        // Drawn before the skip, so a stone's size depends on its place in the ring and not on
        // which half is asked for.
        const double r = dice.range(15, 21);
        // y grows downward, so a positive sine is the near side: i = 4 lands at y 698 in front, i
        // = 12 at y 630 behind.
        if ((std::sin(a) > 0) != front) continue;
        s += "<ellipse cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" rx=\"" + num(r) + "\" ry=\"" + num(r * 0.62) +
             "\" fill=\"" + (front ? "#57504a" : "#6e5e50") + "\"/>";
        s += "<ellipse cx=\"" + num(x - r * 0.2) + "\" cy=\"" + num(y - r * 0.25) + "\" rx=\"" + num(r * 0.55) +
             "\" ry=\"" + num(r * 0.28) + "\" fill=\"" + (front ? "#6c635b" : "#b07850") + "\" opacity=\"0.8\"/>";
    }
    return s;
}

std::string fire_pit() {
    // The far stones, then logs stacked in a cone and the flames, then the near stones.
    std::string s = stones(false);
    s += "<path d=\"M890 668 L1012 600 L1024 612 L902 680 Z\" fill=\"#4a2c1a\"/>";
    s += "<path d=\"M1030 668 L908 600 L896 612 L1018 680 Z\" fill=\"#5a3620\"/>";
    s += "<path d=\"M948 676 L972 590 L990 594 L968 680 Z\" fill=\"#432818\"/>";
    // The embers go over the logs' feet and under the flames.
    s += "<ellipse cx=\"960\" cy=\"660\" rx=\"86\" ry=\"20\" fill=\"#ff8a2a\" opacity=\"0.55\"/>";
    s += "<path d=\"M900 664 Q904 590 938 548 Q934 600 958 618 Q952 540 986 478 Q996 560 1010 590 Q1022 560 1016 520 "
         "Q1058 590 1020 664 Z\" fill=\"url(#flame)\"/>";
    s += "<path d=\"M930 664 Q936 612 960 586 Q962 620 976 632 Q984 596 1000 584 Q1012 630 990 664 Z\" "
         "fill=\"#fff2b0\" opacity=\"0.85\"/>";
    s += stones(true);
    return s;
}

std::string camp_things() {
    std::string s;
    // A cooking tripod beside the fire, a pot hung from it.
    s += "<path d=\"M1110 700 L1160 560 L1210 700 M1160 560 L1180 704\" stroke=\"#2a1c12\" stroke-width=\"7\" "
         "fill=\"none\"/>";
    s += "<path d=\"M1160 562 L1160 612\" stroke=\"#1a120c\" stroke-width=\"3\"/>";
    // The pot's rim runs from x 1138 to 1182 at y 612, centred where the chain ends, so the two
    // move together.
    s += "<path d=\"M1138 612 h44 q0 38 -22 38 q-22 0 -22 -38 Z\" fill=\"#2c2a2a\"/>";
    // A lantern on a post at the edge of the clearing.
    s += "<path d=\"M1780 820 L1780 560 M1780 572 L1820 572\" stroke=\"#241810\" stroke-width=\"9\" fill=\"none\"/>";
    s += "<circle cx=\"1820\" cy=\"610\" r=\"70\" fill=\"url(#firelight)\" opacity=\"0.8\"/>";
    s += "<rect x=\"1806\" y=\"586\" width=\"28\" height=\"40\" rx=\"5\" fill=\"#ffcf6a\" stroke=\"#2a1c10\" "
         "stroke-width=\"4\"/>";
    // Packs and a barrel by the left tent.
    s += "<rect x=\"560\" y=\"560\" width=\"58\" height=\"70\" rx=\"10\" fill=\"#3a2a1c\"/>";
    s += "<path d=\"M560 578 h58 M560 612 h58\" stroke=\"#20160e\" stroke-width=\"4\"/>";
    s += "<ellipse cx=\"650\" cy=\"618\" rx=\"34\" ry=\"20\" fill=\"#4a3a26\"/>";
    // Firewood stacked by the right tent.
    for (int i = 0; i < 5; ++i) {
        // Logs 20 wide at steps of 22 leave a gap of 2, and odd ones sit 6 higher, at 586 instead
        // of 592.
        const double x = 1300 + i * 22;
        s += "<rect x=\"" + num(x) + "\" y=\"" + num(592 - (i % 2) * 6) +
             "\" width=\"20\" height=\"48\" rx=\"9\" "
             "fill=\"#4e3220\"/>";
    }
    return s;
}

}  // namespace

// The order of the calls is the depth order. The fire follows the camp gear, and the vignette
// comes last so that it darkens the edges of everything. The 1920 by 1080 size is also written
// into several layers, so it can't be changed here alone.
std::string refuge_svg() {
    std::string s =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1920\" height=\"1080\" viewBox=\"0 0 1920 1080\">";
    s += defs();
    s += sky();
    s += mountains();
    s += treeline();
    s += ground();
    s += camp_things();
    s += fire_pit();
    s += "<rect width=\"1920\" height=\"1080\" fill=\"url(#vignette)\"/>";
    s += "</svg>";
    return s;
}

}  // namespace campfire_art
