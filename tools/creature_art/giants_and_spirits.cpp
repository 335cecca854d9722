// The heavy and the strange: golem, troll, the two imps and the wraith.
#include "creatures.h"

namespace creature_art {

// Back leg and back arm are painted first, then the body, front leg and front arm, which gives the
// depth. In each layer the arm's angle has the opposite sign to the leg's, and the two legs oppose
// each other, so the walk stays balanced.
void draw_stone_golem(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 14.0;
    // 40 is the distance from the hip pivot at 244 to the sole at 284. Length and stride have to
    // match the legs drawn below, or the sink no longer fits their swing.
    const double down = sink(40.0, stride, t);
    const double sway = 3.0 * s;
    const std::string stone = "#8f8a84", moss = "#5f9a3a", rune = "#5fe8ff";
    p.shadow(150, GROUND, 92, 16);
    // Pillar legs.
    p.begin(rotate(-stride * s, 120, 244 + down));
    p.path("M104 240 L138 240 L142 " + num(GROUND - 2) + " L98 " + num(GROUND - 2) + " Z",
           p.shaded(tone(stone, -0.25)));
    p.end();
    // Back arm: a great fist.
    p.begin(rotate(8 * s, 88, 130 + down));
    p.path("M70 128 L104 122 L100 196 L74 200 Z", p.shaded(tone(stone, -0.25)));
    p.path("M60 196 L106 190 L110 236 L64 242 Z", p.shaded(tone(stone, -0.25)));
    p.end();
    // The body is first lowered by the sink and then rocked up to 3 degrees about a point near the
    // hips, since SVG applies the right-hand transform first.
    p.begin(rotate(sway, 150, 240) + " " + translate(0, down));
    // Slab body, cracked, with moss on the shoulders and a glowing rune.
    p.path("M84 112 L218 100 L226 214 L196 244 L100 244 L76 214 Z", p.shaded(stone));
    p.stroke("M118 150 L132 176 L124 200 M190 132 L176 160 L188 188 L180 214", tone(stone, -0.45), 5);
    p.path("M84 112 Q110 96 150 104 Q130 122 96 126 Z", p.shaded(moss), 6);
    p.path("M176 104 Q204 96 220 110 Q208 124 186 118 Z", p.shaded(moss), 6);
    // The halo goes on before the strokes of the rune so that the lines stay crisp over it. The
    // eyes reuse the rune's colour, so one change recolours both.
    p.circle(152, 168, 30, p.glow(rune), 0);
    p.path("M140 152 L164 152 L152 184 Z M146 168 L158 168", "none", 0);
    p.stroke("M140 152 L164 152 L152 184 Z", rune, 6);
    // Head sunk between the shoulders.
    p.path("M134 66 L186 62 L192 108 L140 112 Z", p.shaded(tone(stone, 0.06)));
    p.stroke("M140 88 L188 84", "#2a2622", 10);
    glowing_eye(p, 160, 86, 5, rune);
    glowing_eye(p, 180, 85, 5, rune);
    p.end();
    p.begin(rotate(stride * s, 170, 244 + down));
    p.path("M156 240 L192 240 L198 " + num(GROUND - 2) + " L152 " + num(GROUND - 2) + " Z", p.shaded(stone));
    p.end();
    // Front arm.
    p.begin(rotate(-8 * s, 214, 126 + down));
    p.path("M196 118 L232 124 L236 196 L206 198 Z", p.shaded(stone));
    p.path("M198 192 L246 192 L250 240 L200 244 Z", p.shaded(stone));
    p.stroke("M210 208 L240 206 M212 222 L242 222", tone(stone, -0.4), 4);
    p.path("M196 118 Q218 110 232 124 Q216 132 200 128 Z", p.shaded(moss), 5);
    p.end();
}

void draw_bog_troll(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 18.0;
    // The 44 and the stride repeat what both leg calls are given; change them together. At rest
    // the hip at 242 plus the length of 44 reaches the ground line at 286.
    const double down = sink(44.0, stride, t);
    const std::string hide = "#6e8e48", belly = "#a8b878", moss = "#4a6a2a", cloth = "#6a4a2e";
    p.shadow(150, GROUND, 86, 15);
    leg(p, {128, 242 + down}, 44, 26, -stride * s, tone(hide, -0.25), tone(hide, -0.35), 34);
    // Back arm hanging almost to the ground.
    p.limb({112, 124 + down}, {96 - 10 * s, 244 + down}, 20, tone(hide, -0.25));
    p.circle(96 - 10 * s, 250 + down, 16, p.shaded(tone(hide, -0.25)), 7);
    // Body and head are sunk by this group. The arms and legs are drawn outside it, so each
    // shoulder and hip adds down itself; leaving it out would pull that limb off the body.
    p.begin(translate(0, down));
    // Hunched pear of a body with reeds and moss on its back.
    p.path("M100 118 Q132 62 192 82 Q226 120 212 196 Q196 246 150 248 Q98 244 94 190 Z", p.shaded(hide));
    p.path("M150 120 Q200 130 198 196 Q184 232 150 232 Q170 180 150 120 Z", belly, 0);
    p.path("M104 122 Q110 80 150 70 Q128 96 124 132 Z", p.shaded(moss), 6);
    p.stroke("M112 90 L100 52 M124 80 L120 40 M138 74 L146 38", "#6a8a3a", 5);
    p.path("M112 220 L196 220 L190 250 L150 258 L118 250 Z", p.shaded(cloth));
    // Small head thrust forward: heavy brow, big nose, underbite.
    p.circle(204, 98, 24, p.shaded(hide));
    p.path("M186 86 Q206 74 224 88", "none", 8);
    eye(p, 210, 94, 5, "#ffb020");
    p.path("M218 98 Q242 104 234 120 Q222 122 214 112 Z", p.shaded(tone(hide, 0.1)), 6);
    p.path("M190 114 Q206 126 222 118", "none", 5);
    p.polygon({{196, 116}, {199, 106}, {203, 117}}, "#f3ead2", 2.5);
    p.polygon({{212, 118}, {215, 108}, {218, 118}}, "#f3ead2", 2.5);
    p.polygon({{184, 92}, {170, 78}, {186, 84}}, p.shaded(hide), 5);
    p.end();
    leg(p, {172, 242 + down}, 44, 26, stride * s, hide, tone(hide, -0.1), 34);
    // Front arm, long, swinging a knotted fist.
    const Pt hand{214 + 12 * s, 236 + down};
    p.limb({190, 126 + down}, hand, 22, hide);
    p.circle(hand.x, hand.y + 6, 17, p.shaded(hide), 7);
    // The creases are relative segments, so just their starting points need the hand's position.
    p.stroke(
        "M" + num(hand.x - 8) + " " + num(hand.y + 14) + " l6 6 M" + num(hand.x + 2) + " " + num(hand.y + 16) + " l6 6",
        OUTLINE, 3);
}

namespace {

// The imps share a body; the ice imp wears crystals, the ember imp a crest of fire.
void imp_body(SvgPen& p, double t, const std::string& skin, const std::string& wing, bool ice) {
    const double s = std::sin(TAU * t);
    const double stride = 24.0;
    // The callers work out this same sink from 34 and 24 to seat the horns on the head. If the leg
    // length or stride changes here, it has to change in both of them too.
    const double down = sink(34.0, stride, t);
    // Two wing beats to each walk cycle. The outer points move by the full flutter, the trailing
    // one by half, and the points at the body stay still.
    const double flutter = 10.0 * std::cos(2 * TAU * t);
    p.shadow(150, GROUND, 48, 11);
    // Barbed tail.
    p.stroke("M132 232 Q96 " + num(244 + 6 * s) + " 86 " + num(210 + 6 * s), OUTLINE, 7 + 2 * OUTLINE_W);
    p.stroke("M132 232 Q96 " + num(244 + 6 * s) + " 86 " + num(210 + 6 * s), skin, 7);
    // Either tip carries the same 6 * s as the tail's end, which keeps it attached as the tail
    // waves.
    if (ice)
        p.polygon({{86, 196 + 6 * s}, {96, 214 + 6 * s}, {86, 224 + 6 * s}, {76, 212 + 6 * s}}, p.shaded("#e6fbff"), 5);
    else
        p.path("M86 " + num(214 + 6 * s) + " q-14 -16 0 -34 q2 12 10 14 q4 -6 2 -14 q12 18 -12 34 Z",
               p.shaded("#ffc23a"), 5);
    // Little wings behind.
    p.path("M136 170 Q" + num(88) + " " + num(120 - flutter) + " " + num(70) + " " + num(150 - flutter) + " Q96 162 " +
               num(90) + " " + num(184 - flutter * 0.5) + " Q112 180 140 196 Z",
           p.shaded(wing));
    leg(p, {142, 252 + down}, 34, 11, -stride * s, tone(skin, -0.25), tone(skin, -0.35), 18);
    p.begin(translate(0, down));
    p.ellipse(150, 222, 24, 32, p.shaded(skin));
    p.path("M136 214 Q150 224 164 214", tone(skin, 0.3), 0);
    // Head with a wide grin.
    p.circle(160, 170, 27, p.shaded(skin));
    p.path("M166 186 Q178 194 190 182", "none", 4);
    p.polygon({{172, 188}, {175, 195}, {178, 189}}, "#fff6dc", 2);
    glowing_eye(p, 174, 166, 5, ice ? "#eaffff" : "#fff07a");
    glowing_eye(p, 154, 166, 4, ice ? "#eaffff" : "#fff07a");
    p.end();
    leg(p, {158, 252 + down}, 34, 11, stride * s, skin, tone(skin, -0.15), 18);
    p.limb({164, 204 + down}, {188 + 8 * s, 222 + down}, 9, skin);
    p.circle(190 + 8 * s, 224 + down, 6, p.shaded(skin), 4);
}

}  // namespace

void draw_ice_imp(SvgPen& p, double t) {
    // These must be the figures used in imp_body; otherwise the crystals would bob out of step
    // with the head they grow from.
    const double down = sink(34.0, 24.0, t);
    const std::string crystal = "#dffaff";
    imp_body(p, t, "#6cc4ee", "#a8e4f8", true);
    // The group in imp_body is already closed, so the sink is applied again for the horns, shards
    // and breath.
    p.begin(translate(0, down));
    // Crystal horns and a ridge of shards down the back.
    p.polygon({{142, 150}, {126, 104}, {154, 142}}, p.shaded(crystal), 5);
    p.polygon({{166, 146}, {176, 96}, {184, 150}}, p.shaded(crystal), 5);
    p.polygon({{128, 186}, {108, 166}, {132, 176}}, p.shaded(crystal), 4);
    p.polygon({{126, 206}, {102, 196}, {128, 196}}, p.shaded(crystal), 4);
    p.stroke("M174 112 L178 136", "#ffffff", 3);
    // Frost breath.
    p.circle(204, 178, 5, "#eaffff", 0);
    p.circle(214, 172, 3.5, "#eaffff", 0);
    p.end();
}

void draw_ember_imp(SvgPen& p, double t) {
    const double down = sink(34.0, 24.0, t);
    // The flame flickers twice in a walk cycle, a whole number, so it also closes the loop.
    const double f = std::sin(2 * TAU * t);
    imp_body(p, t, "#e2502c", "#5a2a22", false);
    p.begin(translate(0, down));
    // Short black horns and a flickering crest of flame.
    p.polygon({{146, 148}, {140, 128}, {154, 144}}, p.shaded("#2a1a14"), 4);
    // The tips get different amounts and signs of f so the crest wavers instead of stretching as
    // one. With f = 1 they stand at 82, 60 and 88; with f = -1 at 94, 68 and 80. The two ends at y
    // 152 stay put on the head.
    p.path("M136 152 Q126 " + num(110 + 6 * f) + " 146 " + num(88 - 6 * f) + " Q146 112 156 114 Q158 " +
               num(80 + 8 * f) + " 174 " + num(64 - 4 * f) + " Q170 96 182 104 Q196 " + num(96 - 6 * f) + " 198 " +
               num(84 + 4 * f) + " Q206 124 184 152 Z",
           p.shaded("#ff8a1a"));
    p.path("M148 150 Q144 128 156 116 Q160 130 168 126 Q170 110 180 100 Q186 128 176 150 Z", "#ffd84a", 0);
    p.circle(160, 120, 46, p.glow("#ff9a2a"), 0);
    // Sparks.
    p.circle(206, 110 - 10 * f, 3, "#ffd84a", 0);
    p.circle(124, 100 + 8 * f, 2.5, "#ffd84a", 0);
    p.end();
}

void draw_wraith(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double c = std::cos(TAU * t);
    // With no legs to place, the whole figure floats up and down by 6 px while its shadow stays on
    // the ground line.
    const double float_y = -6.0 * s;
    const std::string veil = "#8fcad8", inner = "#2a3450", glow = "#9ff4ff";
    p.shadow(150, GROUND, 46, 9);
    p.begin(translate(0, float_y));
    p.circle(150, 150, 110, p.glow("#7fd8ff"), 0);
    // Trailing arm behind.
    p.path("M130 124 Q98 150 " + num(90 - 6 * c) + " 186 L100 190 Q114 160 138 144 Z", p.shaded(tone(veil, -0.2)), 7);
    // A tattered cloak tapering to wisps that stream behind.
    std::string hem = "M114 96 Q92 170 " + num(70 - 8 * c) + " " + num(250 + 6 * s);
    // Sine and cosine are a quarter cycle apart, so mixing them makes the wisps ripple instead of
    // moving together. Even with the float, the lowest point comes to about 278, still above the
    // ground at 286.
    hem += " L" + num(96 - 4 * c) + " " + num(232 + 4 * c) + " L" + num(106 - 6 * s) + " " + num(262 + 4 * s);
    hem += " L" + num(128) + " " + num(236 - 4 * s) + " L" + num(142 + 6 * c) + " " + num(270 - 6 * c);
    hem += " L" + num(158) + " " + num(236 + 4 * s) + " L" + num(176 + 4 * s) + " " + num(256 + 4 * c);
    // The last point returns to the right shoulder at (186, 96), and Z closes the cloak across the
    // top, where the hood covers the seam.
    hem += " L186 228 Q200 160 186 96 Z";
    p.path(hem, p.shaded(veil));
    p.stroke("M124 140 Q116 190 " + num(104 - 4 * c) + " 236", tone(veil, -0.35), 5);
    p.stroke("M162 140 Q168 190 " + num(158 + 4 * s) + " 230", tone(veil, -0.35), 5);
    // Deep hood, a void of a face and two cold eyes.
    p.path("M112 104 Q108 60 140 36 L150 14 L160 38 Q196 52 194 108 Q154 124 112 104 Z", p.shaded(veil));
    p.path("M142 112 Q138 70 164 60 Q186 72 184 110 Q164 120 142 112 Z", inner, 5);
    p.path("M148 108 Q146 76 165 68 Q180 78 178 106 Q164 114 148 108 Z", "#0c101c", 0);
    glowing_eye(p, 158, 88, 4.5, glow);
    glowing_eye(p, 173, 88, 4.5, glow);
    // Long reaching arm with claws.
    const Pt hand{222 + 6 * c, 150 + 4 * s};
    p.path("M170 124 Q204 128 " + num(hand.x) + " " + num(hand.y - 6) + " L" + num(hand.x - 4) + " " + num(hand.y + 8) +
               " Q196 146 168 146 Z",
           p.shaded(veil), 7);
    // The claws start 5 px apart on the edge of the hand and each droops 4 px more than the last,
    // so they fan out: the ends are 8, 17 and 26 px below hand.y.
    for (int i = 0; i < 3; ++i)
        p.path("M" + num(hand.x - 2) + " " + num(hand.y - 2 + 5.0 * i) + " q16 " + num(2 + 3.0 * i) + " 24 " +
                   num(10 + 4.0 * i),
               "none", 4);
    p.end();
}

}  // namespace creature_art
