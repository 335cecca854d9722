// Where the tidemarks gauge puts what it shows: the profile's best wave under each tide (its
// tidemark) as a mark on a stone column scaled in waves, the running tide's mark even when it is
// not carved yet, the labels spread so none overlaps, and the notches every ten waves. Pure over
// the records and the running tide; the gauge on the camp's Maelstrom panel draws from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/rift_tide.h"

namespace game::rift_tidemarks {

// Gauge pixels: the shaft's centre line, its top and foot with their half widths, the wave scale.
inline constexpr double SHAFT_X = 132.0;
inline constexpr double SHAFT_TOP_Y = 72.0;
inline constexpr double SHAFT_TOP_HALF = 45.0;
inline constexpr double SHAFT_FOOT_Y = 480.0;
inline constexpr double SHAFT_FOOT_HALF = 50.0;
inline constexpr double WAVE_ZERO_Y = 466.0;
inline constexpr double TOP_WAVE_Y = 96.0;
inline constexpr double LABEL_X = 196.0;
inline constexpr double LABEL_GAP = 30.0;
inline constexpr double LABEL_TOP = 40.0;
inline constexpr int MAX_MARKS = 10;
inline constexpr int MIN_TOP_WAVE = 40;
inline constexpr double TOP_HEADROOM = 1.15;
inline constexpr const char* NO_ACCENT = "f5ce76";

struct Mark {
    int number = 0;
    // Its best wave; 0: not carved yet.
    int wave = 0;
    double y = 0.0;
    double label_y = 0.0;
    std::string accent;
    bool current = false;
    std::string text;
};

struct Layout {
    bool visible = false;
    int top_wave = MIN_TOP_WAVE;
    // Lowest on the gauge first.
    std::vector<Mark> marks;
    // Every tenth wave below the top.
    std::vector<int> notches;

    double wave_y(int wave) const;
};

// The shaft's half width at height y.
double half_width(double y);
// "Ash", "Hoarfrost": the row's name without "The Tide of ", "The " and " Tide"; its id in
// capitalised words when nothing is left.
std::string short_name(const rift_tide::TideRow& row);
// "I  Ash  ·  wave 12" or "I  Ash  ·  not carved yet".
std::string mark_text(int number, int wave);

// The layout for the records (tide number as text → best wave, as the progress store keeps
// them) and the running tide (0: none).
Layout lay_out(const std::map<std::string, int>& tide_bests, int current);

}  // namespace game::rift_tidemarks
