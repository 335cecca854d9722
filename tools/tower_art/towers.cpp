/*
 * Draws the towers, the cannon, the build plot and the shots as stacked SVG shapes, where a later
 * shape covers an earlier one, so the order of calls is the depth order. draw_tower moves the
 * origin to the bottom middle of the cell; the three tower routines and draw_archer work in that
 * space, with x around 0 and negative y going up. The turret, base, plot and shots use the
 * picture's own coordinates instead. Rank picks colours and adds parts, while t drives the motion.
 * No state is carried from one call to the next apart from constant tables.
 */
#include "towers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tower_art {

namespace {

constexpr double PI = 3.14159265358979323846;

// Plain hex colours, not fills: lit(), glow() and tone() derive their shades from them, so a
// gradient reference must not be stored here.
struct Palette {
    std::string stone, trim, wood, banner, accent;
};

// A kind other than frost or sniper gets the basic colours, matching the fallback in draw_tower.
Palette palette_for(const std::string& kind, int rank) {
    static const std::array<std::string, 5> banners = {"#9c2f24", "#9c2f24", "#2d5a9c", "#2d5a9c", "#6a2f8c"};
    static const std::array<std::string, 5> trims = {"#6b4a2c", "#7a7f87", "#b08a3e", "#c49a3e", "#e0b64a"};
    // The clamp covers the colour lookups alone. Rank 7 gets the colours of rank 5, yet rank_studs
    // would still draw seven studs.
    const auto r = static_cast<std::size_t>(std::clamp(rank, 1, 5) - 1);
    Palette p;
    p.banner = banners[r];
    p.trim = trims[r];
    p.wood = "#7a5230";
    if (kind == "frost") {
        static const std::array<std::string, 5> stones = {"#9fb2c4", "#a8bccd", "#b4c7d8", "#c0d2e2", "#d0e0ee"};
        p.stone = stones[r];
        p.accent = "#8fe3ff";
    } else if (kind == "sniper") {
        static const std::array<std::string, 5> stones = {"#8a8478", "#8f897c", "#96907f", "#9d9684", "#a89f8a"};
        p.stone = stones[r];
        p.accent = "#ffd36b";
    } else {
        static const std::array<std::string, 5> stones = {"#9a948a", "#a09a8e", "#a8a293", "#b1aa98", "#bcb49f"};
        p.stone = stones[r];
        p.accent = "#ffb347";
    }
    return p;
}

// A tapered stone body with courses of bricks, from y0 (bottom, half width w0) to y1 (top, w1).
void stone_body(Svg& s, double y0, double w0, double y1, double w1, const std::string& stone) {
    s.poly({{-w0, y0}, {w0, y0}, {w1, y1}, {-w1, y1}}, s.lit(stone), 7);
    // Courses are at least 38 high, and the rest is shared out: the basic tower's 366 gives 9 rows
    // of about 40.7. With fewer than two rows the loop is skipped, so a very low body never
    // divides by zero.
    const int rows = static_cast<int>((y0 - y1) / 38);
    for (int i = 1; i < rows; ++i) {
        const double y = y0 - i * (y0 - y1) / rows;
        // k is 1 at the bottom and 0 at the top, which makes w the half width of the tapered wall
        // at this height.
        const double k = (y - y1) / (y0 - y1);
        const double w = w1 + (w0 - w1) * k;
        s.line({-w + 6, y}, {w - 6, y}, tone(stone, -0.4), 3, 0.55);
        // Staggers the joints of neighbouring courses. Odd rows place them at -0.75, -0.25, 0.25
        // and 0.75 of the half width, even rows at -0.625, -0.125, 0.375 and 0.875.
        const double offset = (i % 2) ? 0.0 : 0.5;
        for (double f = -1.0 + 0.25 * (1 + offset); f < 0.99; f += 0.5) {
            const double x = f * w;
            s.line({x, y}, {x, y + (y0 - y1) / rows - 2}, tone(stone, -0.4), 3, 0.45);
        }
    }
}

void banner(Svg& s, double x, double top, double len, const std::string& color, const std::string& trim, double wave) {
    s.line({x, top - 30}, {x, top + len * 0.2}, "#4a3420", 7);
    s.line({x, top - 30}, {x, top + len * 0.2}, tone(trim, 0.2), 3);
    const double w = 44;
    // wave counts full turns, so phases 0 and 1 give the same cloth and the idle loop closes. At
    // 0, 0.25, 0.5 and 0.75 the sway is 0, 10, 0 and -10; the hem corners and the notch take
    // different shares of it, which bends the cloth instead of sliding it.
    const double sway = 10 * std::sin(wave * 2 * PI);
    s.path("M" + num(x) + " " + num(top) + " L" + num(x + w) + " " + num(top) + " Q" + num(x + w + sway) + " " +
               num(top + len * 0.5) + " " + num(x + w + sway * 0.6) + " " + num(top + len) + " L" +
               num(x + w / 2 + sway) + " " + num(top + len - 22) + " L" + num(x + sway * 0.4) + " " + num(top + len) +
               " Z",
           s.lit(color), 5);
    s.ellipse(x + w / 2 + sway * 0.3, top + len * 0.42, 9, 9, trim, 3);
}

void arrow_slit(Svg& s, double x, double y, const std::string& glow, bool lit) {
    // The halo goes down first so that the slit stays sharp on top of it.
    if (lit) s.ellipse(x, y, 18, 30, s.glow(glow), 0);
    s.rect(x - 5, y - 20, 10, 40, lit ? glow : "#2a1c12", 4, 4);
}

void rank_studs(Svg& s, int rank, double y, double half, const std::string& trim) {
    // Rank 1 has neither band nor studs; leaving here also keeps a rank of 0 out of the division
    // below.
    if (rank < 2) return;
    s.rect(-half, y - 6, 2 * half, 12, s.lit(trim, true), 4, 4);
    for (int i = 0; i < rank; ++i) {
        // Splits the band into equal shares and centres a stud in each: rank 3 with half 150 gives
        // -100, 0 and 100.
        const double x = -half + (i + 0.5) * (2 * half / rank);
        s.ellipse(x, y, 7, 7, tone(trim, 0.35), 3);
    }
}

void basic_tower(Svg& s, int rank, Moment m, double t) {
    const Palette p = palette_for("basic", rank);
    s.shadow(0, -10, 200, 42);
    // Footing.
    s.poly({{-190, -4}, {190, -4}, {172, -48}, {-172, -48}}, s.lit(tone(p.stone, -0.15)), 7);
    stone_body(s, -44, 160, -410, 130, p.stone);
    if (rank >= 3) s.rect(-150, -60, 300, 14, s.lit(p.trim, true), 5, 5);
    // Door and slits.
    s.path("M-34 -44 L-34 -120 Q0 -160 34 -120 L34 -44 Z", s.lit(p.wood), 6);
    s.line({0, -50}, {0, -136}, tone(p.wood, -0.4), 3);
    arrow_slit(s, -70, -250, p.accent, rank >= 4);
    arrow_slit(s, 70, -250, p.accent, rank >= 4);
    arrow_slit(s, 0, -330, p.accent, rank >= 4);
    // Corbels under the parapet.
    for (int i = -3; i <= 3; ++i)
        s.poly({{i * 40.0 - 14, -410}, {i * 40.0 + 14, -410}, {i * 40.0 + 6, -388}, {i * 40.0 - 6, -388}},
               s.lit(p.stone), 4);
    s.rect(-180, -440, 360, 34, s.lit(tone(p.stone, 0.05), true), 7, 4);
    rank_studs(s, rank, -423, 150, p.trim);
    // Attack starts the cloth at another phase than idle. The second banner runs half a turn
    // behind, so the two sway in opposite directions.
    const double wave = t + (m == Moment::Attack ? 0.3 : 0.0);
    banner(s, -176, -380, 120, p.banner, p.trim, wave);
    if (rank >= 2) banner(s, 132, -380, 110, p.banner, p.trim, wave + 0.5);
    // The archer stands behind the front of the parapet.
    double pull = 0.0;
    // The string is drawn back until t = 0.6 and let go by 0.75. The five attack frames, at t = 0,
    // 0.25, 0.5, 0.75 and 1, get a pull of about 0, 0.42, 0.83, 0 and 0.
    if (m == Moment::Attack) pull = t < 0.6 ? t / 0.6 : std::max(0.0, 1.0 - (t - 0.6) / 0.15);
    // Has to come after the tower body and before the front wall, which then hides the archer's
    // lower edge.
    draw_archer(s, pull);
    // Front crenels (the middle gap leaves room for the third archer).
    s.rect(-182, -470, 364, 32, s.lit(p.stone, true), 7, 3);
    // The rightmost block ends at x = 100, clear of the archer's body, which begins at 122.
    for (const double x : {-182.0, -96.0, 60.0}) s.rect(x, -500, 40, 34, s.lit(p.stone, true), 6, 2);
    if (rank >= 5) {
        for (const double x : {-182.0, -96.0, 60.0})
            s.poly({{x, -500}, {x + 20, -526}, {x + 40, -500}}, s.lit(p.trim), 5);
        s.ellipse(0, -454, 16, 12, p.accent, 4);
    }
    if (rank >= 4) s.rect(-182, -470, 364, 8, s.lit(p.trim, true), 4, 2);
}

void frost_tower(Svg& s, int rank, Moment m, double t) {
    const Palette p = palette_for("frost", rank);
    s.shadow(0, -10, 180, 38);
    s.poly({{-170, -4}, {170, -4}, {150, -46}, {-150, -46}}, s.lit(tone(p.stone, -0.2)), 7);
    stone_body(s, -42, 132, -380, 92, p.stone);
    // Runes that glow brighter with rank.
    for (int i = 0; i < 3; ++i) {
        const double y = -120 - i * 85;
        s.ellipse(0, y, 26, 26, s.glow(p.accent), 0);
        // The lowest rune takes the accent colour at rank 2, the middle one at 3 and the top one
        // at 4.
        s.path("M-10 " + num(y - 14) + " L10 " + num(y - 14) + " L0 " + num(y + 14) + " Z",
               rank >= 2 + i ? p.accent : tone(p.stone, -0.3), 3);
    }
    // The cradle that holds the crystal.
    s.path("M-130 -380 L130 -380 L100 -440 L-100 -440 Z", s.lit(tone(p.stone, 0.1)), 7);
    rank_studs(s, rank, -410, 100, p.trim);
    // side mirrors one arm of the cradle: the x values are multiplied by it and the heights are
    // shared.
    for (const double side : {-1.0, 1.0}) {
        s.path("M" + num(side * 100) + " -440 Q" + num(side * 120) + " -500 " + num(side * 58) + " -540 L" +
                   num(side * 48) + " -526 Q" + num(side * 92) + " -492 " + num(side * 80) + " -440 Z",
               s.lit(p.trim), 5);
    }
    // Counts the main crystal too: 1, 1, 3, 3 and 5 for ranks 1 to 5. The loop below starts at 1,
    // so it draws 0, 0, 2, 2 and 4 small shards, and the division by shards - 1 is not reached
    // when there are none.
    const int shards = 1 + (rank >= 3 ? 2 : 0) + (rank >= 5 ? 2 : 0);
    const double bob = 8 * std::sin(t * 2 * PI);
    // Rises and falls once within the first 0.625 of the attack, then stays at 0. At t = 0.25 it
    // is about 0.95 and at 0.5 about 0.59, both above the 0.3 that turns the crystal pale.
    const double flash = m == Moment::Attack ? std::sin(std::min(1.0, t * 1.6) * PI) : 0.0;
    s.ellipse(0, -550 + bob, 90 + 50 * flash, 110 + 50 * flash, s.glow(p.accent), 0);
    for (int i = 1; i < shards; ++i) {
        // Spaces the shards evenly and takes them round once as t goes from 0 to 1. The flat 92 by
        // 26 ellipse makes the ring look tilted; the main crystal is drawn afterwards, so shards
        // pass behind it.
        const double a = t * 2 * PI + i * 2 * PI / (shards - 1);
        const double x = 92 * std::cos(a), y = -545 + bob + 26 * std::sin(a);
        s.poly({{x, y - 26}, {x + 10, y}, {x, y + 20}, {x - 10, y}}, s.lit("#c8f2ff"), 4);
    }
    // Rank lengthens the tip alone, from 78 at rank 1 to 110 at rank 5; the lower corners stay
    // where they are.
    const double h = 70 + 8 * rank;
    s.poly({{0, -550 + bob - h},
            {34, -550 + bob - 12},
            {20, -550 + bob + 44},
            {-20, -550 + bob + 44},
            {-34, -550 + bob - 12}},
           s.lit(flash > 0.3 ? "#e8fbff" : "#a6ecff"), 6);
    s.line({-8, -550 + bob - h + 22}, {-18, -550 + bob + 20}, "#ffffff", 5, 0.75);
}

void sniper_tower(Svg& s, int rank, Moment m, double t) {
    const Palette p = palette_for("sniper", rank);
    s.shadow(0, -10, 190, 40);
    s.poly({{-170, -4}, {170, -4}, {150, -50}, {-150, -50}}, s.lit(tone(p.stone, -0.15)), 7);
    stone_body(s, -46, 140, -170, 122, p.stone);
    // Timber legs and braces.
    for (const double side : {-1.0, 1.0})
        s.poly({{side * 118, -170}, {side * 92, -170}, {side * 70, -470}, {side * 96, -470}}, s.lit(p.wood), 6);
    for (int i = 0; i < 3; ++i) {
        const double y0 = -190 - i * 95, y1 = y0 - 90;
        // Each crossing is 9 narrower than the one below, 104, 95, 86 and then 77, to follow the
        // legs as they lean inward.
        const double x0 = 104 - 9.0 * i, x1 = 104 - 9.0 * (i + 1);
        // A dark line of 14 under a lighter one of 8 leaves a border of 3 on both sides, since
        // line() has no outline of its own.
        s.line({-x0, y0}, {x1, y1}, tone(p.wood, -0.35), 14);
        s.line({-x0, y0}, {x1, y1}, p.wood, 8);
        s.line({x0, y0}, {-x1, y1}, tone(p.wood, -0.35), 14);
        s.line({x0, y0}, {-x1, y1}, p.wood, 8);
    }
    if (rank >= 3)
        for (const double y : {-260.0, -360.0}) s.rect(-100, y, 200, 12, s.lit(p.trim, true), 4, 3);
    // Platform.
    s.rect(-150, -498, 300, 34, s.lit(tone(p.wood, 0.1), true), 7, 3);
    rank_studs(s, rank, -481, 120, p.trim);
    if (rank >= 4) {
        // Iron-shod posts with pennants at the platform's corners.
        for (const double x : {-140.0, 140.0}) {
            s.rect(x - 6, -600, 12, 110, s.lit("#5a5d66", true), 4, 3);
            s.poly({{x, -600}, {x + (x < 0 ? -40 : 40), -588}, {x, -574}}, s.lit(p.banner), 4);
        }
    }
    if (rank >= 2) banner(s, -150, -600, 100, p.banner, p.trim, t);
    // The heavy crossbow, aimed up and to the right, muzzle at (160, -555).
    double recoil = 0.0;
    // The kick peaks at t = 0.2 and eases back to 0 at t = 1. The attack frames get 0, about 0.94,
    // 0.63, 0.31 and 0.
    if (m == Moment::Attack) recoil = t < 0.2 ? t / 0.2 : std::max(0.0, 1.0 - (t - 0.2) / 0.8);
    // SVG applies the rightmost transform first: the bow is tilted about (60, -530), then pushed
    // back along the tower's axes, not along the tilted stock.
    s.group(translate(-14 * recoil, 4 * recoil) + " " + rotate(-14, 60, -530));
    s.rect(-10, -542, 180, 24, s.lit(p.wood, true), 6, 6);
    s.stroke("M150 -530 Q118 -598 66 -606", "#3a2a1a", 16);
    s.stroke("M150 -530 Q118 -598 66 -606", p.trim, 9);
    s.stroke("M150 -530 Q118 -462 66 -454", "#3a2a1a", 16);
    s.stroke("M150 -530 Q118 -462 66 -454", p.trim, 9);
    // At rest the string is cocked at x = 26, and at full recoil it lies straight at 66, in line
    // with the bow's tips.
    const double sx = 66 - 40 * (1.0 - recoil);
    s.stroke("M66 -606 L" + num(sx) + " -530 L66 -454", "#efe6c8", 3);
    // The bolt disappears while the recoil is 0.5 or more, so it is gone at t = 0.25 and 0.5 and
    // back at 0.75.
    if (recoil < 0.5) s.line({sx, -530}, {176, -530}, "#5a4630", 6);
    // Closed before the marksman is drawn, so that he neither tilts nor kicks back with the
    // weapon.
    s.end();
    // The marksman behind it.
    s.ellipse(-40, -540, 26, 26, s.lit("#e0b48a"), 5);
    s.path("M-70 -548 Q-40 -596 -8 -548 Z", s.lit("#3f5a32"), 5);
    s.poly({{-78, -520}, {-4, -520}, {6, -498}, {-88, -498}}, s.lit("#3f5a32"), 5);
    s.rect(-160, -470, 320, 10, tone(p.wood, -0.3), 0);
}

}  // namespace

