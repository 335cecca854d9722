/*
 * Holds the body parts that the creature drawings share, and the table that ties each kind's id to
 * its drawing function. leg and sink work as a pair: a drawing lowers its hips by sink and then
 * swings its legs from them. The parts keep no state and write straight to the given pen, so the
 * caller's order of calls decides what lies on top.
 */
#include <algorithm>

#include "creatures.h"

namespace creature_art {

namespace {

constexpr double DEG = std::numbers::pi / 180.0;

}  // namespace

void leg(SvgPen& p, Pt hip, double length, double width, double deg, const std::string& color, const std::string& foot,
         double foot_len) {
    // Zero degrees hangs straight down. From hip (158, 246), a length of 36 at 26 degrees ends at
    // about (142.2, 278.4).
    const double a = deg * DEG;
    const Pt end{hip.x - std::sin(a) * length, hip.y + std::cos(a) * length};
    p.limb(hip, end, width, color);
    p.ellipse(end.x + foot_len * 0.35, end.y + width * 0.15, foot_len * 0.6, width * 0.5, p.shaded(foot));
}

void jointed(SvgPen& p, Pt a, Pt knee, Pt b, double width, const std::string& color) {
    // The whole bend is outlined before it is coloured, so no dark edge crosses the knee.
    p.stroke(
        "M" + num(a.x) + " " + num(a.y) + " L" + num(knee.x) + " " + num(knee.y) + " L" + num(b.x) + " " + num(b.y),
        OUTLINE, width + 2 * OUTLINE_W);
    p.stroke(
        "M" + num(a.x) + " " + num(a.y) + " L" + num(knee.x) + " " + num(knee.y) + " L" + num(b.x) + " " + num(b.y),
        color, width);
}

// The result is 0 for straight legs and the same for either sign of the angle, so it peaks twice
// per cycle.
double sink(double length, double stride_deg, double t) {
    const double a = stride_deg * DEG * std::sin(TAU * t);
    return length * (1.0 - std::cos(a));
}

void eye(SvgPen& p, double x, double y, double r, const std::string& iris) {
    p.circle(x, y, r, "#fff6dc", 4.0);
    // Iris and pupil sit right of centre, so the eye looks the way the walkers face.
    p.circle(x + r * 0.25, y, r * 0.55, iris, 0);
    p.circle(x + r * 0.3, y, r * 0.28, "#140a04", 0);
    p.circle(x + r * 0.05, y - r * 0.3, r * 0.2, "#ffffff", 0);
}

void glowing_eye(SvgPen& p, double x, double y, double r, const std::string& color) {
    p.circle(x, y, r * 2.6, p.glow(color), 0);
    p.circle(x, y, r, color, 3.0);
    p.circle(x - r * 0.25, y - r * 0.25, r * 0.4, "#ffffff", 0);
}

const std::vector<Kind>& kinds() {
    // Built on the first call and kept, so references and pointers into it stay valid.
    static const std::vector<Kind> list{
        {"goblin_scout", draw_goblin_scout},
        {"orc_brute", draw_orc_brute},
        {"skeleton_soldier", draw_skeleton_soldier},
        {"grave_zombie", draw_grave_zombie},
        {"dire_wolf", draw_dire_wolf},
        {"cave_spider", draw_cave_spider},
        {"swamp_slime", draw_swamp_slime},
        {"bat_fiend", draw_bat_fiend},
        {"mushroom_creep", draw_mushroom_creep},
        {"kobold_spearman", draw_kobold_spearman},
        {"bandit_raider", draw_bandit_raider},
        {"cultist_acolyte", draw_cultist_acolyte},
        {"stone_golem", draw_stone_golem},
        {"ice_imp", draw_ice_imp},
        {"ember_imp", draw_ember_imp},
        {"bog_troll", draw_bog_troll},
        {"scarab_guard", draw_scarab_guard},
        {"wraith", draw_wraith},
    };
    return list;
}

}  // namespace creature_art
