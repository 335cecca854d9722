// The beasts and oddities: wolf, spider, slime, bat, mushroom and scarab.
#include "creatures.h"

namespace creature_art {

// Parts are painted back to front: far legs, tail, body and head, then near legs, so later shapes
// cover the joints of earlier ones. Each motion is built from sines and cosines of whole turns of
// t, so t = 1 would give the same picture as t = 0 and the cycle loops without a jump.
void draw_dire_wolf(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double c = std::cos(TAU * t);
    const std::string fur = "#8a7a6c", belly = "#c9b9a0", dark = "#4a3e36";
    // Smaller y is higher, so subtracting bob lifts the wolf. It rises twice a cycle: at t = 0 the
    // legs hang straight and the hips stand at 211, at t = 0.25 the legs are at their widest 26
    // degrees and the hips are back at 214.
    const double bob = 3.0 * std::abs(c);
    p.shadow(150, GROUND, 100, 14);
    // A trot: the diagonal pairs swing together.
    auto wolf_leg = [&](double hx, double hy, double deg, const std::string& col) {
        leg(p, {hx, hy}, 58, 14, deg, col, tone(col, -0.2), 18);
    };
    // The sign of the swing sets the pairs: this far leg shares +26 * s with the near leg at 214,
    // while the far leg at 200 shares -26 * s with the near one at 108. Changing one sign alone
    // breaks the trot.
    wolf_leg(92, 214 - bob, 26 * s, tone(fur, -0.3));
    wolf_leg(200, 214 - bob, -26 * s, tone(fur, -0.3));
    // Bushy tail.
    p.begin(rotate(10 * s, 76, 190 - bob));
    p.path("M80 184 Q40 168 24 138 Q44 150 56 146 Q46 166 86 196 Z", p.shaded(fur));
    p.stroke("M34 148 Q50 160 70 176", tone(fur, 0.35), 4);
    p.end();
    // Inside this group the body and head keep fixed coordinates and the transform lifts them.
    // Legs are drawn outside it, so their hips subtract bob themselves.
    p.begin(translate(0, -bob));
    p.path("M70 196 Q80 158 140 162 Q200 150 226 176 Q226 214 196 222 Q140 232 96 222 Q70 214 70 196 Z", p.shaded(fur));
    p.path("M112 218 Q150 228 196 216 Q180 206 150 208 Z", belly, 0);
    // Spiky mane along the neck and back.
    p.path("M110 166 L120 146 L130 164 L142 140 L154 162 L170 136 L180 160 L196 140 L198 170 Z", p.shaded(dark), 6);
    // Head with pricked ears and a long snout.
    p.polygon({{212, 150}, {214, 116}, {232, 146}}, p.shaded(dark), 6);
    p.ellipse(230, 166, 28, 24, p.shaded(fur));
    p.polygon({{236, 146}, {246, 114}, {254, 152}}, p.shaded(fur), 6);
    p.path("M244 160 Q280 162 286 176 Q278 190 246 188 Z", p.shaded(fur));
    p.path("M248 186 Q268 192 282 182", "none", 4);
    p.polygon({{256, 184}, {260, 194}, {264, 185}}, "#fff6dc", 2);
    p.polygon({{270, 183}, {273, 192}, {276, 182}}, "#fff6dc", 2);
    p.circle(286, 172, 5, OUTLINE, 0);
    glowing_eye(p, 240, 160, 4.5, "#ffd23a");
    p.end();
    wolf_leg(108, 216 - bob, -26 * s, fur);
    wolf_leg(214, 214 - bob, 26 * s, fur);
}

// The legs are placed in frame coordinates and the body in a bobbing group, so the feet can stay
// planted while the body moves above them.
void draw_cave_spider(SvgPen& p, double t) {
    const std::string shell = "#5e3a58", mark = "#f08a2a", legc = "#7a4a3a";
    p.shadow(150, GROUND, 120, 14);
    // Eight legs fanned around the body, four a side, each pair stepping in turn; the
    // body covers their roots so it reads whole.
    auto spider_leg = [&](double bx, double by, double reach, double knee_h, double phase, const std::string& col,
                          double width) {
        const double sw = std::sin(TAU * t + phase);
        // The cosine is positive just while the sine is growing, so a foot is in the air as it
        // moves right, the way the spider faces, and on the ground as it slides back. With phase
        // 0, the foot is at y 270 at t = 0 (286 - 4 - 12) and at 282 at t = 0.5.
        const double lift = std::max(0.0, std::cos(TAU * t + phase)) * 12.0;
        const Pt foot{bx + reach + 14 * sw, GROUND - 4 - lift};
        // The knee sits 62% of the way out and takes a smaller share of the swing and half of the
        // lift, so the leg bends as it steps instead of moving as one stiff piece. A negative
        // reach puts the leg behind its root.
        const Pt knee{bx + reach * 0.62 + 8 * sw, by - knee_h - lift * 0.5};
        jointed(p, {bx, by}, knee, foot, width, col);
        p.circle(knee.x, knee.y, width * 0.55, mark, 0);
    };
    const double bob = 2.5 * std::sin(2 * TAU * t);
    const double far_reach[4] = {-118, -62, 40, 100};
    const double near_reach[4] = {-128, -70, 46, 118};
    // Phases are in radians: 1.6 is about a quarter turn, so the four legs of a side step one
    // after another. The near side adds 3.1, about half a turn, so a near leg is down while its
    // far partner is up. The roots include bob to stay under the body.
    for (int i = 0; i < 4; ++i) spider_leg(150 + 10.0 * i, 214 + bob, far_reach[i], 58, i * 1.6, tone(legc, -0.3), 7);
    for (int i = 0; i < 4; ++i) spider_leg(146 + 12.0 * i, 226 + bob, near_reach[i], 44, i * 1.6 + 3.1, legc, 8);
    p.begin(translate(0, bob));
    // Swollen abdomen with an hourglass mark.
    p.ellipse(104, 200, 60, 46, p.shaded(shell));
    p.path("M90 172 L120 172 L108 196 L120 224 L90 224 L102 196 Z", mark, 5);
    p.stroke("M62 186 Q74 170 92 166", tone(shell, 0.45), 5, 0.8);
    // Head and body, fangs and a cluster of red eyes.
    p.ellipse(180, 214, 38, 28, p.shaded(tone(shell, 0.1)));
    p.path("M204 230 Q218 246 208 258 Q202 246 196 238 Z", p.shaded("#e9dcbc"), 5);
    p.path("M188 234 Q196 250 186 258 Q184 246 180 238 Z", p.shaded("#e9dcbc"), 5);
    glowing_eye(p, 202, 204, 5, "#ff3b30");
    glowing_eye(p, 190, 198, 4, "#ff3b30");
    glowing_eye(p, 210, 214, 3.5, "#ff3b30");
    glowing_eye(p, 196, 212, 3, "#ff3b30");
    p.end();
}

void draw_swamp_slime(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double hop = std::max(0.0, s);
    // The slime is flattest at take-off, t = 0, and tallest on landing, t = 0.5. Squash stays
    // between 0.86 and 1.14, so the square root below it is never taken of zero or less.
    const double squash = 1.0 - 0.14 * std::cos(TAU * t);
    // Dividing the width by the root of squash keeps w * w * h constant, so the body seems to hold
    // its volume. At squash 0.86, w is about 95 and h about 67; at 1.14 they are about 82 and 89.
    const double w = 88.0 / std::sqrt(squash), h = 78.0 * squash;
    // Hop is zero for the second half of the cycle, so the slime rests at 284 then and peaks at
    // 258 at t = 0.25. The shadow narrows from 84 to 66 with the same hop.
    const double base = GROUND - 2 - 26 * hop;
    const std::string goo = "#6ccf3a";
    p.shadow(150, GROUND, 84 - 18 * hop, 13);
    p.begin("", 0.96);
    p.path("M" + num(150 - w) + " " + num(base) + " Q" + num(150 - w - 8) + " " + num(base - h * 1.3) + " 150 " +
               num(base - h * 1.55) + " Q" + num(150 + w + 10) + " " + num(base - h * 1.3) + " " + num(150 + w) + " " +
               num(base) + " Q150 " + num(base + 8) + " " + num(150 - w) + " " + num(base) + " Z",
           p.shaded(goo));
    p.end();
    // Drips, a swallowed bone and bubbles inside.
    p.path("M" + num(150 - w * 0.6) + " " + num(base - 4) + " q6 16 12 0", p.shaded(goo), 5);
    // The bone, bubbles and face are set at fractions of h above base, so they ride both the hop
    // and the squash. A fixed y here would let a part slide out of the body.
    p.begin(rotate(-24, 128, base - h * 0.6), 0.8);
    p.limb({108, base - h * 0.6}, {146, base - h * 0.6}, 7, "#efe2c4", 4);
    p.circle(106, base - h * 0.6 - 4, 5, "#efe2c4", 4);
    p.circle(106, base - h * 0.6 + 4, 5, "#efe2c4", 4);
    p.end();
    p.circle(112, base - h * 1.05, 6, tone(goo, 0.45), 0);
    p.circle(124, base - h * 1.25, 3.5, tone(goo, 0.55), 0);
    p.path(
        "M" + num(118) + " " + num(base - h * 1.3) + " Q140 " + num(base - h * 1.55) + " 168 " + num(base - h * 1.42),
        "none", 0);
    p.stroke("M112 " + num(base - h * 1.25) + " Q132 " + num(base - h * 1.52) + " 162 " + num(base - h * 1.46),
             "#e8ffd0", 7, 0.75);
    eye(p, 168, base - h * 0.95, 13, "#2a7a2a");
    eye(p, 198, base - h * 0.85, 10, "#2a7a2a");
    p.path("M172 " + num(base - h * 0.5) + " Q188 " + num(base - h * 0.36) + " 204 " + num(base - h * 0.52), "none", 5);
}

void draw_bat_fiend(SvgPen& p, double t) {
    const double flap = std::cos(TAU * t);
    const double rise = 8.0 * std::sin(TAU * t);
    const std::string fur = "#6a3e70", wing = "#8e4a78", ear = "#d87a9a";
    // There is no moving group here: each part adds cy itself, because the wings mix it with the
    // flap. The body is highest, 142, at t = 0.25, midway through the downstroke, and lowest, 158,
    // midway through the upstroke.
    const double cy = 150 - rise;
    p.shadow(150, GROUND, 40, 9);
    // Wings: their tips sweep from high over the back to low under the body.
    auto wing_shape = [&](double dir, double tint) {
        const double tip_y = cy - 70 * flap;
        // The wing reaches 118 px out when level and 102 at either end of the stroke, which reads
        // as foreshortening. Points nearer the body take smaller multiples of flap, down to none
        // at the root, so the wing bends while staying attached.
        const double tip_x = 150 + dir * (118 - 16 * std::abs(flap));
        const double mid_x = 150 + dir * 70, mid_y = cy - 36 * flap;
        p.path("M150 " + num(cy - 14) + " Q" + num(mid_x) + " " + num(mid_y - 24) + " " + num(tip_x) + " " +
                   num(tip_y) + " Q" + num(150 + dir * 96) + " " + num(cy + 10 - 30 * flap) + " " +
                   num(150 + dir * 86) + " " + num(cy + 26 - 22 * flap) + " Q" + num(150 + dir * 66) + " " +
                   num(cy + 8 - 10 * flap) + " " + num(150 + dir * 50) + " " + num(cy + 30 - 10 * flap) + " Q" +
                   num(150 + dir * 34) + " " + num(cy + 10) + " 150 " + num(cy + 20) + " Z",
               p.shaded(tone(wing, tint)));
        p.stroke("M" + num(150 + dir * 10) + " " + num(cy - 8) + " L" + num(tip_x) + " " + num(tip_y), tone(wing, -0.4),
                 4);
        p.stroke("M" + num(mid_x) + " " + num(mid_y - 14) + " L" + num(150 + dir * 86) + " " + num(cy + 26 - 22 * flap),
                 tone(wing, -0.4), 3);
    };
    wing_shape(-1, -0.2);
    // Dangling claws.
    p.limb({142, cy + 30}, {138, cy + 48}, 5, "#3a2430", 4);
    p.limb({158, cy + 30}, {162, cy + 48}, 5, "#3a2430", 4);
    p.ellipse(150, cy + 6, 28, 32, p.shaded(fur));
    p.path("M138 " + num(cy + 10) + " Q150 " + num(cy + 30) + " 164 " + num(cy + 10), tone(fur, 0.35), 0);
    // Head with huge ears, red eyes and fangs.
    p.polygon({{134, cy - 30}, {122, cy - 78}, {152, cy - 44}}, p.shaded(ear), 6);
    p.polygon({{160, cy - 44}, {186, cy - 82}, {182, cy - 30}}, p.shaded(ear), 6);
    p.circle(160, cy - 28, 24, p.shaded(fur));
    glowing_eye(p, 156, cy - 32, 4.5, "#ff2f3a");
    glowing_eye(p, 174, cy - 30, 4.5, "#ff2f3a");
    p.path("M158 " + num(cy - 16) + " Q168 " + num(cy - 10) + " 180 " + num(cy - 18), "none", 4);
    p.polygon({{162, cy - 16}, {165, cy - 6}, {168, cy - 14}}, "#fff6dc", 2);
    p.polygon({{172, cy - 16}, {175, cy - 7}, {177, cy - 16}}, "#fff6dc", 2);
    // The second wing comes last so that it lies over the body, while the first was drawn before
    // it and lies behind.
    wing_shape(1, 0.0);
}

void draw_mushroom_creep(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double waddle = 6.0 * s;
    // The hop peaks together with the widest step and the strongest tilt: at t = 0.25 the legs are
    // at 22 degrees, the body is 5 px up and leans 6 degrees.
    const double hop = 5.0 * std::abs(s);
    const std::string cap = "#d8402a", stalk = "#f1e2c0", spot = "#fff4dc";
    p.shadow(150, GROUND, 70, 13);
    leg(p, {136, 258 - hop}, 22, 14, -22 * s, "#7a5232", "#4a321e", 18);
    leg(p, {164, 258 - hop}, 22, 14, 22 * s, "#8a6040", "#4a321e", 18);
    // SVG applies the rightmost transform first, so the body is lifted and then tilted about a
    // point at the stalk's foot. The legs get the lift but not the tilt; their hips are so close
    // to that pivot that the joint barely shifts.
    p.begin(rotate(waddle, 150, 262) + " " + translate(0, -hop));
    p.path("M116 262 Q108 206 124 182 L176 182 Q192 206 184 262 Q150 272 116 262 Z", p.shaded(stalk));
    p.stroke("M126 196 Q124 230 130 256", tone(stalk, -0.2), 4);
    eye(p, 142, 214, 7, "#3a2a1a");
    eye(p, 166, 214, 7, "#3a2a1a");
    p.path("M144 236 Q155 244 166 236", "none", 4);
    p.circle(132, 228, 5, "#f0a0a0", 0);
    p.circle(178, 228, 5, "#f0a0a0", 0);
    // Little arms waving.
    p.limb({120, 222}, {100 - 4 * s, 240 + 6 * s}, 9, stalk);
    p.limb({180, 222}, {200 + 4 * s, 240 - 6 * s}, 9, stalk);
    // The great spotted cap with gills underneath.
    p.path("M58 186 Q62 98 150 92 Q240 98 242 186 Q150 206 58 186 Z", p.shaded(cap));
    p.path("M70 186 Q150 204 230 186 Q150 196 70 186 Z", tone(cap, -0.45), 4);
    p.ellipse(112, 132, 14, 10, spot, 5);
    p.ellipse(160, 114, 18, 11, spot, 5);
    p.ellipse(206, 144, 12, 9, spot, 5);
    p.ellipse(88, 166, 9, 7, spot, 4);
    p.ellipse(150, 160, 11, 8, spot, 4);
    p.stroke("M86 134 Q110 106 148 102", "#ff9a7a", 6, 0.8);
    p.end();
}

void draw_scarab_guard(SvgPen& p, double t) {
    const std::string shell = "#c8922a", dark = "#4a3420", sheen = "#4ac0b0";
    p.shadow(150, GROUND, 104, 14);
    // Six spurred legs splayed wide under the dome.
    auto beetle_leg = [&](double bx, double reach, double phase, const std::string& col, double width) {
        const double sw = std::sin(TAU * t + phase);
        // As with the spider, a foot lifts while it moves forward. Here the knee takes the whole
        // lift, so knee and foot rise together.
        const double lift = std::max(0.0, std::cos(TAU * t + phase)) * 10.0;
        const Pt knee{bx + reach * 0.55 + 6 * sw, 222 - lift};
        const Pt foot{bx + reach + 12 * sw, GROUND - 3 - lift};
        jointed(p, {bx, 232}, knee, foot, width, col);
        // The spur's corners are offsets from the knee, so it travels with the joint.
        p.polygon({{knee.x - 3, knee.y - 4}, {knee.x - 10, knee.y - 14}, {knee.x + 3, knee.y - 6}}, col, 4);
    };
    const double bob = 2.0 * std::sin(2 * TAU * t);
    const double far_reach[3] = {-80, -20, 50};
    const double near_reach[3] = {-84, -16, 66};
    // 2.1 radians is about a third of a turn, which spaces the three steps of a side evenly over
    // the cycle; the near side is again about half a turn away.
    for (int i = 0; i < 3; ++i) beetle_leg(104 + 44.0 * i, far_reach[i], i * 2.1, tone(dark, -0.2), 9);
    for (int i = 0; i < 3; ++i) beetle_leg(100 + 48.0 * i, near_reach[i], i * 2.1 + 3.1, dark, 11);
    p.begin(translate(0, bob));
    // Head with a great curved horn and mandibles.
    p.path("M212 212 Q248 196 262 216 Q254 240 216 238 Z", p.shaded(dark));
    p.path("M232 204 Q246 160 276 138 Q266 174 250 208 Z", p.shaded(tone(shell, -0.15)));
    p.path("M256 226 Q280 228 286 242 Q270 238 256 236 Z", p.shaded(dark), 5);
    glowing_eye(p, 240, 214, 4, "#7cff6a");
    // Domed carapace split down its length, studded and shining.
    p.path("M62 226 Q60 140 144 130 Q226 132 230 226 Q146 242 62 226 Z", p.shaded(shell));
    p.path("M68 222 Q146 234 226 222 Q146 212 68 222 Z", tone(shell, -0.45), 4);
    p.stroke("M86 166 Q140 140 200 160", tone(shell, -0.4), 5);
    p.stroke("M96 152 Q130 136 170 138", sheen, 7, 0.55);
    // The comparison counts as 1 or 0, so the two middle studs sit 6 px higher and follow the
    // dome: y is 190, 184, 184, 190 at x 96, 130, 164, 198.
    for (int i = 0; i < 4; ++i) p.circle(96 + 34.0 * i, 190 - 6.0 * (i == 1 || i == 2), 6, p.shaded("#efd27a"), 4);
    p.end();
}

}  // namespace creature_art