// Uses the tower's coordinates, so it must be called inside the group that draw_tower opens. pull
// runs from 0, string at rest, to 1, fully drawn.
void draw_archer(Svg& s, double pull) {
    // Quiver on the back (the left), then body, hooded head, and the drawing arm.
    s.group(rotate(-18, 120, -505));
    s.rect(106, -530, 18, 52, s.lit("#6b4226"), 5, 4);
    for (int i = 0; i < 3; ++i) s.line({110.0 + 5 * i, -532}, {108.0 + 5 * i, -546}, "#d8cfb0", 3);
    s.end();
    s.poly({{124, -500}, {164, -500}, {170, -452}, {122, -452}}, s.lit("#3e6b34"), 5);
    s.rect(122, -478, 48, 9, "#6b4226", 3, 2);
    s.ellipse(142, -524, 17, 18, s.lit("#e3b78f"), 5);
    s.path("M122 -522 Q140 -556 162 -524 Q150 -536 142 -532 Q132 -536 122 -522 Z", s.lit("#335a2c"), 5);
    s.ellipse(149, -522, 2.5, 3, "#1e1008", 0);
    // Bow on the right, string pulled toward the body.
    s.stroke("M186 -531 Q214 -494 186 -457", "#3a2612", 9);
    s.stroke("M186 -531 Q214 -494 186 -457", "#d6ac52", 5);
    // The nock moves from x = 186 to 168 at full pull. String, hand and arrow are all placed from
    // it, so they stay together.
    const double nock = 186 - 18 * pull;
    s.stroke("M186 -531 L" + num(nock) + " -494 L186 -457", "#dfd6b1", 2);
    s.line({160, -496}, {nock + 2, -494}, "#3e6b34", 10);
    s.line({160, -496}, {nock + 2, -494}, "#e3b78f", 5);
    // A relaxed string carries no arrow, so it vanishes in the frames after the release.
    if (pull > 0.05) s.line({nock, -494}, {nock + 40, -494}, "#6b4a2c", 4);
}

