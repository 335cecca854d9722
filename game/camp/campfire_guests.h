// Who sits at the campfire and where: the ten companions in zone order, the ten seats in
// filling order, and the rules that seat the companions met so far and turn each figure
// toward the fire. Pure tables and arithmetic, read by the campfire screen and its tests.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "game/data/id_words.h"

namespace game::campfire {

inline constexpr engine::Vec2 DESIGN{1920, 1080};
// The centre of the fire in design space.
inline constexpr engine::Vec2 FIRE{960, 620};
inline constexpr int STAGES_PER_ZONE = 5;
// The seated figure's height at scale 1.
inline constexpr double FIGURE_HEIGHT = 365;

struct Guest {
    std::string_view name;
    std::string_view role;
    // The companion id, also the name of its pictures.
    std::string_view art;
    // The stages whose opening briefing introduces the companion.
    std::vector<int> stages;
    // Which way the seated figure looks in its picture: 1 right, -1 left.
    int faces = 1;

    int zone() const { return (stages.front() - 1) / STAGES_PER_ZONE + 1; }
};

struct Seat {
    // Where the bottom centre of the figure stands.
    engine::Vec2 foot;
    double scale = 1.0;
};

const std::vector<Guest>& guests();
const std::array<Seat, 10>& seats();
// The companion with the id; nullptr when none.
const Guest* guest_by_art(std::string_view art);

struct Placement {
    const Guest* guest = nullptr;
    // The n-th met companion takes slot n and seat n.
    int slot = 0;
    Seat seat;
};

// The met companions (walked in table order) on their seats, in drawing order: back rows
// first (smaller y), one height keeping slot order, so nearer figures cover farther ones.
std::vector<Placement> seat_guests(const std::function<bool(const Guest&)>& met);

// The figure is mirrored exactly when the seat lying left of the fire and the picture
// looking right differ; so every figure looks toward the fire.
bool mirrored(const Placement& p);
// Whether the fire lies to the right in the picture's own, unmirrored coordinates.
bool fire_on_right(const Placement& p);
// The seat's base warmth: the two front rows (scale above 0.8) sit closer to the fire.
double seat_warmth(const Seat& seat);
// "goblin_scout" -> "Goblin Scout".
using game::capitalised_words;
// The node name of a companion's group: "Guest" and the id in capitalised words, joined.
std::string group_name(std::string_view art);

// The footer line, with the shown name of the carried favour ("" for none) and the number seated.
std::string footer_text(std::string_view carried_favour_name, int seated);

// The glow's and the figures' flicker at motion time t; 1 with motion effects off.
double flicker(double t, bool motion);

}  // namespace game::campfire
