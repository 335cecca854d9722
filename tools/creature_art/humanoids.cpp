// The walkers on two legs: goblin, orc, skeleton, zombie, kobold, bandit and cultist.
#include "creatures.h"

namespace creature_art {

namespace {

// Each number gets a trailing space, so the result can be joined straight to the next command
// letter. A Q command takes its control point and end point from one list of four numbers.
std::string P(std::initializer_list<double> v) {
    // "x y x y ..." for path data built from numbers.
    std::string s;
    for (double d : v) s += num(d) + " ";
    return s;
}

}  // namespace

// Shapes are painted in call order, so the far limbs go first, then the body, the near leg, the
// head and the near arm. Inside a begin(translate(0, down)) group the coordinates are those of the
// standing pose. Outside it, a y that should follow the body adds down itself; doing both would
// move the shape twice.
void draw_goblin_scout(SvgPen& p, double t) {
    // s swings between -1 and 1 once per cycle and has the same value at t = 0 and t = 1, so the
    // loop closes. With eight frames it is 0 at frame 0, 1 at frame 2 and -1 at frame 6.
    const double s = std::sin(TAU * t);
    const double stride = 26.0;
    // The length and stride must match those of the leg calls, because the hips drop by just the
    // height the swung legs lose. At t = 0.25 the drop is 36 * (1 - cos 26°) = 3.6 and the leg
    // reaches 32.4 below the hip, so its end is at 246 + 3.6 + 32.4 = 282, as when standing.
    const double down = sink(36.0, stride, t);
    const std::string skin = "#7cb83a", leather = "#6e4527", cloth = "#a0522d";
    p.shadow(150, GROUND, 52, 12);
    // Back leg and arm, then the body over them.
    leg(p, {142, 246 + down}, 36, 13, -stride * s, tone(leather, -0.25), "#3a2414", 24);
    // The hand moves against the leg on its own side: at s = 1 it is 10 further back while the far
    // leg is forward.
    p.limb({140, 206 + down}, {124 - 10 * s, 232 + down}, 11, tone(skin, -0.2));
    p.begin(translate(0, down));
    // Ragged cape.
    p.path("M128 196 L104 254 L118 246 L122 262 L136 248 L150 258 L150 200 Z", p.shaded(tone(cloth, -0.2)));
    p.ellipse(150, 222, 28, 32, p.shaded(leather));
    p.path("M124 228 Q150 240 176 228 L176 236 Q150 248 124 236 Z", "#3a2414", 4);
    p.circle(152, 236, 4, "#e0b84a", 2);
    p.end();
    // A positive angle moves the foot left, behind a walker that faces right. At s = 1 this foot
    // is 15.8 behind its hip and the far one 15.8 ahead. The angles differ only in sign, so the
    // same drop levels both feet.
    leg(p, {158, 246 + down}, 36, 13, stride * s, leather, "#3a2414", 24);
    // The head drops up to 2 more than the body. std::abs makes that happen twice per cycle, once
    // at each end of the leg swing.
    p.begin(translate(0, down + 2 * std::abs(s)));
    // Head: big, with long swept ears.
    p.polygon({{150, 170}, {96, 146}, {106, 158}, {148, 184}}, p.shaded(tone(skin, -0.12)));
    p.circle(162, 172, 30, p.shaded(skin));
    p.polygon({{176, 160}, {234, 132}, {222, 148}, {184, 180}}, p.shaded(skin));
    p.stroke("M190 166 L218 146", tone(skin, -0.35), 4);
    // Spiky hood of hair.
    p.path("M134 160 L130 136 L146 150 L152 126 L162 148 L176 130 L176 154 Z", p.shaded("#3b2a1e"), 6);
    eye(p, 176, 170, 8, "#ffcc22");
    p.path("M186 176 L204 186 L186 188 Z", p.shaded(skin), 5);
    // With a fill of "none" only the outline is left, so path draws a plain line in the outline
    // colour.
    p.path("M168 190 Q180 198 192 190", "none", 4);
    p.polygon({{172, 191}, {175, 198}, {178, 192}}, "#fff6dc", 2);
    p.polygon({{183, 191}, {186, 197}, {188, 190}}, "#fff6dc", 2);
    p.end();
    // Front arm with a notched dagger.
    const Pt hand{188 + 8 * s, 226 + down};
    // The blade is built from the hand position, so it travels with the arm. The arm and fist are
    // painted after it and cover the hilt end.
    p.polygon({{hand.x, hand.y - 4}, {hand.x + 34, hand.y - 26}, {hand.x + 8, hand.y + 4}}, p.shaded("#c9ccd2"), 5);
    p.limb({164, 208 + down}, hand, 11, skin);
    p.circle(hand.x, hand.y, 7, p.shaded(skin), 5);
}

void draw_orc_brute(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 20.0;
    // A leg of 56 under a hip at 226 also stands at 282. With a swing of 20 degrees the drop is at
    // most 3.4.
    const double down = sink(56.0, stride, t);
    const std::string skin = "#6e9a34", pants = "#5a4630", iron = "#8d939c";
    p.shadow(150, GROUND, 84, 16);
    leg(p, {128, 226 + down}, 56, 26, -stride * s, tone(pants, -0.25), "#2e2218", 36);
    // Back arm.
    p.limb({110, 136 + down}, {92 - 8 * s, 214 + down}, 24, tone(skin, -0.22));
    p.circle(92 - 8 * s, 218 + down, 15, p.shaded(tone(skin, -0.22)), 7);
    p.begin(translate(0, down));
    // Broad torso with a leather harness.
    p.path("M96 126 Q150 96 210 128 L200 214 Q150 236 110 214 Z", p.shaded(skin));
    p.path("M104 210 L196 210 L202 238 L100 238 Z", p.shaded(pants));
    // The same line is drawn twice, 12 wide in dark and then 7 wide in light. That leaves a dark
    // edge of 2.5 on each side, which stroke does not add by itself.
    p.stroke("M112 130 L190 206", "#4a2e1a", 12);
    p.stroke("M112 130 L190 206", "#7a4a2a", 7);
    p.path("M142 150 Q160 158 178 150", "none", 4);
    // Head low between the shoulders, jutting jaw and tusks.
    p.circle(184, 104, 28, p.shaded(skin));
    p.path("M162 110 Q186 134 212 112 L210 124 Q186 146 164 122 Z", p.shaded(tone(skin, -0.1)), 6);
    p.polygon({{190, 118}, {196, 100}, {200, 120}}, "#f3ead2", 3);
    p.polygon({{206, 114}, {212, 98}, {214, 116}}, "#f3ead2", 3);
    p.path("M170 92 L206 88", "none", 7);
    eye(p, 196, 98, 6, "#ff5a1f");
    p.path("M174 78 Q182 58 196 76 Z", p.shaded("#231a14"), 5);
    // Spiked iron pauldron on the front shoulder.
    p.path("M168 126 Q196 104 222 132 Q200 148 170 140 Z", p.shaded(iron));
    p.polygon({{184, 116}, {188, 98}, {196, 114}}, p.shaded(iron), 5);
    p.polygon({{204, 118}, {214, 104}, {214, 124}}, p.shaded(iron), 5);
    p.end();
    leg(p, {172, 226 + down}, 56, 26, stride * s, pants, "#2e2218", 36);
    // Front arm shoulders a spiked club.
    const Pt hand{214 + 4 * s, 182 + down};
    // The club turns about the hand, between -12 and -4 degrees, so its grip stays in the fist.
    // hand.y already includes down, so this group needs no translate.
    p.begin(rotate(-8 + 4 * s, hand.x, hand.y));
    p.path("M" + P({hand.x - 6, hand.y + 16}) + "L" + P({hand.x + 6, hand.y - 100}) + "Q" +
               P({hand.x + 26, hand.y - 126, hand.x + 40, hand.y - 98}) + "L" + P({hand.x + 12, hand.y + 18}) + "Z",
           p.shaded("#8a5a30"));
    // The spikes are 22 apart along the club, their first corners 104, 82 and 60 above the hand.
    for (int i = 0; i < 3; ++i)
        p.polygon({{hand.x + 26, hand.y - 104 + 22.0 * i},
                   {hand.x + 42, hand.y - 108 + 22.0 * i},
                   {hand.x + 24, hand.y - 94 + 22.0 * i}},
                  "#c9ccd2", 4);
    p.end();
    // The arm and fist come after the group is closed, so they are not turned with the club and
    // they cover its grip.
    p.limb({196, 134 + down}, hand, 24, skin);
    p.circle(hand.x, hand.y, 15, p.shaded(skin), 7);
}

void draw_skeleton_soldier(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 24.0;
    const double down = sink(50.0, stride, t);
    const std::string bone = "#e9dcbc", rust = "#9c5a2e";
    p.shadow(150, GROUND, 54, 12);
    leg(p, {142, 232 + down}, 50, 9, -stride * s, tone(bone, -0.2), tone(bone, -0.25), 20);
    // Back arm raises a notched sword.
    const Pt sword_hand{116 - 8 * s, 186 + down};
    p.limb({140, 150 + down}, sword_hand, 8, tone(bone, -0.2));
    // The sword tilts between -34 and -22 degrees about the point where the arm ends, so the swing
    // cannot part it from the hand.
    p.begin(rotate(-28 + 6 * s, sword_hand.x, sword_hand.y));
    p.path("M" + P({sword_hand.x - 5, sword_hand.y}) + "L" + P({sword_hand.x - 3, sword_hand.y - 86}) + "L" +
               P({sword_hand.x + 4, sword_hand.y - 96}) + "L" + P({sword_hand.x + 7, sword_hand.y}) + "Z",
           p.shaded("#b7bcc4"), 6);
    p.limb({sword_hand.x - 14, sword_hand.y}, {sword_hand.x + 14, sword_hand.y}, 5, "#6a4a2a", 5);
    p.end();
    p.begin(translate(0, down));
    // Spine, ribs and pelvis.
    p.limb({148, 150}, {150, 226}, 7, bone);
    // Each rib is 3 shorter at both ends than the one above: the first spans 128 to 174, the last
    // 137 to 165. A quadratic curve gets half way to its control point, so the upper edge rises 5
    // and the lower one falls 2. The rib is 7 thick in the middle and pointed at the ends.
    for (int i = 0; i < 4; ++i) {
        const double y = 160 + 13.0 * i;
        p.path("M" + P({128 + 3.0 * i, y}) + "Q" + P({150, y - 10, 174 - 3.0 * i, y}) + "Q" +
                   P({150, y + 4, 128 + 3.0 * i, y}) + "Z",
               bone, 5);
    }
    p.path("M130 222 Q150 210 170 222 L164 240 Q150 232 136 240 Z", p.shaded(bone), 6);
    // Rusted helm over the skull.
    p.circle(160, 118, 26, p.shaded(bone));
    p.path("M136 116 Q138 84 164 86 Q190 88 188 114 L176 110 Q160 100 146 112 Z", p.shaded(rust), 6);
    p.polygon({{160, 86}, {154, 64}, {168, 84}}, p.shaded(rust), 5);
    p.ellipse(170, 122, 8, 9, "#201410", 0);
    p.ellipse(152, 122, 6, 8, "#201410", 0);
    glowing_eye(p, 171, 122, 3.5, "#ff7b2e");
    p.path("M156 138 L182 138 L180 148 L158 148 Z", p.shaded(bone), 5);
    for (int i = 0; i < 3; ++i) p.stroke("M" + P({162 + 6.0 * i, 138}) + "L" + P({162 + 6.0 * i, 148}), "#5a4632", 2);
    p.end();
    leg(p, {158, 232 + down}, 50, 9, stride * s, bone, tone(bone, -0.1), 20);
    // Round shield on the front arm.
    const Pt shield{192 + 3 * s, 186 + down};
    // The arm ends at the shield's centre and is painted first, so the shield hides the hand. Both
    // use the same point and swing together.
    p.limb({160, 152 + down}, shield, 8, bone);
    p.circle(shield.x, shield.y, 30, p.shaded(rust));
    p.circle(shield.x, shield.y, 21, "none", 5);
    p.circle(shield.x, shield.y, 8, p.shaded("#b7bcc4"), 5);
    p.stroke("M" + P({shield.x - 14, shield.y - 18}) + "L" + P({shield.x - 4, shield.y - 6}), "#f2d4a8", 3, 0.7);
}

void draw_grave_zombie(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    // A shamble: the front leg drags, the back one steps.
    const double back = -30.0 * std::max(0.0, s) + 8.0;
    // The max above flattens half of the sine: the back leg rests at 8 degrees while s is negative
    // and swings to -22 at t = 0.25. The 0.6 radians here put the front leg about a tenth of a
    // cycle ahead, so the legs are out of step instead of mirrored.
    const double front = 14.0 * std::sin(TAU * t + 0.6);
    // The two legs have unequal angles, so no single drop could keep both feet level as sink does
    // for an even stride. The body just bobs by 0 to 6.
    const double down = 6.0 * std::abs(s);
    const std::string skin = "#93ad6c", rags = "#6c5a86";
    p.shadow(150, GROUND, 58, 12);
    leg(p, {136, 232 + down}, 50, 16, back, tone("#4c4036", -0.2), "#2a2018", 24);
    // Reaching back arm.
    p.limb({160, 150 + down}, {226, 160 + down + 6 * s}, 13, tone(skin, -0.25));
    // SVG applies the right-hand transform first: the body leans 12 degrees about (150, 230), then
    // the whole moves down, so the pivot needs no down of its own. The lean carries the head
    // centre from (170, 118) to about (193, 125), which matters when placing the arms, as they are
    // drawn outside this group.
    p.begin(translate(0, down) + " " + rotate(12, 150, 230));
    p.path("M118 146 Q150 128 182 148 L176 232 L160 222 L150 238 L140 224 L124 234 Z", p.shaded(rags));
    p.path("M126 170 L150 176 M136 200 L162 196", "none", 4);
    p.stroke("M160 150 Q166 176 158 200", skin, 8);
    // Lolling head with a sewn mouth and one big eye.
    p.circle(170, 118, 25, p.shaded(skin));
    p.path("M150 102 Q156 84 176 92 Q168 96 166 104 Z", p.shaded("#4a4a3a"), 5);
    eye(p, 180, 114, 8, "#c8e84a");
    p.circle(164, 112, 4, "#2a2418", 0);
    p.path("M164 132 Q176 128 190 134", "none", 4);
    for (int i = 0; i < 3; ++i) p.stroke("M" + P({168 + 7.0 * i, 127}) + "L" + P({168 + 7.0 * i, 137}), OUTLINE, 2.5);
    p.end();
    leg(p, {160, 232 + down}, 50, 16, front, "#4c4036", "#2a2018", 24);
    // Front arm stretched out, fingers hanging.
    const Pt hand{236, 170 + down - 4 * s};
    // The hands bob against each other: this one moves by -4 * s, the far one by 6 * s.
    p.limb({176, 156 + down}, hand, 14, skin);
    for (int i = 0; i < 3; ++i) p.limb({hand.x, hand.y}, {hand.x + 12, hand.y + 8 + 5.0 * i}, 4, skin, 4);
    p.stroke("M190 154 L200 150 M206 162 L214 156", "#5a3a3a", 3);
}

void draw_kobold_spearman(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 28.0;
    const double down = sink(40.0, stride, t);
    const std::string scale = "#d0683a", belly = "#f0b36a", hide = "#6a4a2e";
    p.shadow(150, GROUND, 56, 12);
    // Long tail behind.
    p.path("M130 224 Q88 236 64 " + num(262 + 6 * s) + " Q96 " + num(248 + 3 * s) + " 136 240 Z", p.shaded(scale));
    leg(p, {140, 244 + down}, 40, 13, -stride * s, tone(scale, -0.25), tone(scale, -0.35), 22);
    p.begin(translate(0, down));
    // This ellipse covers the tail's root. The tail is drawn without down, so its root stays put
    // while the body dips by up to 4.7.
    p.ellipse(148, 212, 26, 36, p.shaded(scale));
    p.path("M134 196 Q150 188 166 196 L164 236 Q150 244 136 236 Z", p.shaded(hide), 6);
    p.stroke("M140 206 L162 206 M140 220 L162 220", tone(hide, 0.3), 3);
    // Snouted head with two small horns.
    p.polygon({{150, 150}, {140, 124}, {158, 146}}, p.shaded("#efe2c4"), 5);
    p.ellipse(160, 160, 22, 20, p.shaded(scale));
    p.path("M166 150 Q204 150 206 166 Q200 178 166 176 Z", p.shaded(scale));
    p.path("M172 172 Q190 174 204 168", "none", 4);
    p.polygon({{166, 142}, {172, 118}, {178, 144}}, p.shaded("#efe2c4"), 5);
    eye(p, 170, 156, 6, "#ffd23a");
    p.circle(200, 158, 2.5, OUTLINE, 0);
    p.end();
    leg(p, {156, 244 + down}, 40, 13, stride * s, scale, tone(scale, -0.15), 22);
    // The spear, held low and pointing ahead.
    const double lift = 4 * s;
    // The tilt runs from -26 to -18 degrees about a point close to the fist, which is drawn at
    // (176, 212). At the middle tilt of -22 the shaft passes x = 176 at 214 - 6 * tan 22° = 211.6,
    // so the fist sits on it through the whole swing.
    p.begin(rotate(-22 + lift, 170, 214 + down));
    p.limb({70, 214 + down}, {258, 214 + down}, 7, "#8a5a30", 5);
    p.polygon({{256, 204 + down}, {290, 214 + down}, {256, 224 + down}}, p.shaded("#c9ccd2"), 5);
    p.path("M250 206 L256 214 L250 222", "none", 4);
    p.stroke("M246 208 Q240 226 250 236", "#d84a3a", 4);
    p.end();
    p.limb({152, 194 + down}, {176, 212 + down}, 10, scale);
    p.circle(176, 212 + down, 7, p.shaded(scale), 5);
}

void draw_bandit_raider(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    const double stride = 24.0;
    const double down = sink(54.0, stride, t);
    const std::string cloak = "#3f6f3c", vest = "#7a4e2e", pants = "#4a4038", skin = "#d7a37a";
    p.shadow(150, GROUND, 56, 13);
    leg(p, {140, 228 + down}, 54, 15, -stride * s, tone(pants, -0.25), "#2a1d14", 26);
    // Cloak swirling behind.
    p.path("M134 122 Q96 170 " + num(92 - 8 * s) + " 244 L118 236 L126 250 L150 232 L156 126 Z",
           p.shaded(tone(cloak, -0.15)));
    p.limb({142, 140 + down}, {126 - 10 * s, 196 + down}, 12, tone(vest, -0.2));
    p.begin(translate(0, down));
    p.path("M128 130 Q152 118 176 132 L172 226 L130 226 Z", p.shaded(vest));
    p.stroke("M134 204 L172 204", "#2a1d14", 8);
    p.circle(156, 204, 5, "#e0b84a", 2.5);
    p.stroke("M138 134 L168 200", "#2a1d14", 5);
    // Hood, dark face scarf and glinting eyes.
    p.path("M132 96 Q140 66 166 68 Q192 74 190 104 L184 132 Q158 140 134 130 Z", p.shaded(cloak));
    p.path("M146 96 Q166 86 184 96 L184 118 L146 118 Z", skin, 5);
    // The scarf starts near y = 107 and lies over a face that reaches down to 118, so only a strip
    // of skin around the eyes stays visible.
    p.path("M144 108 L188 106 L182 130 Q160 136 146 128 Z", p.shaded("#5a2a2a"), 5);
    eye(p, 174, 100, 5, "#5a3a1a");
    p.stroke("M164 94 L182 92", OUTLINE, 4);
    p.end();
    leg(p, {160, 228 + down}, 54, 15, stride * s, pants, "#2a1d14", 26);
    // Curved sabre held forward.
    const Pt hand{194 + 6 * s, 176 + down};
    // Two curves meet at the sabre's point, 56 ahead of the hand and 58 above it. The second
    // returns to 8 above the start, which sets the blade's width at the grip.
    p.path("M" + P({hand.x, hand.y}) + "Q" + P({hand.x + 40, hand.y - 12, hand.x + 56, hand.y - 58}) + "Q" +
               P({hand.x + 30, hand.y - 26, hand.x - 2, hand.y - 8}) + "Z",
           p.shaded("#d5d8de"), 5);
    p.limb({hand.x - 6, hand.y + 8}, {hand.x + 6, hand.y - 10}, 5, "#c8a040", 4);
    p.limb({166, 140 + down}, hand, 12, vest);
    p.circle(hand.x, hand.y, 7, p.shaded(skin), 5);
}

void draw_cultist_acolyte(SvgPen& p, double t) {
    const double s = std::sin(TAU * t);
    // There are no legs and no sink here, as the robe reaches the ground. The walk shows in the
    // hem, which shifts by up to 7 each way while the shoulders stay at 126 and 174.
    const double sway = 7.0 * s;
    const std::string robe = "#8c2c5e", trim = "#e0b84a", glow = "#c06bff";
    p.shadow(150, GROUND, 56, 12);
    // Staff behind, its crystal glowing.
    const Pt top{204 + 2 * s, 76 + 2 * std::abs(s)};
    // The staff's foot is tied to top.x too, so the staff slides by up to 2 each way and keeps its
    // lean.
    p.limb({top.x - 6, 270}, top, 7, "#5a3a22", 5);
    // The outline must be 0, or a dark ring would show where the glow fades out.
    p.circle(top.x, top.y - 8, 30, p.glow(glow), 0);
    p.polygon({{top.x, top.y - 30}, {top.x + 10, top.y - 8}, {top.x, top.y + 6}, {top.x - 10, top.y - 8}},
              p.shaded("#e6b8ff"), 5);
    // Long robe to the ground, its hem swinging.
    p.path("M126 104 Q112 180 " + num(96 + sway) + " " + num(GROUND - 4) + " Q150 " + num(GROUND + 6) + " " +
               num(204 + sway) + " " + num(GROUND - 4) + " Q186 180 174 104 Z",
           p.shaded(robe));
    // The trim moves with the same sway as the hem, 4 in from each corner and 6 higher, so it
    // stays parallel to the edge.
    p.stroke("M" + num(100 + sway) + " " + num(GROUND - 10) + " Q150 " + num(GROUND) + " " + num(200 + sway) + " " +
                 num(GROUND - 10),
             trim, 6);
    // The fold takes 0.6 of the sway, 4.2 when the hem moves 7, and its upper end stays fixed.
    p.stroke("M150 130 L" + num(150 + sway * 0.6) + " " + num(GROUND - 8), tone(robe, -0.35), 5);
    p.polygon({{140, 150}, {150, 166}, {160, 150}, {150, 140}}, trim, 4);
    // Tall pointed hood with a face of shadow.
    p.path("M120 112 Q124 70 150 34 Q170 62 182 112 Q150 126 120 112 Z", p.shaded(robe));
    p.ellipse(158, 98, 18, 20, "#160a14", 4);
    glowing_eye(p, 152, 96, 3.5, "#ff6ad5");
    glowing_eye(p, 166, 96, 3.5, "#ff6ad5");
    // Sleeve reaching for the staff.
    p.path("M150 132 Q178 140 " + num(top.x - 2) + " 160 L" + num(top.x - 6) + " 176 Q172 164 146 158 Z",
           p.shaded(tone(robe, -0.1)));
    // The fist sits between the cuff's two corners at top.x - 2 and top.x - 6, so hand, sleeve and
    // staff move as one.
    p.circle(top.x - 4, 168, 7, p.shaded("#e2c2a8"), 4);
}

}  // namespace creature_art
