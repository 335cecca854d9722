// The 18 creature kinds of the battle, each drawn as parts in SVG and posed for one
// moment of its walk cycle. A frame is 300 x 300 px (five times its size on screen),
// the creature facing right with its feet on the ground line.
#pragma once

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "svg_pen.h"

namespace creature_art {

inline constexpr int FRAME = 300;
inline constexpr double GROUND = 286.0;
inline constexpr double TAU = 2.0 * std::numbers::pi;

struct Kind {
    const char* id;
    // Draws the creature at walk phase t in [0, 1).
    void (*draw)(SvgPen& pen, double t);
};

const std::vector<Kind>& kinds();

// Parts shared by several kinds.
// One leg from the hip, swung by deg, ending in a foot that points forward.
void leg(SvgPen& p, Pt hip, double length, double width, double deg, const std::string& color, const std::string& foot,
         double foot_len);
// A jointed limb through a bend point: thigh/upper arm then shin/forearm.
void jointed(SvgPen& p, Pt a, Pt knee, Pt b, double width, const std::string& color);
// How far a walker's body sinks when its legs spread, so the feet stay on the ground.
double sink(double length, double stride_deg, double t);
// An eye: white, iris and a glint.
void eye(SvgPen& p, double x, double y, double r, const std::string& iris);
// A glowing eye: a halo and a bright core.
void glowing_eye(SvgPen& p, double x, double y, double r, const std::string& color);

void draw_goblin_scout(SvgPen& p, double t);
void draw_orc_brute(SvgPen& p, double t);
void draw_skeleton_soldier(SvgPen& p, double t);
void draw_grave_zombie(SvgPen& p, double t);
void draw_kobold_spearman(SvgPen& p, double t);
void draw_bandit_raider(SvgPen& p, double t);
void draw_cultist_acolyte(SvgPen& p, double t);
void draw_dire_wolf(SvgPen& p, double t);
void draw_cave_spider(SvgPen& p, double t);
void draw_swamp_slime(SvgPen& p, double t);
void draw_bat_fiend(SvgPen& p, double t);
void draw_mushroom_creep(SvgPen& p, double t);
void draw_scarab_guard(SvgPen& p, double t);
void draw_stone_golem(SvgPen& p, double t);
void draw_ice_imp(SvgPen& p, double t);
void draw_ember_imp(SvgPen& p, double t);
void draw_bog_troll(SvgPen& p, double t);
void draw_wraith(SvgPen& p, double t);

}  // namespace creature_art
