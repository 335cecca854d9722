/*
 * Turns a panel index into a Recipe, a plain bundle of values that says how that panel is dressed.
 * recipe() at the end picks one builder by index, and the builder starts from a default Recipe and
 * writes just the parts its zone uses. An optional group that is not assigned stays empty, which
 * is different from a group holding its default values. Most entries are brace lists filled by
 * position, so the field order in the header decides what each number means. Nothing is shared or
 * kept between calls.
 */
#include "game/camp/zone_ambience_data.h"

namespace game::zone_ambience {

namespace {

Color rgb(double r, double g, double b, double a = 1.0) { return Color{r, g, b, a}; }

// Fills the group by field name because the parameters run in another order than the struct: band
// comes before scale here and after speed there. The feather is not a parameter and keeps its
// default of 0.25.
FogGroup fog(Color color, double opacity, Band band, double scale, Vec2 speed) {
    FogGroup f;
    f.color = color;
    f.opacity = opacity;
    f.band = band;
    f.scale = scale;
    f.speed = speed;
    return f;
}

// The braces rely on PulseGroup's field order. Strength and speed are both plain doubles, so
// swapping them would still compile.
PulseGroup pulse(Color color, double strength, double speed, Band band) { return {color, strength, speed, band}; }

// The mid fog lies low and broad under the panel's content; the near fog hangs over the
// lower part of the picture, finer and faster, over everything.
FogOverlay mid(Color color, double opacity, double y_bias = 0.32, double softness = 0.27, double scale = 1.7,
               Vec2 speed = {0.012, 0.004}) {
    // The overlay stores scale and speed ahead of y_bias and softness, while the parameters put
    // them last, so this line reorders them. In blackfen's call the numbers 0.26, 0.31, 0.26, 1.8
    // become opacity 0.26, y_bias 0.31, softness 0.26 and scale 1.8.
    return {color, opacity, scale, speed, y_bias, softness};
}
FogOverlay near(Color color, double opacity, double y_bias = 0.7, double softness = 0.28, double scale = 1.15,
                Vec2 speed = {0.026, 0.005}) {
    // The same reordering as in mid(): the third and fourth parameters land in the last two
    // fields.
    return {color, opacity, scale, speed, y_bias, softness};
}

// Smoke precedes colour in the parameters but follows it in Fire. A fire with its own colour
// therefore has to state its smoke too, as in fire({0.08, 0.78}, 1.4, 0, a), which burns without
// smoke.
Fire fire(Vec2 pos, double size, double smoke = 0.0, Color color = FIRE_WARM) { return {pos, size, color, smoke}; }

// This zone assigns no fog, pulse or fog overlay, so those optionals stay empty and its look rests
// on the motion switch and the lists.
Recipe grimwood() {
    Recipe r;
    r.grimwood_motion = true;
    r.fires = {fire({0.43, 0.74}, 2.2, 1.2), fire({0.76, 0.34}, 1.1, 0.7)};
    // Torches are bare positions. They have no colour of their own and share the recipe's
    // torch_color, here the default TORCH_WARM.
    r.torches = {{0.19, 0.56}, {0.36, 0.40}, {0.53, 0.52}, {0.71, 0.37}, {0.88, 0.49}};
    // A glow reads position, size, colour, alpha, flicker speed. Size 3.4 means a radius of 90 x
    // 3.4 = 306 px, and at 0.25 radians per second one full turn takes about 25 seconds.
    r.glows = {{{0.676, 0.112}, 3.4, rgb(1, 0.93, 0.76), 0.16, 0.25}};
    // A spray reads position, colour, amount, half-width, size, additive. The half-width of 26
    // makes this source 52 px wide, and the next one, at 40, is 80 px wide.
    r.sprays = {{{0.60, 0.90}, rgb(0.8, 0.86, 0.92, 0.45), 26, 26, 0.8, false},
                {{0.12, 0.82}, rgb(0.78, 0.84, 0.9, 0.35), 18, 40, 0.7, false}};
    r.wisps = {{rgb(1, 0.85, 0.45, 0.9), 34, {0.45, 0.97}, 1.0}};
    r.clouds = {{rgb(0.72, 0.74, 0.8, 0.55), 10, {0.0, 0.2}, 12, 1.0}};
    // A flock reads count, colour, band, span, speed: three birds of span 13 in the strip from 3%
    // to 18% of the panel's height, at speed 42.
    r.birds = Flock{3, rgb(0.05, 0.05, 0.07, 0.85), {0.03, 0.18}, 13, 42};
    return r;
}

Recipe blackfen() {
    Recipe r;
    r.blackfen_ripples = true;
    r.fog = fog(rgb(0.55, 0.62, 0.55), 0.38, {0.14, 1.0}, 1.8, {0.008, 0.002});
    r.pulse = pulse(rgb(0.35, 0.55, 0.35), 0.04, 0.7, {0.3, 1.0});
    r.mid_fog = mid(rgb(0.58, 0.66, 0.58), 0.26, 0.31, 0.26, 1.8, {0.010, 0.003});
    r.near_fog = near(rgb(0.6, 0.68, 0.6), 0.28, 0.72, 0.29, 1.2, {0.022, 0.004});
    r.fires = {fire({0.598, 0.33}, 1.6, 0.9)};
    r.torches = {{0.13, 0.36}, {0.21, 0.45}, {0.29, 0.62}, {0.40, 0.50},
                 {0.55, 0.46}, {0.64, 0.62}, {0.78, 0.56}, {0.90, 0.41}};
    // The second glow shares its x of 0.598 with the fire above and sits 0.02 higher, so moving
    // that fire means moving this glow as well.
    r.glows = {{{0.852, 0.058}, 2.8, rgb(0.86, 0.91, 1), 0.18, 0.2},
               {{0.598, 0.31}, 0.9, rgb(1, 0.66, 0.28), 0.4, 0.9}};
    r.wisps = {{rgb(0.72, 1, 0.52, 0.85), 44, {0.38, 1.0}, 1.0}};
    r.clouds = {{rgb(0.42, 0.48, 0.46, 0.5), 7, {0.0, 0.18}, 10, 1.1}};
    r.birds = Flock{7, rgb(0.04, 0.05, 0.05, 0.8), {0.05, 0.34}, 8, 62};
    return r;
}

Recipe ironspine() {
    Recipe r;
    r.ironspine_frost = true;
    r.fires = {fire({0.42, 0.78}, 2.0, 1.1)};
    r.torches = {{0.13, 0.60}, {0.29, 0.45}, {0.45, 0.30}, {0.58, 0.41}, {0.69, 0.45}, {0.80, 0.33}, {0.90, 0.30}};
    r.glows = {{{0.676, 0.074}, 3.0, rgb(0.88, 0.93, 1), 0.16, 0.18},
               {{0.812, 0.192}, 0.7, rgb(1, 0.72, 0.35), 0.35, 0.8}};
    r.sprays = {{{0.24, 0.88}, rgb(0.88, 0.92, 0.98, 0.45), 26, 22, 0.9, false},
                {{0.74, 0.86}, rgb(0.88, 0.92, 0.98, 0.4), 22, 26, 0.8, false}};
    // A fall reads colour, amount, speed, size, drift, front. The first layer is 180 small, slow
    // flakes behind the panel's content; the second is 70 larger ones at about twice the speed,
    // drawn over the content.
    r.falls = {{rgb(0.92, 0.95, 1, 0.7), 180, 70, 0.8, 34, false}, {rgb(1, 1, 1, 0.55), 70, 150, 2.2, 55, true}};
    r.clouds = {{rgb(0.8, 0.84, 0.9, 0.5), 9, {0.0, 0.22}, 16, 1.1}};
    return r;
}

Recipe ashen_marches() {
    Recipe r;
    r.fog = fog(rgb(0.5, 0.35, 0.3), 0.24, {0.14, 0.86}, 2.0, {0.012, 0.004});
    r.haze = HazeGroup{0.0035, {0.4, 1.0}, 4.0, 0.35};
    r.pulse = pulse(rgb(1, 0.35, 0.12), 0.1, 1.1, {0.3, 1.0});
    r.mid_fog = mid(rgb(0.48, 0.3, 0.26), 0.2, 0.33, 0.25, 1.7, {0.014, 0.004});
    r.near_fog = near(rgb(0.45, 0.3, 0.28), 0.22, 0.68, 0.27, 1.15, {0.028, 0.006});
    // Three close shades of orange, each used by two of the six fires below. All six pass a smoke
    // of 0.
    const Color a = rgb(1, 0.42, 0.12);
    const Color b = rgb(1, 0.45, 0.14);
    const Color c = rgb(1, 0.4, 0.1);
    r.fires = {fire({0.08, 0.78}, 1.4, 0, a), fire({0.40, 0.86}, 1.5, 0, a), fire({0.57, 0.30}, 1.2, 0, b),
               fire({0.72, 0.83}, 1.1, 0, b), fire({0.93, 0.70}, 1.3, 0, c), fire({0.25, 0.30}, 1.3, 0, c)};
    r.torches = {{0.19, 0.47}, {0.34, 0.58}, {0.52, 0.44}, {0.69, 0.60}, {0.86, 0.44}};
    r.glows = {{{0.49, 0.08}, 3.2, rgb(1, 0.52, 0.2), 0.24, 0.35}, {{0.85, 0.12}, 1.8, rgb(1, 0.35, 0.15), 0.22, 0.5}};
    // An updraft reads colour, amount, band, size, rise. These embers go up while the grey fall on
    // the next line comes down, so the two streams cross.
    r.updrafts = {{rgb(1, 0.5, 0.15, 0.9), 90, {0.35, 1.0}, 1.0, 60}};
    r.falls = {{rgb(0.45, 0.42, 0.4, 0.6), 150, 46, 1.0, 46, false}};
    r.clouds = {{rgb(0.7, 0.34, 0.26, 0.5), 9, {0.0, 0.28}, 18, 1.2}};
    return r;
}

Recipe blightlands() {
    Recipe r;
    r.blightland_motion = true;
    r.fog = fog(rgb(0.35, 0.55, 0.25), 0.32, {0.1, 1.0}, 1.9, {0.009, 0.003});
    r.pulse = pulse(rgb(0.4, 1, 0.25), 0.09, 0.8, {0.25, 1.0});
    r.mid_fog = mid(rgb(0.38, 0.58, 0.26), 0.24, 0.30, 0.28, 1.6, {0.009, 0.003});
    r.near_fog = near(rgb(0.4, 0.6, 0.25), 0.26, 0.74, 0.30, 1.1, {0.020, 0.004});
    r.torches = {{0.12, 0.34}, {0.28, 0.46}, {0.45, 0.60}, {0.59, 0.54}, {0.72, 0.44}, {0.89, 0.55}};
    // Replaces the warm default for all six torches at once. A fire is not affected by it, since
    // each Fire carries its own colour.
    r.torch_color = rgb(0.62, 1, 0.38);
    r.glows = {{{0.762, 0.048}, 3.2, rgb(0.55, 1, 0.35), 0.22, 0.3}, {{0.8, 0.2}, 1.8, rgb(0.5, 1, 0.4), 0.2, 0.45}};
    r.sprays = {{{0.36, 0.84}, rgb(0.6, 1, 0.45, 0.5), 24, 20, 0.9, true}};
    r.wisps = {{rgb(0.72, 1, 0.42, 0.9), 56, {0.3, 1.0}, 1.1}};
    r.updrafts = {{rgb(0.6, 1, 0.35, 0.7), 40, {0.45, 1.0}, 0.9, 34}};
    r.falls = {{rgb(0.78, 1, 0.5, 0.5), 80, 20, 1.1, 40, false}};
    r.clouds = {{rgb(0.36, 0.5, 0.28, 0.5), 7, {0.0, 0.2}, 11, 1.1}};
    return r;
}

Recipe dead_kingdom() {
    Recipe r;
    r.dead_kingdom_souls = true;
    r.fog = fog(rgb(0.65, 0.72, 0.75), 0.4, {0.18, 1.0}, 1.9, {0.009, 0.003});
    // The only recipe with a sway. Its band ends at 0.34, which keeps the effect to the upper
    // third of the panel.
    r.sway = SwayGroup{0.0009, {0.03, 0.34}, 0.7, 8.0};
    r.pulse = pulse(rgb(0.35, 0.85, 0.8), 0.05, 0.6, {0.25, 1.0});
    r.mid_fog = mid(rgb(0.68, 0.76, 0.78), 0.28, 0.34, 0.30, 1.8, {0.011, 0.003});
    r.near_fog = near(rgb(0.7, 0.78, 0.8), 0.3, 0.75, 0.30, 1.2, {0.024, 0.005});
    r.torches = {{0.11, 0.51}, {0.26, 0.37}, {0.43, 0.53}, {0.60, 0.35}, {0.76, 0.52}, {0.91, 0.44}};
    // Two clusters of three candles, at the chapel steps and by the graves.
    r.candles = {{0.205, 0.70}, {0.215, 0.715}, {0.226, 0.698}, {0.695, 0.74}, {0.706, 0.756}, {0.718, 0.741}};
    r.glows = {{{0.478, 0.064}, 3.2, rgb(0.9, 0.95, 1), 0.18, 0.2}, {{0.52, 0.15}, 1.3, rgb(0.4, 1, 0.9), 0.3, 0.55}};
    r.sprays = {{{0.52, 0.20}, rgb(0.45, 0.95, 0.9, 0.4), 22, 18, 0.9, true},
                {{0.33, 0.90}, rgb(0.7, 0.85, 0.88, 0.35), 20, 30, 0.9, false}};
    r.wisps = {{rgb(0.45, 0.95, 0.9, 0.85), 48, {0.32, 1.0}, 1.1}};
    r.clouds = {{rgb(0.55, 0.62, 0.66, 0.5), 8, {0.0, 0.2}, 13, 1.1}};
    r.birds = Flock{9, rgb(0.05, 0.06, 0.07, 0.8), {0.03, 0.26}, 9, 70};
    return r;
}

Recipe blood_coast() {
    Recipe r;
    r.blood_coast_water = true;
    r.fog = fog(rgb(0.6, 0.55, 0.6), 0.26, {0.24, 1.0}, 2.0, {0.011, 0.003});
    r.pulse = pulse(rgb(0.9, 0.2, 0.15), 0.07, 0.9, {0.2, 1.0});
    r.mid_fog = mid(rgb(0.62, 0.5, 0.52), 0.22, 0.32, 0.26, 1.7, {0.016, 0.005});
    r.near_fog = near(rgb(0.66, 0.56, 0.56), 0.24, 0.66, 0.26, 1.1, {0.032, 0.007});
    r.fires = {fire({0.47, 0.80}, 1.8, 1.0), fire({0.84, 0.30}, 1.2, 0.8)};
    r.torches = {{0.22, 0.48}, {0.38, 0.66}, {0.58, 0.56}, {0.75, 0.68}};
    r.glows = {{{0.275, 0.218}, 2.6, rgb(1, 0.25, 0.15), 0.26, 0.3},
               {{0.78, 0.12}, 1.5, rgb(1, 0.74, 0.38), 0.22, 0.6}};
    // A beam reads lamp position, colour, length, width, centre angle, arc, speed. Five bare
    // numbers follow the colour, so check their order before changing one: length and width are
    // pixels, the angles are degrees.
    r.beams = {{{0.32536, 0.14346}, rgb(1, 0.55, 0.42, 0.3), 980, 90, -6, 20, 0.22}};
    // Only the red, green and blue of this colour are used. Each spray sets its own alpha, from
    // 0.40 down to 0.35.
    const Color foam = rgb(0.88, 0.86, 0.88);
    r.sprays = {{{0.10, 0.93}, Color{foam.r, foam.g, foam.b, 0.4}, 26, 44, 1.0, false},
                {{0.42, 0.95}, Color{foam.r, foam.g, foam.b, 0.38}, 24, 50, 1.0, false},
                {{0.78, 0.94}, Color{foam.r, foam.g, foam.b, 0.35}, 22, 40, 1.0, false}};
    r.clouds = {{rgb(0.58, 0.32, 0.32, 0.5), 10, {0.0, 0.22}, 16, 1.2}};
    r.birds = Flock{10, rgb(0.06, 0.05, 0.06, 0.85), {0.02, 0.2}, 10, 78};
    return r;
}

Recipe hellscar() {
    Recipe r;
    r.fog = fog(rgb(0.6, 0.3, 0.2), 0.22, {0.1, 0.9}, 2.0, {0.013, 0.004});
    r.haze = HazeGroup{0.005, {0.25, 1.0}, 4.5, 0.45};
    r.pulse = pulse(rgb(1, 0.35, 0.1), 0.14, 1.4, {0.2, 1.0});
    r.mid_fog = mid(rgb(0.66, 0.28, 0.18), 0.2, 0.30, 0.24, 1.6, {0.018, 0.005});
    r.near_fog = near(rgb(0.7, 0.3, 0.2), 0.25, 0.70, 0.28, 1.15, {0.030, 0.006});
    // The first three fires smoke and keep FIRE_WARM. The other seven pass smoke 0 just to reach
    // the colour parameter, and each has its own orange.
    r.fires = {fire({0.09, 0.84}, 1.6, 0.9),
               fire({0.50, 0.88}, 1.3, 0.7),
               fire({0.78, 0.86}, 2.2, 1.2),
               fire({0.25, 0.34}, 1.6, 0, rgb(1, 0.4, 0.1)),
               fire({0.38, 0.58}, 1.5, 0, rgb(1, 0.4, 0.1)),
               fire({0.63, 0.24}, 1.7, 0, rgb(1, 0.38, 0.09)),
               fire({0.71, 0.62}, 1.6, 0, rgb(1, 0.38, 0.09)),
               fire({0.92, 0.52}, 1.4, 0, rgb(1, 0.44, 0.12)),
               fire({0.15, 0.55}, 1.2, 0, rgb(1, 0.46, 0.14)),
               fire({0.56, 0.48}, 1.3, 0, rgb(1, 0.46, 0.14))};
    r.torches = {{0.20, 0.68}, {0.42, 0.41}, {0.61, 0.53}, {0.86, 0.42}};
    r.glows = {{{0.81, 0.064}, 3.6, rgb(1, 0.45, 0.15), 0.26, 0.4}};
    r.sprays = {{{0.47, 0.70}, rgb(1, 0.5, 0.15, 0.5), 26, 18, 0.9, true}};
    r.updrafts = {{rgb(1, 0.48, 0.14, 0.95), 140, {0.25, 1.0}, 1.1, 70}};
    r.falls = {{rgb(0.36, 0.2, 0.18, 0.6), 110, 42, 1.0, 44, false}};
    r.clouds = {{rgb(0.74, 0.3, 0.2, 0.5), 9, {0.0, 0.25}, 22, 1.2}};
    return r;
}

Recipe abyss() {
    Recipe r;
    r.abyss_orb_charge = true;
    // Measured in pixels, unlike the positions and bands around it; the other recipes leave it at
    // 0.
    r.chain_sway_px = 6;
    r.fog = fog(rgb(0.4, 0.6, 0.75), 0.3, {0.15, 1.0}, 1.8, {0.006, 0.002});
    // The centre is the same point as the first glow below, 0.652 and 0.149, so the two have to
    // move together. The radius is a share of the width: 0.105 is 105 px on a panel 1000 px wide.
    r.swirl = SwirlGroup{{0.652, 0.149}, 0.105, 0.45, 0.5};
    r.pulse = pulse(rgb(0.25, 0.8, 1), 0.08, 0.7, {0.2, 1.0});
    r.mid_fog = mid(rgb(0.32, 0.58, 0.74), 0.24, 0.32, 0.27, 1.7, {0.009, 0.003});
    r.near_fog = near(rgb(0.35, 0.6, 0.75), 0.26, 0.72, 0.28, 1.15, {0.022, 0.005});
    r.torches = {{0.13, 0.34}, {0.29, 0.50}, {0.46, 0.58}, {0.62, 0.44}, {0.80, 0.56}};
    r.torch_color = rgb(0.38, 0.9, 1);
    // One staggered row of candles along the lower ledge.
    for (int i = 0; i < 10; ++i) r.candles.push_back({0.30 + 0.04 * i, 0.80 + (i % 2 ? 0.018 : 0.0)});
    r.glows = {{{0.652, 0.149}, 3.0, rgb(0.3, 0.7, 1), 0.24, 0.5}, {{0.861, 0.186}, 1.7, rgb(0.4, 0.95, 1), 0.26, 0.7}};
    const Color cyan = rgb(0.4, 0.95, 1);
    r.sprays = {{{0.18, 0.86}, Color{cyan.r, cyan.g, cyan.b, 0.45}, 24, 16, 0.9, true},
                {{0.56, 0.90}, Color{cyan.r, cyan.g, cyan.b, 0.45}, 24, 16, 0.9, true},
                {{0.74, 0.82}, Color{cyan.r, cyan.g, cyan.b, 0.35}, 20, 26, 0.9, true},
                {{0.92, 0.88}, Color{cyan.r, cyan.g, cyan.b, 0.35}, 20, 30, 0.9, true}};
    r.wisps = {{rgb(0.45, 0.95, 1, 0.9), 46, {0.25, 1.0}, 1.0}};
    r.updrafts = {{rgb(0.4, 0.9, 1, 0.9), 110, {0.3, 1.0}, 1.0, 48}};
    r.clouds = {{rgb(0.18, 0.28, 0.38, 0.55), 8, {0.0, 0.45}, 8, 1.4}};
    // The region is x, y, width, height, not two corners. This one spans 0.42 to 0.96 across and
    // 0.04 to 0.48 down, with a pause of 2.2 to 6.5 seconds between strikes.
    r.bolts = {{{0.42, 0.04, 0.54, 0.44}, rgb(0.6, 0.95, 1), {2.2, 6.5}, 2.5, 9, 44}};
    return r;
}

Recipe world_end() {
    Recipe r;
    r.world_end_energy = true;
    r.fog = fog(rgb(0.6, 0.45, 0.55), 0.26, {0.12, 1.0}, 2.0, {0.011, 0.003});
    r.haze = HazeGroup{0.0035, {0.35, 1.0}, 4.0, 0.4};
    r.pulse = pulse(rgb(1, 0.3, 0.25), 0.1, 1.0, {0.22, 1.0});
    r.mid_fog = mid(rgb(0.58, 0.42, 0.52), 0.22, 0.31, 0.25, 1.7, {0.015, 0.004});
    r.near_fog = near(rgb(0.6, 0.4, 0.45), 0.24, 0.69, 0.27, 1.15, {0.030, 0.006});
    // Five smoking fires in the default colour stand low in the panel, from 0.78 down; the five
    // coloured ones without smoke sit higher.
    r.fires = {fire({0.10, 0.80}, 1.3, 0.7),
               fire({0.30, 0.90}, 1.3, 0.7),
               fire({0.52, 0.84}, 1.3, 0.7),
               fire({0.72, 0.90}, 1.3, 0.7),
               fire({0.92, 0.78}, 1.3, 0.7),
               fire({0.21, 0.40}, 1.5, 0, rgb(1, 0.42, 0.12)),
               fire({0.43, 0.56}, 1.5, 0, rgb(1, 0.42, 0.12)),
               fire({0.58, 0.34}, 1.6, 0, rgb(1, 0.4, 0.1)),
               fire({0.75, 0.62}, 1.4, 0, rgb(1, 0.4, 0.1)),
               fire({0.86, 0.46}, 1.3, 0, rgb(1, 0.45, 0.14))};
    // A single candle: the outer braces are the list and the inner ones the point.
    r.candles = {{0.50, 0.62}};
    r.glows = {{{0.849, 0.117}, 3.8, rgb(1, 0.25, 0.3), 0.26, 0.45},
               {{0.61, 0.351}, 2.4, rgb(0.72, 0.62, 0.78), 0.18, 0.25},
               {{0.33, 0.3}, 2.6, rgb(1, 0.72, 0.36), 0.18, 0.3},
               {{0.885, 0.36}, 1.5, rgb(1, 0.22, 0.28), 0.3, 0.8}};
    r.updrafts = {{rgb(1, 0.48, 0.16, 0.9), 110, {0.32, 1.0}, 1.0, 62}};
    r.wisps = {{rgb(1, 0.58, 0.8, 0.8), 32, {0.2, 0.8}, 1.0}};
    r.falls = {{rgb(0.5, 0.4, 0.45, 0.6), 140, 50, 1.0, 50, false}};
    r.clouds = {{rgb(0.78, 0.48, 0.4, 0.5), 11, {0.0, 0.3}, 20, 1.2}};
    // Each bolt entry has its own region and pause range, so the large violet one can strike more
    // often than the small orange one.
    r.bolts = {{{0.58, 0.02, 0.4, 0.46}, rgb(0.92, 0.55, 1), {1.6, 4.8}, 3.0, 10, 52},
               {{0.2, 0.06, 0.3, 0.3}, rgb(1, 0.7, 0.5), {4.0, 11.0}, 2.0, 8, 38}};
    return r;
}

}  // namespace

// The case numbers are the map order of the panels, so changing them gives a panel another zone's
// dressing. A new zone needs both a builder and a case here.
Recipe recipe(int index) {
    switch (index) {
        case 0:
            return grimwood();
        case 1:
            return blackfen();
        case 2:
            return ironspine();
        case 3:
            return ashen_marches();
        case 4:
            return blightlands();
        case 5:
            return dead_kingdom();
        case 6:
            return blood_coast();
        case 7:
            return hellscar();
        case 8:
            return abyss();
        case 9:
            return world_end();
        // Negative indices and those from 10 up end here. The flag is needed because a default
        // Recipe still has empty set to false, so without it the result would look like a valid
        // recipe with nothing in it.
        default: {
            Recipe none;
            none.empty = true;
            return none;
        }
    }
}

}  // namespace game::zone_ambience
