/*
 * Keeps the tables of companions and seats and works out from them who sits where, which way each
 * figure is turned and what the footer says. seat_guests hands out placements, and the mirroring
 * and fire-side rules then read those. The functions keep no state beyond their constant tables,
 * so equal arguments give equal answers.
 */
#include "game/camp/campfire_guests.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::campfire {

// The table lives until the program ends, so the Guest pointers in placements and from
// guest_by_art stay valid. Its order decides who gets which seat.
const std::vector<Guest>& guests() {
    static const std::vector<Guest> table = {
        {"Rowan Thorn", "Warden of Grimwood", "rowan_thorn", {1, 2, 3, 4, 5}, 1},
        {"Silas Reed", "The Last Ferryman of Blackfen", "silas_reed", {6}, -1},
        {"Eira Frostward", "Keeper of the Pass", "eira_frostward", {11}, 1},
        {"Garran Cinderwatch", "The Last Firewarden", "garran_cinderwatch", {16}, 1},
        {"Merrik Sporeveil", "Blight Apothecary", "merrik_sporeveil", {21}, 1},
        {"Aldren Bellgrave", "Keeper of the Last Bell", "aldren_bellgrave", {26}, 1},
        {"Rovan Saltgrave", "Coast Watch Captain", "rovan_saltgrave", {31}, -1},
        {"Dorian Ashseal", "Warden of the Sealed Gate", "dorian_ashseal", {36}, 1},
        {"Vael Duskwatch", "Keeper of the Threshold", "vael_duskwatch", {41}, 1},
        {"Caelan Dawnscar", "The Last Standard-Bearer", "caelan_dawnscar", {46}, 1},
    };
    return table;
}

// Seats come in pairs, left and then right of the fire at x 960, from the front row back; the
// scale shrinks with the distance.
const std::array<Seat, 10>& seats() {
    static constexpr std::array<Seat, 10> table{{
        {{650, 925}, 1.0},
        {{1270, 925}, 1.0},
        {{380, 845}, 0.9},
        {{1540, 845}, 0.9},
        {{205, 685}, 0.72},
        {{1715, 685}, 0.72},
        {{470, 620}, 0.65},
        {{1450, 620}, 0.65},
        {{715, 565}, 0.58},
        {{1205, 565}, 0.58},
    }};
    return table;
}

const Guest* guest_by_art(std::string_view art) {
    for (const Guest& g : guests())
        if (g.art == art) return &g;
    return nullptr;
}

std::vector<Placement> seat_guests(const std::function<bool(const Guest&)>& met) {
    std::vector<Placement> seated;
    for (const Guest& g : guests()) {
        if (!met(g)) continue;
        // The slot counts those already seated, so a companion not yet met leaves no gap: with
        // only Rowan and Eira met, Eira takes slot 1 at x 1270. guests() must not outgrow seats(),
        // or the index runs past the table.
        const int slot = static_cast<int>(seated.size());
        seated.push_back({&g, slot, seats()[static_cast<std::size_t>(slot)]});
    }
    std::stable_sort(seated.begin(), seated.end(),
                     [](const Placement& a, const Placement& b) { return a.seat.foot.y < b.seat.foot.y; });
    return seated;
}

bool mirrored(const Placement& p) {
    const bool seat_left = p.seat.foot.x < FIRE.x;
    const bool looks_right = p.guest && p.guest->faces > 0;
    // Garran in slot 3 sits at x 1540, right of the fire, and looks right in his picture, so he is
    // mirrored; Rowan at x 650 looks right already and is not.
    return seat_left != looks_right;
}

// For the mirrored Garran the fire is on screen to the left, but in his unflipped picture to the
// right, so this gives true.
bool fire_on_right(const Placement& p) { return (p.seat.foot.x < FIRE.x) != mirrored(p); }

double seat_warmth(const Seat& seat) { return seat.scale > 0.8 ? 0.7 : 0.5; }

std::string group_name(std::string_view art) {
    std::string name = "Guest";
    for (char c : capitalised_words(art))
        if (c != ' ') name += c;
    return name;
}

std::string footer_text(std::string_view carried_favour_name, int seated) {
    char line[256];
    if (!carried_favour_name.empty()) {
        // A string_view need not end in a zero byte, hence the explicit length. A line too long
        // for the buffer is cut, not overrun.
        std::snprintf(line, sizeof line, "Carrying %.*s  ·  %d gathered by the fire",
                      static_cast<int>(carried_favour_name.size()), carried_favour_name.data(), seated);
        return line;
    }
    if (seated == 0) return "The fire is waiting. Meet your first guide in Grimwood.";
    std::snprintf(line, sizeof line, "Choose a companion to talk  ·  %d gathered by the fire", seated);
    return line;
}

double flicker(double t, bool motion) {
    if (!motion) return 1.0;
    // The two waves swing around 0.98 by at most 0.025 together, so the result stays between 0.955
    // and 1.005.
    return 0.98 + 0.015 * std::sin(7.3 * t) + 0.01 * std::sin(12.9 * t);
}

}  // namespace game::campfire