void draw_tower(Svg& s, const std::string& kind, int rank, Moment m, double t) {
    // In the 512 by 640 cell a tower point (0, -410) lands at (256, 230).
    s.group(translate(CELL_W / 2.0, CELL_H));
    if (kind == "frost")
        frost_tower(s, rank, m, t);
    else if (kind == "sniper")
        sniper_tower(s, rank, m, t);
    else
        basic_tower(s, rank, m, t);
    s.end();
}

// facing indexes the tables directly and must lie in 0 to 7; it is not checked.
void draw_turret(Svg& s, int facing, int rank) {
    static const double CENTERS[8] = {218, 210, 201, 218, 210, 201, 218, 210};
    // Muzzle positions in the turret cell, one per facing. Measured from the pivot they give the
    // barrel's length and direction, so moving an entry also changes how the barrel is drawn.
    static const double MUZZLES[8][2] = {{373, 98}, {317, 155}, {225, 179}, {123, 154},
                                         {77, 115}, {110, 60},  {218, 37},  {285, 58}};
    const double cx = CENTERS[facing];
    const double foot = 382, pivot_y = 172;
    const double mx = MUZZLES[facing][0], my = MUZZLES[facing][1];
    const std::string iron = rank >= 4 ? "#3d4048" : "#4a4d55";
    const std::string band = rank >= 3 ? "#c49a3e" : (rank >= 2 ? "#8a8f98" : "#6b4a2c");
    const std::string wood = "#6e4a2a";
    auto barrel = [&] {
        const double dx = mx - cx, dy = my - pivot_y;
        const double len = std::hypot(dx, dy);
        const double ang = std::atan2(dy, dx) * 180.0 / PI;
        // Among the eight facings just number 2 comes here: its muzzle is (24, 7) from the pivot,
        // a length of 25, while the next shortest is about 97.
        if (len < 40) {
            // Pointing at the viewer: the muzzle ring faces us.
            s.ellipse(mx, my, 46, 40, s.lit(iron), 7);
            s.ellipse(mx, my, 32, 27, "#15100c", 4);
            if (rank >= 2) s.ellipse(mx, my + 22, 30, 8, band, 3);
            return;
        }
        // The barrel is drawn lying along +x from the pivot, then turned and moved into place.
        // Facing 6 has an offset of (0, -135), which gives -90 degrees, straight up because y
        // grows downward.
        s.group(translate(cx, pivot_y) + " " + rotate(ang));
        s.path("M-10 -34 L" + num(len - 10) + " -26 L" + num(len - 10) + " 26 L-10 34 Z", s.lit(iron, true), 7);
        s.rect(len - 22, -32, 26, 64, s.lit(iron, true), 6, 6);
        s.rect(len * 0.35, -31, 14, 62, s.lit(band, true), 4, 3);
        if (rank >= 5) s.line({10, -6}, {len - 30, -6}, "#ffcf6a", 4, 0.8);
        s.end();
        s.ellipse(mx, my, 14, 20, "#15100c", 3);
    };
    // A muzzle higher than y = 132 points away from the viewer, so the barrel must go down before
    // the drum that covers its root. That holds for facings 0, 4, 5, 6 and 7; in 1, 2 and 3 the
    // barrel is drawn on top.
    const bool behind = my < pivot_y - 40;
    s.shadow(cx, foot - 4, 120, 30);
    if (behind) barrel();
    // The carriage drum with its iron bands.
    s.path("M" + num(cx - 104) + " " + num(pivot_y + 10) + " L" + num(cx - 104) + " " + num(foot - 28) + " Q" +
               num(cx) + " " + num(foot + 22) + " " + num(cx + 104) + " " + num(foot - 28) + " L" + num(cx + 104) +
               " " + num(pivot_y + 10) + " Z",
           s.lit(wood), 7);
    for (int i = 1; i <= 2; ++i) {
        // Puts the two hoops at thirds of the drum's straight side, which runs from 182 to 354: at
        // about 239 and 297.
        const double y = pivot_y + 10 + i * (foot - pivot_y - 38) / 3.0;
        s.stroke("M" + num(cx - 104) + " " + num(y) + " Q" + num(cx) + " " + num(y + 48) + " " + num(cx + 104) + " " +
                     num(y),
                 band, 10);
    }
    for (int i = 0; i < 5; ++i) {
        // Five steps from 27 to 153 degrees; stopping short of a half turn keeps the studs within
        // 82 of the middle, inside the drum's edge at 104.
        const double a = PI * (0.15 + 0.7 * i / 4.0);
        s.ellipse(cx - 92 * std::cos(a), foot - 40 - 30 * std::sin(a) + 10, 6, 6, tone(band, 0.3), 3);
    }
    s.ellipse(cx, pivot_y + 10, 104, 40, s.lit(tone(wood, 0.15)), 7);
    s.ellipse(cx, pivot_y + 10, 60, 22, s.lit(iron), 5);
    if (rank >= 5) s.ellipse(cx, pivot_y + 10, 40, 14, s.glow("#ffb347"), 0);
    if (!behind) barrel();
    // The trunnion cap over the pivot.
    s.ellipse(cx, pivot_y, 22, 20, s.lit(band), 5);
}

