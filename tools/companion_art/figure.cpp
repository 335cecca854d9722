/*
 * Builds one companion's standing portrait as an SVG document from a Look. draw_figure makes a
 * fresh pen and a Frame scaled by the build, then hands them to a row of part functions that
 * append shapes from back to front. Later shapes cover earlier ones, so the order of those calls
 * is what puts a hand over a pole or a beard over a coat. The body parts take their widths from
 * the Frame, while the head and the near hand sit at fixed places, so hats, beards and held things
 * fit every build.
 */
#include "figure.h"

#include <cmath>

#include "companions.h"
#include "svg_pen.h"

namespace companion_art {

namespace {

using creature_art::Pt;
using creature_art::SvgPen;

constexpr double PI = 3.14159265358979323846;
constexpr double LINE = 5.0;  // the outline at portrait scale
constexpr double CX = 292.0;  // the figure's middle
constexpr double HEAD_Y = 212.0;
constexpr double SHOULDER_Y = 338.0;
constexpr double WAIST_Y = 610.0;
// The hand that holds a pole, a blade or a torch.
constexpr Pt GRIP{468.0, 560.0};

std::string f(double v) { return art::num(v); }
// One point of a path, with a space after each number, so that points and command letters can be
// joined without separators.
std::string P(double x, double y) { return f(x) + " " + f(y) + " "; }

// Half widths that grow with the build, while heights do not: a build of 1.12 gives shoulders of
// 143.36 and a waist of 94.08. The defaults are the figures for a build of 1.
struct Frame {
    double shoulder = 128.0;  // half width at the shoulders
    double waist = 84.0;
};

// The whole cloak goes down first and the lining over it, narrower by 20 on each side at the top
// and 54 at the bottom, so the cloak shows only as a border. Both run to 960, 30 below the box,
// which keeps their lower outline out of the picture.
void cloak_back(SvgPen& pen, const Look& look, const Frame& fr) {
    const double s = fr.shoulder + 18;
    pen.path("M" + P(CX - s + 20, SHOULDER_Y - 14) + "C" + P(CX - s - 30, 520) + P(CX - s - 60, 800) +
                 P(CX - s - 70, 960) + "L" + P(CX + s + 70, 960) + "C" + P(CX + s + 60, 800) + P(CX + s + 30, 520) +
                 P(CX + s - 20, SHOULDER_Y - 14) + "Z",
             pen.shaded(look.cloak), LINE);
    // The lining shows between the cloak's edges.
    pen.path("M" + P(CX - s + 40, SHOULDER_Y + 10) + "C" + P(CX - s + 10, 560) + P(CX - s - 10, 800) +
                 P(CX - s - 16, 960) + "L" + P(CX + s + 16, 960) + "C" + P(CX + s + 10, 800) + P(CX + s - 10, 560) +
                 P(CX + s - 40, SHOULDER_Y + 10) + "Z",
             look.cloak_lining, 0);
}

// The fork at 690 and the top of the breeches lie under the coat, whose skirt torso() draws down
// to 760, so only the part below that shows. breeches() in companions.cpp repeats the tone of
// -0.35 used here and boots() the leather; change them together.
void legs(SvgPen& pen, const Look& look, const Frame& fr) {
    const double w = fr.waist;
    pen.path("M" + P(CX - w + 8, WAIST_Y) + "L" + P(CX - w - 6, 960) + "L" + P(CX - 8, 960) + "L" + P(CX - 4, 690) +
                 "L" + P(CX + 4, 690) + "L" + P(CX + 8, 960) + "L" + P(CX + w + 6, 960) + "L" + P(CX + w - 8, WAIST_Y) +
                 "Z",
             pen.shaded(creature_art::tone(look.tunic, -0.35)), LINE);
    // Boot tops at the bottom edge.
    pen.path("M" + P(CX - w - 8, 880) + "L" + P(CX - 10, 880) + "L" + P(CX - 8, 960) + "L" + P(CX - w - 10, 960) + "Z",
             pen.shaded(look.leather), LINE);
    pen.path("M" + P(CX + w + 8, 880) + "L" + P(CX + 10, 880) + "L" + P(CX + 8, 960) + "L" + P(CX + w + 10, 960) + "Z",
             pen.shaded(look.leather), LINE);
}

void torso(SvgPen& pen, const Look& look, const Frame& fr) {
    const double s = fr.shoulder, w = fr.waist;
    // The coat, skirted below the belt.
    pen.path("M" + P(CX - s, SHOULDER_Y + 8) + "C" + P(CX - s - 6, 420) + P(CX - w - 6, 520) + P(CX - w, WAIST_Y) +
                 "L" + P(CX - w - 26, 760) + "L" + P(CX + w + 26, 760) + "L" + P(CX + w, WAIST_Y) + "C" +
                 P(CX + w + 6, 520) + P(CX + s + 6, 420) + P(CX + s, SHOULDER_Y + 8) + "C" +
                 P(CX + 60, SHOULDER_Y - 18) + P(CX - 60, SHOULDER_Y - 18) + P(CX - s, SHOULDER_Y + 8) + "Z",
             pen.shaded(look.tunic), LINE);
    // The opening of the coat and its trim.
    pen.stroke("M" + P(CX, SHOULDER_Y + 10) + "L" + P(CX + 6, 760), creature_art::tone(look.tunic, -0.4), 5);
    pen.stroke("M" + P(CX - 46, SHOULDER_Y - 4) + "L" + P(CX, SHOULDER_Y + 60) + "L" + P(CX + 46, SHOULDER_Y - 4),
               look.trim, 7);
    if (look.armour) {
        pen.path("M" + P(CX - s + 26, SHOULDER_Y + 30) + "C" + P(CX - s + 20, 470) + P(CX - 60, 560) + P(CX, 575) +
                     "C" + P(CX + 60, 560) + P(CX + s - 20, 470) + P(CX + s - 26, SHOULDER_Y + 30) + "C" +
                     P(CX + 40, SHOULDER_Y + 4) + P(CX - 40, SHOULDER_Y + 4) + P(CX - s + 26, SHOULDER_Y + 30) + "Z",
                 pen.shaded(look.metal), LINE);
        pen.stroke("M" + P(CX, SHOULDER_Y + 20) + "L" + P(CX, 565), look.trim, 4);
        pen.stroke("M" + P(CX - 70, 470) + "C" + P(CX - 30, 490) + P(CX + 30, 490) + P(CX + 70, 470), look.trim, 4,
                   0.8);
    }
    // The belt and its buckle.
    pen.path("M" + P(CX - w - 4, WAIST_Y - 22) + "L" + P(CX + w + 4, WAIST_Y - 22) + "L" + P(CX + w + 2, WAIST_Y + 10) +
                 "L" + P(CX - w - 2, WAIST_Y + 10) + "Z",
             pen.shaded(look.leather), LINE);
    pen.path("M" + P(CX - 18, WAIST_Y - 26) + "L" + P(CX + 18, WAIST_Y - 26) + "L" + P(CX + 18, WAIST_Y + 14) + "L" +
                 P(CX - 18, WAIST_Y + 14) + "Z",
             pen.shaded(look.trim), 4);
    // The cloak's clasp.
    pen.circle(CX - s + 30, SHOULDER_Y + 8, 16, pen.shaded(look.trim), 4);
    pen.circle(CX + s - 30, SHOULDER_Y + 8, 16, pen.shaded(look.trim), 4);
}

// Only armoured looks have these. The shape is symmetrical about its own middle, so one path
// serves both sides. They come after far_arm and before near_arm in draw_figure, so the far plate
// covers the top of its arm while the near arm lies over its plate.
void pauldrons(SvgPen& pen, const Look& look, const Frame& fr) {
    if (!look.armour) return;
    for (int side : {-1, 1}) {
        const double x = CX + side * (fr.shoulder - 6);
        pen.path("M" + P(x - 52, SHOULDER_Y + 30) + "C" + P(x - 50, SHOULDER_Y - 34) + P(x + 50, SHOULDER_Y - 34) +
                     P(x + 52, SHOULDER_Y + 30) + "C" + P(x + 20, SHOULDER_Y + 46) + P(x - 20, SHOULDER_Y + 46) +
                     P(x - 52, SHOULDER_Y + 30) + "Z",
                 pen.shaded(look.metal), LINE);
        pen.stroke("M" + P(x - 36, SHOULDER_Y + 14) + "C" + P(x - 10, SHOULDER_Y + 4) + P(x + 10, SHOULDER_Y + 4) +
                       P(x + 36, SHOULDER_Y + 14),
                   look.trim, 4, 0.9);
    }
}

// A sleeve from the shoulder through the elbow to a gloved hand.
void arm(SvgPen& pen, const Look& look, Pt shoulder, Pt elbow, Pt hand) {
    // Armour changes only the sleeve's colour; the glove is leather either way. The hand goes last
    // so that its circle covers the end of the forearm.
    const std::string sleeve = look.armour ? look.metal : look.tunic;
    pen.limb(shoulder, elbow, 58, sleeve, LINE);
    pen.limb(elbow, hand, 50, sleeve, LINE);
    pen.circle(hand.x, hand.y, 27, pen.shaded(look.leather), LINE);
}

void far_arm(SvgPen& pen, const Look& look, const Frame& fr) {
    const Pt shoulder{CX - fr.shoulder + 22, SHOULDER_Y + 30};
    // Held at the chest when the hand carries something small, else at the side.
    const bool holds = look.prop == Prop::Flask || look.prop == Prop::Bell;
    // The raised hand is at 240, 500, just below the centre of the flask or bell that prop_front
    // places at 236, 470; neither point depends on the build. The lowered hand does move with the
    // shoulder, as the bow does.
    if (holds)
        arm(pen, look, shoulder, {CX - fr.shoulder - 14, 500}, {CX - 52, 500});
    else
        arm(pen, look, shoulder, {CX - fr.shoulder - 20, 480}, {CX - fr.shoulder - 8, 610});
}

// The hand ends at GRIP whatever the build, and also when the prop is in the far hand; only the
// shoulder moves, from 398 at a build of 1 to 413.36 at 1.12. The poles, torch and cutlass are
// placed from GRIP and so meet the glove on every figure.
void near_arm(SvgPen& pen, const Look& look, const Frame& fr) {
    arm(pen, look, {CX + fr.shoulder - 22, SHOULDER_Y + 30}, {GRIP.x + 4, 460}, GRIP);
}

// Takes no Frame: the head is the same size on every build, from 132 at the crown to 298 at the
// chin, and the hair, beards and hats are drawn to fit those figures. Neck and ears come first so
// that the head covers their inner edges.
void face(SvgPen& pen, const Look& look) {
    const std::string shade = creature_art::tone(look.skin, -0.3);
    // Neck and ears.
    pen.path("M" + P(CX - 30, HEAD_Y + 50) + "L" + P(CX - 34, SHOULDER_Y + 4) + "L" + P(CX + 34, SHOULDER_Y + 4) + "L" +
                 P(CX + 30, HEAD_Y + 50) + "Z",
             shade, LINE);
    pen.ellipse(CX - 66, HEAD_Y + 6, 14, 22, pen.shaded(look.skin), LINE);
    pen.ellipse(CX + 66, HEAD_Y + 6, 14, 22, pen.shaded(look.skin), LINE);
    // The head, a little longer than wide, with a firm jaw.
    pen.path("M" + P(CX - 64, HEAD_Y - 20) + "C" + P(CX - 66, HEAD_Y - 100) + P(CX + 66, HEAD_Y - 100) +
                 P(CX + 64, HEAD_Y - 20) + "C" + P(CX + 64, HEAD_Y + 40) + P(CX + 40, HEAD_Y + 82) +
                 P(CX, HEAD_Y + 86) + "C" + P(CX - 40, HEAD_Y + 82) + P(CX - 64, HEAD_Y + 40) +
                 P(CX - 64, HEAD_Y - 20) + "Z",
             pen.shaded(look.skin), LINE);
    // Eyes with a glint, brows, nose and mouth.
    for (int side : {-1, 1}) {
        const double x = CX + side * 26;
        pen.ellipse(x, HEAD_Y + 4, 10, 7, "#f4ead8", 3);
        pen.circle(x + 2, HEAD_Y + 5, 5, "#2a1a10", 0);
        pen.circle(x + 4, HEAD_Y + 3, 1.6, "#ffffff", 0);
        pen.stroke("M" + P(x - 16, HEAD_Y - 14 - side * 1) + "L" + P(x + 14, HEAD_Y - 18 + side * 1),
                   creature_art::tone(look.hair, -0.2), 7);
    }
    pen.stroke("M" + P(CX + 2, HEAD_Y + 8) + "L" + P(CX + 8, HEAD_Y + 34) + "L" + P(CX - 2, HEAD_Y + 38), shade, 4);
    pen.stroke(
        "M" + P(CX - 16, HEAD_Y + 56) + "C" + P(CX - 6, HEAD_Y + 60) + P(CX + 8, HEAD_Y + 60) + P(CX + 18, HEAD_Y + 54),
        "#5a2a20", 4);
    pen.ellipse(CX - 40, HEAD_Y + 36, 12, 7, "#e07a6a", 0);
    pen.ellipse(CX + 40, HEAD_Y + 36, 12, 7, "#e07a6a", 0);
}

void beard(SvgPen& pen, const Look& look) {
    const std::string colour = look.beard_colour.empty() ? look.hair : look.beard_colour;
    switch (look.beard) {
        case Beard::None:
            return;
        // A flat band with no outline. At the middle it runs from 277 to 286, just below the mouth
        // at about 271, so the mouth drawn by face() stays visible; returning here skips the
        // moustache and second mouth.
        case Beard::Stubble:
            pen.path("M" + P(CX - 58, HEAD_Y + 20) + "C" + P(CX - 50, HEAD_Y + 80) + P(CX + 50, HEAD_Y + 80) +
                         P(CX + 58, HEAD_Y + 20) + "C" + P(CX + 40, HEAD_Y + 92) + P(CX - 40, HEAD_Y + 92) +
                         P(CX - 58, HEAD_Y + 20) + "Z",
                     colour, 0);
            return;
        // The upper edge is at 259.5 in the middle, above the mouth at 271, so this beard hides
        // the mouth, as the full one does. Breaking out instead of returning lets the code after
        // the switch add the moustache and draw a mouth again.
        case Beard::Short:
            pen.path("M" + P(CX - 62, HEAD_Y + 10) + "C" + P(CX - 60, HEAD_Y + 90) + P(CX - 30, HEAD_Y + 118) +
                         P(CX, HEAD_Y + 120) + "C" + P(CX + 30, HEAD_Y + 118) + P(CX + 60, HEAD_Y + 90) +
                         P(CX + 62, HEAD_Y + 10) + "C" + P(CX + 40, HEAD_Y + 60) + P(CX - 40, HEAD_Y + 60) +
                         P(CX - 62, HEAD_Y + 10) + "Z",
                     pen.shaded(colour), LINE);
            break;
        case Beard::Full:
            pen.path("M" + P(CX - 64, HEAD_Y) + "C" + P(CX - 70, HEAD_Y + 120) + P(CX - 40, HEAD_Y + 180) +
                         P(CX, HEAD_Y + 200) + "C" + P(CX + 40, HEAD_Y + 180) + P(CX + 70, HEAD_Y + 120) +
                         P(CX + 64, HEAD_Y) + "C" + P(CX + 40, HEAD_Y + 56) + P(CX - 40, HEAD_Y + 56) +
                         P(CX - 64, HEAD_Y) + "Z",
                     pen.shaded(colour), LINE);
            pen.stroke("M" + P(CX - 20, HEAD_Y + 100) + "L" + P(CX - 12, HEAD_Y + 170),
                       creature_art::tone(colour, -0.25), 4);
            pen.stroke("M" + P(CX + 18, HEAD_Y + 100) + "L" + P(CX + 10, HEAD_Y + 170),
                       creature_art::tone(colour, -0.25), 4);
            break;
    }
    // A moustache over the mouth, which shows again under it.
    pen.path("M" + P(CX - 34, HEAD_Y + 52) + "C" + P(CX - 20, HEAD_Y + 36) + P(CX + 20, HEAD_Y + 36) +
                 P(CX + 34, HEAD_Y + 52) + "C" + P(CX + 14, HEAD_Y + 48) + P(CX - 14, HEAD_Y + 48) +
                 P(CX - 34, HEAD_Y + 52) + "Z",
             pen.shaded(colour), 4);
    pen.stroke("M" + P(CX - 12, HEAD_Y + 62) + "L" + P(CX + 12, HEAD_Y + 62), "#5a2a20", 4);
}

// Drawn before the legs and torso, so the coat hides its lower end and only the hair about the
// neck and head shows. It follows the hood's back, so a hooded figure with long hair keeps the
// hair in front of that cloth.
void back_hair(SvgPen& pen, const Look& look) {
    if (look.hair_style != Hair::Long && look.hair_style != Hair::Braid) return;
    pen.path("M" + P(CX - 70, HEAD_Y - 40) + "C" + P(CX - 96, HEAD_Y + 80) + P(CX - 100, HEAD_Y + 200) +
                 P(CX - 84, HEAD_Y + 250) + "L" + P(CX + 84, HEAD_Y + 250) + "C" + P(CX + 100, HEAD_Y + 200) +
                 P(CX + 96, HEAD_Y + 80) + P(CX + 70, HEAD_Y - 40) + "Z",
             pen.shaded(look.hair), LINE);
}

// Bald draws only two side tufts and a shine and returns; every other style shares one cap, so a
// new Hair value gets the cap unless it is given a case.
void front_hair(SvgPen& pen, const Look& look) {
    switch (look.hair_style) {
        case Hair::Bald:
            pen.path("M" + P(CX - 66, HEAD_Y - 10) + "C" + P(CX - 72, HEAD_Y - 40) + P(CX - 60, HEAD_Y - 50) +
                         P(CX - 50, HEAD_Y - 44) + "L" + P(CX - 58, HEAD_Y + 4) + "Z",
                     pen.shaded(look.hair), 4);
            pen.path("M" + P(CX + 66, HEAD_Y - 10) + "C" + P(CX + 72, HEAD_Y - 40) + P(CX + 60, HEAD_Y - 50) +
                         P(CX + 50, HEAD_Y - 44) + "L" + P(CX + 58, HEAD_Y + 4) + "Z",
                     pen.shaded(look.hair), 4);
            pen.stroke("M" + P(CX - 30, HEAD_Y - 74) + "C" + P(CX - 10, HEAD_Y - 84) + P(CX + 16, HEAD_Y - 82) +
                           P(CX + 30, HEAD_Y - 72),
                       "#ffffff", 6, 0.35);
            return;
        default:
            break;
    }
    // A cap of hair with a side parting and a lock over the brow.
    pen.path("M" + P(CX - 70, HEAD_Y + 4) + "C" + P(CX - 84, HEAD_Y - 90) + P(CX + 84, HEAD_Y - 104) +
                 P(CX + 70, HEAD_Y + 4) + "C" + P(CX + 62, HEAD_Y - 30) + P(CX + 40, HEAD_Y - 46) +
                 P(CX + 10, HEAD_Y - 44) + "C" + P(CX - 20, HEAD_Y - 30) + P(CX - 50, HEAD_Y - 40) +
                 P(CX - 58, HEAD_Y - 20) + "C" + P(CX - 62, HEAD_Y - 10) + P(CX - 66, HEAD_Y - 2) +
                 P(CX - 70, HEAD_Y + 4) + "Z",
             pen.shaded(look.hair), LINE);
    pen.stroke("M" + P(CX - 30, HEAD_Y - 70) + "C" + P(CX - 4, HEAD_Y - 80) + P(CX + 26, HEAD_Y - 74) +
                   P(CX + 44, HEAD_Y - 58),
               creature_art::tone(look.hair, 0.35), 6, 0.7);
    // The six links step by 5 across and 40 down, from 362, 282 to 387, 482. Each is 52 high, so
    // neighbours overlap by 12 and no gap shows; the tie at 392, 512 covers the foot of the last
    // one.
    if (look.hair_style == Hair::Braid) {
        // A braid over the near shoulder, bound at its end.
        for (int i = 0; i < 6; ++i)
            pen.ellipse(CX + 70 + i * 5, HEAD_Y + 70 + i * 40, 20, 26, pen.shaded(look.hair), 4);
        pen.circle(CX + 100, HEAD_Y + 300, 12, pen.shaded(look.trim), 4);
    }
}

// Called twice by draw_figure, with behind true before the body and false after the hair. The hood
// alone has a part for each call; the other kinds return at once on the first so that they are
// drawn once, over the hair.
void headwear(SvgPen& pen, const Look& look, bool behind) {
    switch (look.headwear) {
        case Headwear::None:
            return;
        // The rim's inner edge peaks at 118 while the head's top is at 132, so the back piece
        // drawn on the first call is what fills the space between them.
        case Headwear::Hood:
            if (behind) {
                // The hood's back, falling to the shoulders.
                pen.path("M" + P(CX - 96, SHOULDER_Y + 10) + "C" + P(CX - 118, HEAD_Y - 40) + P(CX - 80, HEAD_Y - 130) +
                             P(CX, HEAD_Y - 134) + "C" + P(CX + 80, HEAD_Y - 130) + P(CX + 118, HEAD_Y - 40) +
                             P(CX + 96, SHOULDER_Y + 10) + "Z",
                         pen.shaded(look.cloak), LINE);
                return;
            }
            // Its rim around the face.
            pen.path("M" + P(CX - 92, SHOULDER_Y - 4) + "C" + P(CX - 110, HEAD_Y - 50) + P(CX - 70, HEAD_Y - 124) +
                         P(CX, HEAD_Y - 126) + "C" + P(CX + 70, HEAD_Y - 124) + P(CX + 110, HEAD_Y - 50) +
                         P(CX + 92, SHOULDER_Y - 4) + "L" + P(CX + 70, SHOULDER_Y - 10) + "C" +
                         P(CX + 86, HEAD_Y - 30) + P(CX + 60, HEAD_Y - 92) + P(CX, HEAD_Y - 94) + "C" +
                         P(CX - 60, HEAD_Y - 92) + P(CX - 86, HEAD_Y - 30) + P(CX - 70, SHOULDER_Y - 10) + "Z",
                     pen.shaded(look.cloak), LINE);
            return;
        case Headwear::WideHat:
            if (behind) return;
            // The brim reaches 156 from the middle, to 448, which leaves room for the lantern
            // pole: that is 18 wide about 468 and so begins at 459.
            pen.ellipse(CX, HEAD_Y - 58, 156, 30, pen.shaded(creature_art::tone(look.leather, -0.2)), LINE);
            pen.path("M" + P(CX - 70, HEAD_Y - 62) + "C" + P(CX - 72, HEAD_Y - 150) + P(CX + 72, HEAD_Y - 150) +
                         P(CX + 70, HEAD_Y - 62) + "Z",
                     pen.shaded(creature_art::tone(look.leather, -0.2)), LINE);
            pen.path("M" + P(CX - 70, HEAD_Y - 78) + "L" + P(CX + 70, HEAD_Y - 78) + "L" + P(CX + 70, HEAD_Y - 64) +
                         "L" + P(CX - 70, HEAD_Y - 64) + "Z",
                     look.trim, 3);
            return;
        case Headwear::Tricorn:
            if (behind) return;
            pen.path("M" + P(CX - 130, HEAD_Y - 50) + "C" + P(CX - 90, HEAD_Y - 170) + P(CX + 90, HEAD_Y - 170) +
                         P(CX + 130, HEAD_Y - 50) + "C" + P(CX + 60, HEAD_Y - 80) + P(CX - 60, HEAD_Y - 80) +
                         P(CX - 130, HEAD_Y - 50) + "Z",
                     pen.shaded(creature_art::tone(look.leather, -0.3)), LINE);
            pen.stroke("M" + P(CX - 118, HEAD_Y - 58) + "C" + P(CX - 60, HEAD_Y - 88) + P(CX + 60, HEAD_Y - 88) +
                           P(CX + 118, HEAD_Y - 58),
                       look.trim, 6);
            return;
        case Headwear::Circlet:
            if (behind) return;
            pen.stroke("M" + P(CX - 66, HEAD_Y - 34) + "C" + P(CX - 30, HEAD_Y - 50) + P(CX + 30, HEAD_Y - 50) +
                           P(CX + 66, HEAD_Y - 34),
                       look.trim, 9);
            pen.path("M" + P(CX - 12, HEAD_Y - 46) + "L" + P(CX, HEAD_Y - 72) + "L" + P(CX + 12, HEAD_Y - 46) + "Z",
                     pen.shaded(look.trim), 3);
            pen.circle(CX, HEAD_Y - 52, 6, look.glow, 0);
            return;
    }
}

// What stands behind the body: poles, shafts and banners held in the near hand.
void prop_behind(SvgPen& pen, const Look& look) {
    // Every shaft stands at the hand's x and runs to 960, below the box. Only the ground shadow is
    // drawn earlier, so the cloak covers part of the shaft and the glove later closes over it at
    // 560.
    const double x = GRIP.x;
    switch (look.prop) {
        case Prop::LanternPole:
            pen.limb({x, 70}, {x, 960}, 18, "#5a3e26", LINE);
            pen.limb({x, 90}, {x + 70, 90}, 12, "#5a3e26", LINE);
            pen.stroke("M" + P(x + 60, 96) + "L" + P(x + 60, 124), creature_art::OUTLINE, 4);
            // The glow goes under the glass. It spans 438 to 618, just inside the box of 620, so a
            // lantern hung further out would lose part of its light.
            pen.ellipse(x + 60, 170, 90, 90, pen.glow(look.glow), 0);
            pen.path("M" + P(x + 38, 124) + "L" + P(x + 82, 124) + "L" + P(x + 88, 200) + "L" + P(x + 32, 200) + "Z",
                     look.glow, LINE);
            pen.stroke("M" + P(x + 60, 124) + "L" + P(x + 60, 200), creature_art::OUTLINE, 4);
            pen.path("M" + P(x + 30, 116) + "L" + P(x + 90, 116) + "L" + P(x + 82, 128) + "L" + P(x + 38, 128) + "Z",
                     pen.shaded(look.metal), 4);
            pen.path("M" + P(x + 30, 208) + "L" + P(x + 90, 208) + "L" + P(x + 86, 196) + "L" + P(x + 34, 196) + "Z",
                     pen.shaded(look.metal), 4);
            return;
        case Prop::Spear:
            pen.limb({x, 120}, {x, 960}, 16, "#7a5a3a", LINE);
            pen.ellipse(x, 80, 60, 80, pen.glow(look.glow), 0);
            pen.path("M" + P(x, 20) + "C" + P(x + 30, 60) + P(x + 26, 110) + P(x, 136) + "C" + P(x - 26, 110) +
                         P(x - 30, 60) + P(x, 20) + "Z",
                     pen.shaded(look.metal), LINE);
            pen.stroke("M" + P(x, 34) + "L" + P(x, 126), "#ffffff", 3, 0.6);
            pen.limb({x - 22, 142}, {x + 22, 142}, 10, look.trim, 4);
            return;
        case Prop::Hammer:
            pen.limb({x, 200}, {x, 960}, 20, "#3a2a22", LINE);
            pen.path("M" + P(x - 80, 150) + "L" + P(x + 80, 150) + "L" + P(x + 90, 250) + "L" + P(x - 90, 250) + "Z",
                     pen.shaded(look.metal), LINE);
            // Here the glow is laid over the metal, unlike the lantern's or the spear's, so the
            // hammer head itself takes on the colour; the jagged line follows on top.
            pen.ellipse(x, 200, 80, 70, pen.glow(look.glow), 0);
            pen.stroke("M" + P(x - 50, 180) + "L" + P(x - 20, 220) + "L" + P(x + 10, 178) + "L" + P(x + 46, 222),
                       look.glow, 6);
            return;
        case Prop::OrbStaff:
            pen.limb({x, 150}, {x, 960}, 18, "#3a3050", LINE);
            pen.path("M" + P(x - 10, 160) + "C" + P(x - 60, 120) + P(x - 40, 60) + P(x, 50) + "C" + P(x + 40, 60) +
                         P(x + 60, 120) + P(x + 10, 160),
                     "none", 0);
            // Two mirrored prongs cradle the orb: each bows out to about 39 from the shaft's
            // middle line, just outside the orb's radius of 34. They come before the glow and the
            // orb, which lie over them.
            pen.stroke("M" + P(x - 10, 160) + "C" + P(x - 60, 120) + P(x - 40, 60) + P(x, 50), "#3a3050", 12);
            pen.stroke("M" + P(x + 10, 160) + "C" + P(x + 60, 120) + P(x + 40, 60) + P(x, 50), "#3a3050", 12);
            pen.circle(x, 110, 110, pen.glow(look.glow), 0);
            pen.circle(x, 110, 34, pen.shaded(look.glow), LINE);
            pen.circle(x - 10, 98, 10, "#ffffff", 0);
            return;
        case Prop::Banner:
            pen.limb({x, 16}, {x, 960}, 16, "#6b4a2b", LINE);
            // The cloth ends at 618, 2 short of the box's right edge, so it cannot grow wider
            // without being cut. The dip to 290 between two points at 330 forks its lower end.
            pen.path("M" + P(x + 6, 50) + "L" + P(x + 150, 50) + "L" + P(x + 150, 330) + "L" + P(x + 110, 290) + "L" +
                         P(x + 70, 330) + "L" + P(x + 6, 300) + "Z",
                     pen.shaded(look.cloak), LINE);
            pen.path("M" + P(x + 6, 50) + "L" + P(x + 150, 50) + "L" + P(x + 150, 76) + "L" + P(x + 6, 76) + "Z",
                     pen.shaded(look.trim), 4);
            pen.circle(x + 78, 170, 60, pen.glow(look.glow), 0);
            pen.circle(x + 78, 170, 28, pen.shaded(look.trim), 4);
            // Eight rays at steps of 45 degrees, 48 long from the centre, so each stands 20 beyond
            // the disc of radius 28. With i = 1 the ray ends at about 579.9, 203.9.
            for (int i = 0; i < 8; ++i)
                pen.stroke(
                    "M" + P(x + 78, 170) + "L" + P(x + 78 + 48 * std::cos(i * PI / 4), 170 + 48 * std::sin(i * PI / 4)),
                    look.trim, 5);
            pen.circle(x + 16, 12, 14, pen.shaded(look.trim), 4);
            return;
        default:
            return;
    }
}

// A bow held low in the far hand, outside the cloak.
void bow(SvgPen& pen, const Look& look, const Frame& fr) {
    // Drawn before far_arm, so the glove closes over the string, which passes 6 to the right of
    // the hand's centre. Both are measured from the shoulder and so stay together on any build.
    // With a build of 1 the string is at x 162 and the limbs bulge left to about 73.5.
    if (look.prop != Prop::Bow) return;
    // The string runs down through the far hand; the limbs curve away from the body.
    const double b = CX - fr.shoulder - 2;
    const std::string limb = "M" + P(b, 300) + "C" + P(b - 118, 450) + P(b - 118, 800) + P(b, 940);
    pen.stroke("M" + P(b, 304) + "L" + P(b, 936), "#e8dcc0", 3);
    // The same curve three times, from wide to narrow, since a stroke has only one colour: 24 for
    // the outline, 14 for the wood and 5 for a highlight. The first two leave 5 of outline on each
    // side.
    pen.stroke(limb, creature_art::OUTLINE, 24);
    pen.stroke(limb, "#8a5a2e", 14);
    pen.stroke(limb, "#b07a44", 5, 0.7);
}

// What the hands hold in front of the body.
void prop_front(SvgPen& pen, const Look& look) {
    switch (look.prop) {
        case Prop::Torch:
            pen.ellipse(GRIP.x, 330, 120, 140, pen.glow(look.glow), 0);
            // Drawn after the near hand, so the handle passes in front of the glove. The flames
            // start at 384, a little below the handle's top at 380, and so hide its end.
            pen.limb({GRIP.x, 640}, {GRIP.x - 6, 380}, 22, "#5a3e26", LINE);
            pen.path("M" + P(GRIP.x - 40, 384) + "C" + P(GRIP.x - 56, 320) + P(GRIP.x - 10, 290) + P(GRIP.x - 6, 230) +
                         "C" + P(GRIP.x + 20, 280) + P(GRIP.x + 56, 320) + P(GRIP.x + 34, 384) + "Z",
                     pen.shaded(look.glow), LINE);
            pen.path("M" + P(GRIP.x - 18, 384) + "C" + P(GRIP.x - 24, 350) + P(GRIP.x - 6, 330) + P(GRIP.x - 4, 300) +
                         "C" + P(GRIP.x + 10, 330) + P(GRIP.x + 24, 350) + P(GRIP.x + 14, 384) + "Z",
                     "#fff2b0", 0);
            break;
        case Prop::Cutlass:
            // The blade begins at the top of the glove, which spans 533 to 587, and rises to a
            // point at 240; the guard is drawn last to cover the foot of the blade.
            pen.path("M" + P(GRIP.x - 8, 530) + "C" + P(GRIP.x + 30, 420) + P(GRIP.x + 70, 330) + P(GRIP.x + 60, 240) +
                         "C" + P(GRIP.x + 100, 330) + P(GRIP.x + 60, 440) + P(GRIP.x + 12, 540) + "Z",
                     pen.shaded(look.metal), LINE);
            pen.stroke(
                "M" + P(GRIP.x + 10, 500) + "C" + P(GRIP.x + 40, 420) + P(GRIP.x + 66, 340) + P(GRIP.x + 64, 270),
                "#ffffff", 3, 0.6);
            pen.limb({GRIP.x - 34, 536}, {GRIP.x + 34, 540}, 12, look.trim, 4);
            break;
        case Prop::Flask: {
            const Pt at{CX - 56, 470};
            pen.circle(at.x, at.y, 80, pen.glow(look.glow), 0);
            // The neck goes first so that the round body covers its lower end. The body's lowest
            // point is 512 and the glove's 527, so a rim of the glove shows under the flask as if
            // it held it.
            pen.limb({at.x, at.y - 70}, {at.x, at.y - 40}, 22, "#cfe8e0", 4);
            pen.circle(at.x, at.y, 42, "#d8f0e8", LINE);
            pen.path("M" + P(at.x - 40, at.y + 6) + "C" + P(at.x - 30, at.y + 50) + P(at.x + 30, at.y + 50) +
                         P(at.x + 40, at.y + 6) + "Z",
                     pen.shaded(look.glow), 0);
            pen.circle(at.x - 14, at.y - 14, 8, "#ffffff", 0);
            pen.limb({at.x - 12, at.y - 78}, {at.x + 12, at.y - 78}, 10, "#8a5a2e", 3);
            break;
        }
        case Prop::Bell: {
            const Pt at{CX - 56, 470};
            pen.ellipse(at.x, at.y + 20, 90, 90, pen.glow(look.glow), 0);
            pen.limb({at.x, at.y - 80}, {at.x, at.y - 40}, 14, "#5a3e26", 4);
            pen.path("M" + P(at.x - 28, at.y - 40) + "C" + P(at.x - 30, at.y + 10) + P(at.x - 50, at.y + 40) +
                         P(at.x - 56, at.y + 60) + "L" + P(at.x + 56, at.y + 60) + "C" + P(at.x + 50, at.y + 40) +
                         P(at.x + 30, at.y + 10) + P(at.x + 28, at.y - 40) + "Z",
                     pen.shaded(look.metal), LINE);
            pen.circle(at.x, at.y + 68, 12, pen.shaded(look.metal), 4);
            break;
        }
        default:
            break;
    }
}

}  // namespace

std::string draw_figure(const Look& look) {
    SvgPen pen(WIDTH, HEIGHT);
    const Frame fr{128.0 * look.build, 84.0 * look.build};
    pen.shadow(CX, 930, 220, 40);
    prop_behind(pen, look);
    cloak_back(pen, look, fr);
    headwear(pen, look, true);
    back_hair(pen, look);
    legs(pen, look, fr);
    torso(pen, look, fr);
    bow(pen, look, fr);
    far_arm(pen, look, fr);
    // The head goes on after the coat, so a full beard or a braid falls over the chest. The beard
    // must follow the face, whose mouth it may hide, and the hat must follow the hair.
    face(pen, look);
    beard(pen, look);
    front_hair(pen, look);
    headwear(pen, look, false);
    pauldrons(pen, look, fr);
    // The near hand comes after the shafts of prop_behind and before the handles of prop_front, so
    // it covers the first and is covered by the second.
    near_arm(pen, look, fr);
    prop_front(pen, look);
    return pen.document();
}

}  // namespace companion_art
