// The ten zone bosses, each a large creature of its own shape in its catalogue colour,
// posed for one moment of its walk cycle in a 300 x 300 frame, facing right.
#include "bosses.h"

#include <algorithm>

namespace boss_art {

using creature_art::GROUND;
using creature_art::OUTLINE;
using creature_art::Pt;
using creature_art::rotate;
using creature_art::SvgPen;
using creature_art::TAU;
using creature_art::tone;
using creature_art::translate;

namespace {

// Radians per degree, for the standard sine and cosine.
constexpr double DEG = std::numbers::pi / 180.0;
using creature_art::num;
using creature_art::OUTLINE_W;

// One leg from the hip, swung by deg, ending in a foot that points forward.
void paw(SvgPen& p, Pt hip, double length, double width, double deg, const std::string& color, const std::string& foot,
         double foot_len) {
    // Zero hangs straight down, and y grows downwards. A positive angle moves the foot to smaller
    // x, which is backwards for a creature facing right: from hip (108, 202) with length 78, 24
    // degrees puts the end near (76, 273).
    const double a = deg * DEG;
    const Pt end{hip.x - std::sin(a) * length, hip.y + std::cos(a) * length};
    p.limb(hip, end, width, color);
    // Set forward of the leg's end by 0.35 of the foot length, whatever the swing, so the foot
    // keeps pointing right.
    p.ellipse(end.x + foot_len * 0.35, end.y + width * 0.15, foot_len * 0.6, width * 0.5, p.shaded(foot));
}

// A limb bent at the knee, outlined.
void bent_limb(SvgPen& p, Pt a, Pt knee, Pt b, double width, const std::string& color) {
    const std::string d =
        "M" + num(a.x) + " " + num(a.y) + " L" + num(knee.x) + " " + num(knee.y) + " L" + num(b.x) + " " + num(b.y);
    // The same path is stroked twice. The wider dark stroke must come first; the coloured one on
    // top leaves OUTLINE_W showing on each side.
    p.stroke(d, OUTLINE, width + 2 * OUTLINE_W);
    p.stroke(d, color, width);
}

// A glowing eye: a halo and a bright core.
void lit_eye(SvgPen& p, double x, double y, double r, const std::string& color) {
    // Drawn from large to small so that each part stays visible: at r = 5 the halo has radius 13,
    // the core 5 and the white glint 2, moved 1.25 up and left.
    p.circle(x, y, r * 2.6, p.glow(color), 0);
    p.circle(x, y, r, color, 3.0);
    p.circle(x - r * 0.25, y - r * 0.25, r * 0.4, "#ffffff", 0);
}

// Four legs in a trot: the diagonal pairs swing together.
void four_legs(SvgPen& p, double t, double back_x, double front_x, double hip_y, double length, double width,
               const std::string& col, bool near) {
    // t is the fraction of the walk cycle, so s runs from 0 to 1, back through 0 to -1 and home
    // again.
    const double s = std::sin(TAU * t);
    // Far legs take the opposite sign. At t = 0.25 the near back leg and the far front leg are
    // both at +24 degrees, and the other two at -24. Callers draw the far pair before the body and
    // the near pair after it.
    const double sign = near ? 1.0 : -1.0;
    const std::string c = near ? col : tone(col, -0.3);
    paw(p, {back_x, hip_y}, length, width, sign * 24 * s, c, tone(col, -0.45), width * 1.3);
    paw(p, {front_x, hip_y}, length, width, -sign * 24 * s, c, tone(col, -0.45), width * 1.3);
}

void hart(SvgPen& p, double t) {
    const std::string c = "#b2be70", bark = "#6b4e2e", thorn = "#3f5a2a";
    // Rises twice per cycle: 3 at t = 0, when the legs are upright, and 0 at t = 0.25, when they
    // are spread widest.
    const double bob = 3.0 * std::abs(std::cos(TAU * t));
    p.shadow(150, GROUND, 100, 12);
    // The legs lie outside the shifted group below, so their hips subtract bob themselves; without
    // that they would part from the body as it rises.
    four_legs(p, t, 96, 196, 200 - bob, 78, 13, tone(c, -0.2), false);
    p.begin(translate(0, -bob));
    p.path("M70 190 Q78 150 140 154 Q200 146 220 168 Q222 206 190 214 Q130 224 92 214 Q68 206 70 190 Z", p.shaded(c));
    p.path("M204 170 Q214 120 232 104 L252 112 Q240 140 228 178 Z", p.shaded(c));
    p.ellipse(246, 106, 22, 16, p.shaded(c));
    p.path("M262 102 Q282 108 284 118 Q270 124 258 116 Z", p.shaded(tone(c, -0.1)));
    // The thorn crown: branching antlers.
    p.stroke("M236 92 Q222 60 196 40 M222 66 Q206 62 196 70 M212 52 Q214 34 206 22", bark, 7);
    p.stroke("M250 90 Q262 56 290 36 M264 62 Q280 58 288 68 M274 48 Q274 30 282 18", bark, 7);
    // Puts a small triangle, 10 wide and 11 high, near the ends of the antler branches; (200, 44)
    // gives corners (195, 47), (200, 36) and (205, 47).
    for (Pt q : {Pt{200, 44}, Pt{210, 24}, Pt{286, 40}, Pt{282, 20}, Pt{198, 70}, Pt{288, 66}})
        p.polygon({{q.x - 5, q.y + 3}, {q.x, q.y - 8}, {q.x + 5, q.y + 3}}, thorn, 3);
    lit_eye(p, 250, 102, 4.5, "#e8ff6a");
    p.end();
    four_legs(p, t, 108, 208, 202 - bob, 78, 13, c, true);
}

void bellkeeper(SvgPen& p, double t) {
    const std::string c = "#80b996", robe = "#2f4a44", bronze = "#b08a3e";
    const double sway = 6.0 * std::sin(TAU * t);
    p.shadow(150, GROUND, 90, 12);
    // The whole figure leans about a point on the ground, so its foot stays put while the top
    // moves. The shadow is drawn before this group and does not lean.
    p.begin(rotate(sway * 0.4, 150, GROUND));
    p.path("M96 284 Q104 150 150 96 Q196 150 206 284 Q180 272 150 284 Q122 272 96 284 Z", p.shaded(robe));
    p.path("M112 270 Q120 170 150 120 Q176 170 188 270", "none", 4);
    p.ellipse(150, 92, 34, 30, p.shaded(c));
    p.path("M118 96 Q150 50 182 96 Q150 82 118 96 Z", p.shaded(robe));
    lit_eye(p, 140, 96, 5, "#bfffe0");
    lit_eye(p, 162, 96, 5, "#bfffe0");
    // The drowned bell on its pole, swinging.
    p.limb({196, 250}, {236, 70}, 8, "#5a4632");
    // A group inside the leaning one, turned about a point near the top of the pole. At sway 6 the
    // body turns by 2.4 and the bell by -12 within it, -9.6 in all, so the bell swings against the
    // lean. Both groups need their own end.
    p.begin(rotate(-sway * 2.0, 236, 80));
    p.path("M214 130 Q214 90 236 84 Q258 90 258 130 L264 140 L208 140 Z", p.shaded(bronze));
    p.circle(236, 146, 7, p.shaded(tone(bronze, -0.2)), 5);
    p.stroke("M220 120 Q236 112 252 120", c, 4, 0.8);
    p.end();
    p.end();
}

void glacier_warden(SvgPen& p, double t) {
    const std::string c = "#8cdfff", stone = "#5a6e86";
    const double s = std::sin(TAU * t);
    p.shadow(150, GROUND, 110, 14);
    // The feet move in opposite directions: at t = 0.25 they stand at x 120 and 180, at t = 0.75
    // at 100 and 200. The body is drawn later and covers the hips.
    p.limb({118, 206}, {110 + 10 * s, 280}, 30, tone(stone, -0.25));
    p.limb({182, 206}, {190 - 10 * s, 280}, 30, stone);
    p.path("M80 214 Q70 120 150 96 Q230 120 220 214 Q150 232 80 214 Z", p.shaded(stone));
    // Glacier plates over the shoulders and chest.
    p.polygon({{88, 150}, {112, 92}, {150, 120}, {132, 176}}, p.shaded(c), 6);
    // Mirrors the plate before it about x = 150, with the corner (150, 120) shared; change both
    // together.
    p.polygon({{212, 150}, {188, 92}, {150, 120}, {168, 176}}, p.shaded(c), 6);
    p.polygon({{120, 64}, {134, 30}, {150, 58}, {166, 24}, {180, 64}}, p.shaded(c), 6);
    p.ellipse(150, 84, 32, 26, p.shaded(stone));
    lit_eye(p, 140, 82, 5, "#e8fbff");
    lit_eye(p, 162, 82, 5, "#e8fbff");
    p.limb({92, 140}, {70, 220 - 8 * s}, 24, stone);
    p.limb({208, 140}, {232, 220 + 8 * s}, 24, stone);
    // Uses the same 8 * s as the right arm, so the fist stays 6 below the arm's end.
    p.circle(232, 226 + 8 * s, 18, p.shaded(c), 6);
}

void marshal(SvgPen& p, double t) {
    const std::string c = "#eaae75", armour = "#5b3b2c", ember = "#ff7a2a";
    const double s = std::sin(TAU * t);
    p.shadow(150, GROUND, 80, 12);
    // At t = 0.25 the feet nearly meet, at x 146 and 152; at t = 0.75 they are widest apart, at
    // 102 and 196.
    p.limb({136, 196}, {124 + 22 * s, 282}, 20, tone(armour, -0.3));
    p.limb({162, 196}, {174 - 22 * s, 282}, 20, armour);
    // Tattered banner behind the shoulder.
    p.limb({100, 240}, {96, 40}, 6, "#3a2a20");
    p.path("M98 44 L176 54 Q160 74 178 96 L98 90 Z", p.shaded(c));
    p.path("M116 120 Q110 90 150 86 Q190 90 184 120 L176 204 Q150 214 124 204 Z", p.shaded(armour));
    p.path("M132 130 L168 130 L150 176 Z", ember, 4);
    p.circle(150, 70, 26, p.shaded(tone(armour, 0.15)));
    p.path("M124 62 Q150 30 176 62 L166 54 L150 24 L134 54 Z", p.shaded(c), 6);
    p.stroke("M136 72 L164 72", ember, 5);
    p.limb({178, 118}, {214 + 6 * s, 168}, 14, armour);
    // Starts where the arm ends, with the same 6 * s, so the two stay joined. The far end is
    // fixed, so the blade tilts as the hand moves between x 208 and 220.
    p.limb({214 + 6 * s, 168}, {268, 120}, 6, "#d8d0c0");
}

void spore_matriarch(SvgPen& p, double t) {
    const std::string c = "#b4dc64", cap = "#8a4a7a", stem = "#e8dcb0";
    // Scale factor between 0.97 and 1.03, used for the cap alone.
    const double pulse = 1.0 + 0.03 * std::sin(TAU * t);
    p.shadow(150, GROUND, 110, 14);
    for (int i = 0; i < 5; ++i) {
        const double x = 80 + 35.0 * i;
        // Five feet 35 apart, from x 80 to 220. Adding i to the angle makes each one lag its
        // neighbour by one radian, so they ripple instead of moving as one.
        p.limb({x, 236}, {x + 10 * std::sin(TAU * t + i), 282}, 12, tone(c, -0.3));
    }
    p.path("M100 250 Q96 170 150 150 Q204 170 200 250 Q150 266 100 250 Z", p.shaded(stem));
    // Read from right to left: move (150, 130) to the origin, scale, move back. That point stays
    // fixed, while the cap's top at y 40 rises to 37.3 at full size. The spots are inside the
    // group and scale along.
    p.begin("translate(150 130) scale(" + creature_art::num(pulse) + ") translate(-150 -130)");
    p.path("M50 150 Q60 50 150 40 Q240 50 250 150 Q150 170 50 150 Z", p.shaded(cap));
    for (Pt q : {Pt{100, 90}, Pt{150, 66}, Pt{196, 92}, Pt{124, 126}, Pt{180, 128}, Pt{228, 130}, Pt{76, 128}})
        p.circle(q.x, q.y, 10, p.shaded(c), 4);
    p.end();
    // Outside the scaled group, so the face holds still while the cap pulses.
    lit_eye(p, 136, 196, 5, "#f6ff9a");
    lit_eye(p, 166, 196, 5, "#f6ff9a");
    p.stroke("M136 222 Q150 232 166 222", OUTLINE, 4);
}

void hollow_king(SvgPen& p, double t) {
    const std::string c = "#7de4d9", robe = "#3b2f5a", bone = "#e8dfc4", gold = "#d8b24a";
    const double s = std::sin(TAU * t);
    p.shadow(150, GROUND, 90, 12);
    p.path("M90 284 Q96 150 150 120 Q204 150 212 284 Q150 270 90 284 Z", p.shaded(robe));
    p.path("M84 150 Q150 120 218 150 L208 170 Q150 146 94 170 Z", p.shaded(tone(robe, 0.2)), 6);
    p.circle(150, 96, 30, p.shaded(bone));
    p.path("M118 74 L124 40 L138 62 L150 32 L162 62 L176 40 L182 74 Z", p.shaded(gold), 6);
    // The dark sockets go down first; the eyes of radius 4 then sit inside them with a dark rim
    // left around.
    p.ellipse(138, 96, 8, 10, OUTLINE, 0);
    p.ellipse(162, 96, 8, 10, OUTLINE, 0);
    lit_eye(p, 138, 97, 4, c);
    lit_eye(p, 162, 97, 4, c);
    p.stroke("M138 116 L162 116 M144 112 L144 120 M150 112 L150 120 M156 112 L156 120", OUTLINE, 3);
    // The one moving part of this figure: the hand slides between y 196 and 204 along the staff,
    // which is drawn over it.
    p.limb({198, 160}, {228, 200 + 4 * s}, 12, bone);
    p.limb({236, 60}, {228, 284}, 8, gold);
    p.circle(236, 56, 12, p.shaded(c), 5);
}

void crab(SvgPen& p, double t) {
    const std::string c = "#ee8b88", shell = "#8a3a3a";
    p.shadow(150, GROUND, 130, 14);
    for (int i = 0; i < 4; ++i) {
        const double ph = TAU * t + i * 1.5;
        // The max cuts off half the cycle: the foot is raised by up to 10 while the cosine is
        // positive and stays at y 282 otherwise. For i = 0 at t = 0 the lift is 10 and the foot is
        // at y 272. The knee rises by the same amount.
        const double lift = std::max(0.0, std::cos(ph)) * 10;
        bent_limb(p, {110.0 - i * 6, 216}, {60.0 - i * 12, 196 - lift}, {50.0 - i * 10 + 8 * std::sin(ph), 282 - lift},
                  9, tone(c, -0.2));
        // The mirror image of the left leg about x = 150, which is why the sine's sign is turned;
        // both legs of a pair lift together.
        bent_limb(p, {190.0 + i * 6, 216}, {240.0 + i * 12, 196 - lift},
                  {250.0 + i * 10 - 8 * std::sin(ph), 282 - lift}, 9, tone(c, -0.2));
    }
    p.path("M50 210 Q60 130 150 124 Q240 130 250 210 Q150 240 50 210 Z", p.shaded(shell));
    p.stroke("M90 170 Q150 150 210 170 M110 196 Q150 184 190 196", tone(c, 0.2), 5);
    p.limb({120, 140}, {116, 112}, 6, c);
    p.limb({180, 140}, {184, 112}, 6, c);
    lit_eye(p, 116, 108, 6, "#fff0a0");
    lit_eye(p, 184, 108, 6, "#fff0a0");
    // Two great claws, the right one larger.
    const double snap = 6.0 * std::sin(2 * TAU * t);
    p.limb({232, 180}, {262, 138}, 14, c);
    p.path("M250 138 Q262 80 292 94 Q280 114 266 120 Q290 130 288 146 Q268 152 250 138 Z", p.shaded(c));
    p.path("M60 180 Q36 150 30 130", "none", 14);
    // Turns only the smaller claw, about a point beside the end of its arm at (30, 130). snap has
    // twice the walk's frequency, so the claw moves through two full swings per cycle.
    p.begin(rotate(snap, 34, 128));
    p.path("M22 130 Q22 96 46 98 Q44 116 36 124 Q52 126 50 138 Q34 146 22 130 Z", p.shaded(c));
    p.end();
}

void furnace_tyrant(SvgPen& p, double t) {
    const std::string c = "#ff9c51", hide = "#5a2a24", fire = "#ffd84a";
    const double s = std::sin(TAU * t);
    p.shadow(150, GROUND, 100, 14);
    // The feet start from x 106 and 194 and swing 16 in opposite directions.
    p.limb({120, 200}, {106 + 16 * s, 282}, 26, tone(hide, -0.3));
    p.limb({180, 200}, {194 - 16 * s, 282}, 26, hide);
    p.path("M84 210 Q70 110 150 92 Q230 110 216 210 Q150 226 84 210 Z", p.shaded(hide));
    // The furnace in its chest.
    p.path("M120 130 L180 130 L174 186 L126 186 Z", OUTLINE, 0);
    // Painted over the dark opening, glow first and the smaller flame on top.
    p.path("M128 182 Q132 150 142 158 Q148 134 156 156 Q164 140 172 182 Z", p.glow(fire), 0);
    p.path("M134 182 Q140 160 150 168 Q158 156 166 182 Z", c, 0);
    p.circle(150, 76, 28, p.shaded(hide));
    p.path("M126 62 Q108 40 112 20 Q124 40 136 54 Z", p.shaded(tone(c, -0.2)), 6);
    p.path("M174 62 Q192 40 188 20 Q176 40 164 54 Z", p.shaded(tone(c, -0.2)), 6);
    lit_eye(p, 140, 76, 5, fire);
    lit_eye(p, 162, 76, 5, fire);
    // Arms move in opposition: at t = 0.25 the left hand is at y 202 and the right at 190.
    p.limb({92, 126}, {62, 196 + 6 * s}, 20, hide);
    p.limb({208, 126}, {238, 196 - 6 * s}, 20, hide);
    p.path("M226 206 Q236 176 246 196 Q256 170 258 210 Z", p.glow(c), 0);
}

void leviathan(SvgPen& p, double t) {
    const std::string c = "#c4a2ff", deep = "#2a2450", glow = "#e8dcff";
    p.shadow(150, GROUND, 130, 12);
    // A serpent body in waves along the ground, the head reared up at the front.
    std::string d = "M20 250";
    for (int i = 1; i <= 8; ++i) {
        const double x = 20 + 24.0 * i;
        // Eight points from x 44 to 212, each 0.9 radians further on, so the body shows about one
        // full wave, with y between 232 and 268. As t grows the crests travel left, towards the
        // tail.
        const double y = 250 - 18 * std::sin(TAU * t + i * 0.9);
        d += " L" + creature_art::num(x) + " " + creature_art::num(y);
    }
    // Ends at a fixed point under the head, so the neck bends with the last body point while the
    // head stays still.
    d += " Q230 240 236 140";
    // One path in three widths, widest first: the 30 wide body leaves 7 of outline on each side,
    // and the pale stripe runs down its middle.
    p.stroke(d, OUTLINE, 44);
    p.stroke(d, deep, 30);
    p.stroke(d, c, 8, 0.7);
    p.path("M206 150 Q210 96 250 92 Q290 100 292 130 Q272 150 236 156 Z", p.shaded(deep));
    p.path("M224 100 Q228 60 210 40 Q246 60 244 96 Z", p.shaded(c), 6);
    p.path("M256 96 Q272 64 266 46 Q286 70 272 100 Z", p.shaded(c), 6);
    lit_eye(p, 262, 116, 6, glow);
    for (Pt q : {Pt{60, 236}, Pt{108, 226}, Pt{156, 238}, Pt{204, 210}}) p.circle(q.x, q.y, 4, glow, 0);
}

void dragon(SvgPen& p, double t) {
    const std::string c = "#f0c783", scale = "#6a4a2a", wing = "#a0603a";
    const double s = std::sin(TAU * t);
    const double flap = 10.0 * s;
    p.shadow(150, GROUND, 120, 14);
    // The hips are at fixed heights because this body does not bob; the near pair at the end sits
    // 12 to the right and 2 lower.
    four_legs(p, t, 100, 188, 214, 62, 18, scale, false);
    // A great wing over the back.
    p.begin(rotate(-flap, 140, 160));
    p.path("M140 160 L84 30 L120 70 L150 40 L164 90 L196 76 L180 160 Z", p.shaded(wing), 7);
    p.stroke("M140 160 L84 30 M150 150 L150 40 M164 150 L196 76", tone(wing, -0.3), 4);
    p.end();
    p.path("M20 200 Q50 196 74 206", "none", 18);
    p.limb({20, 214}, {80, 206}, 16, scale);
    p.path("M70 210 Q74 150 150 148 Q210 146 226 180 Q224 226 180 230 Q120 240 82 228 Z", p.shaded(scale));
    p.path("M100 222 Q150 236 200 222 Q180 210 150 212 Z", p.shaded(c), 0);
    p.path("M206 176 Q220 124 246 112 L260 126 Q240 150 232 190 Z", p.shaded(scale));
    p.path("M240 100 Q272 96 292 116 Q280 132 246 134 Z", p.shaded(scale));
    p.polygon({{244, 104}, {236, 74}, {256, 100}}, p.shaded(c), 5);
    lit_eye(p, 256, 110, 5, c);
    p.circle(268, 118, 16, p.glow("#fff2b0"), 0);
    four_legs(p, t, 112, 200, 216, 62, 18, scale, true);
}

}  // namespace

const std::vector<Boss>& bosses() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each id is tied to its drawing here and nowhere else by name: "ironspine_titan" is
    // drawn by glacier_warden. Every drawing uses t only in sines and cosines of whole turns, so t
    // = 0 and t = 1 give the same pose and the cycle loops; a new one should keep to that.
    static const std::vector<Boss> list{
        {"grimwood_hart", hart},       {"blackfen_bellkeeper", bellkeeper},    {"ironspine_titan", glacier_warden},
        {"ashen_marshal", marshal},    {"blightlands_queen", spore_matriarch}, {"dead_king", hollow_king},
        {"blood_coast_crab", crab},    {"hellscar_demon", furnace_tyrant},     {"abyss_leviathan", leviathan},
        {"worldender_dragon", dragon},
    };
    return list;
}

}  // namespace boss_art