void draw_cannon_base(Svg& s, double x, double y, double w, double h) {
    const double cx = x + w / 2;
    s.shadow(cx, y + h - 30, w / 2, 34);
    s.path("M" + num(x + 8) + " " + num(y + 70) + " L" + num(x + 8) + " " + num(y + h - 60) + " Q" + num(cx) + " " +
               num(y + h + 6) + " " + num(x + w - 8) + " " + num(y + h - 60) + " L" + num(x + w - 8) + " " +
               num(y + 70) + " Z",
           s.lit("#9a948a"), 7);
    for (int i = 0; i < 6; ++i) {
        const double bx = x + 30 + i * (w - 60) / 5.0;
        // The sine is 0 at the outer seams and about 19 of its 20 near the middle, so the seams
        // hang lower there and the wall looks round.
        s.line({bx, y + 110 + 20 * std::sin(PI * i / 5.0)}, {bx, y + h - 50 + 24 * std::sin(PI * i / 5.0)}, "#5e584f",
               3, 0.6);
    }
    s.stroke("M" + num(x + 8) + " " + num(y + 140) + " Q" + num(cx) + " " + num(y + 200) + " " + num(x + w - 8) + " " +
                 num(y + 140),
             "#5e584f", 3, 0.6);
    // The radius w / 2 - 8 puts the disc's tips exactly on the wall's edges, x + 8 and x + w - 8.
    // It is drawn after the wall to cover its open top.
    s.ellipse(cx, y + 70, w / 2 - 8, 62, s.lit("#b1aa98"), 7);
    s.ellipse(cx, y + 70, w / 2 - 50, 42, s.lit("#8a8478"), 5);
}

// The margins are fixed sizes, so w must exceed 68 and h 56 for the inner disc to keep positive
// radii.
void draw_plot(Svg& s, double w, double h) {
    const double cx = w / 2, cy = h / 2;
    s.shadow(cx, cy + 6, w / 2 - 4, h / 2 - 6);
    s.ellipse(cx, cy, w / 2 - 8, h / 2 - 12, s.lit("#8c7a5e"), 6);
    s.ellipse(cx, cy - 2, w / 2 - 34, h / 2 - 28, s.lit("#a59376"), 4);
    for (int i = 0; i < 10; ++i) {
        const double a = 2 * PI * i / 10;
        // The ring of stones lies between the two discs: for a 220 by 130 plot its radii are 90 by
        // 45, against 102 by 53 outside and 76 by 37 inside.
        s.ellipse(cx + (w / 2 - 20) * std::cos(a), cy + (h / 2 - 20) * std::sin(a), 12, 7, s.lit("#b4ab9a"), 3);
    }
}

// Shots point to the right, along +x. A kind not named here is drawn as the round shell; the arrow
// does not use t, so its frames are identical.
void draw_shot(Svg& s, const std::string& kind, double w, double h, double t) {
    const double cy = h / 2;
    if (kind == "arrow") {
        s.line({8, cy}, {w - 18, cy}, "#1e1008", 8);
        s.line({8, cy}, {w - 18, cy}, "#a67a48", 4);
        s.poly({{w - 24, cy - 9}, {w - 2, cy}, {w - 24, cy + 9}}, "#c8ccd2", 3);
        s.poly({{6, cy - 10}, {24, cy - 2}, {24, cy + 2}, {6, cy + 10}, {14, cy}}, "#e8e0cc", 2);
    } else if (kind == "sniper_bolt") {
        s.ellipse(w - 16, cy, 22 + 4 * t, 12, s.glow("#ffd36b"), 0);
        s.rect(10, cy - 5, w - 34, 10, s.lit("#5a4630", true), 4, 3);
        s.poly({{w - 30, cy - 12}, {w - 2, cy}, {w - 30, cy + 12}}, s.lit("#d8dde4"), 4);
        s.poly({{6, cy - 14}, {30, cy - 4}, {30, cy + 4}, {6, cy + 14}}, "#9c2f24", 3);
    } else if (kind == "frost_bolt") {
        s.ellipse(w / 2, cy, w / 2 - 2, h / 2 - 2, s.glow("#8fe3ff"), 0);
        s.poly({{w / 2 - 22, cy}, {w / 2 + 4, cy - 12}, {w / 2 + 26, cy}, {w / 2 + 4, cy + 12}}, s.lit("#bff4ff"), 4);
        for (int i = 0; i < 3; ++i) {
            // Half a turn, from t = 0 to 0.5, carries the three specks into the gaps between their
            // former places, so two frames are enough to make them flicker.
            const double a = t * 2 * PI + i * 2 * PI / 3;
            s.ellipse(w / 2 - 14 + 10 * std::cos(a), cy + 14 * std::sin(a), 3, 3, "#ffffff", 0);
        }
    } else {
        s.shadow(w / 2 + 2, cy + 4, w / 2 - 8, h / 2 - 10);
        s.ellipse(w / 2, cy, w / 2 - 8, h / 2 - 8, s.lit("#3a3a40"), 5);
        s.ellipse(w / 2 - 6, cy - 6, 5, 4, "#8a8a94", 0);
        s.line({w / 2 + 6, cy - h / 2 + 10}, {w / 2 + 12, 4}, "#6b4a2c", 3);
        // The spark sits at the fuse's tip and grows from 4 at t = 0 to 5 at t = 0.5.
        s.ellipse(w / 2 + 12, 5, 4 + 2 * t, 4 + 2 * t, s.glow("#ffb347"), 0);
    }
}

}  // namespace tower_art
