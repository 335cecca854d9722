// The front end's pictures, each drawn as one SVG document: the title and its crow, the
// crypt wall and the pickaxe of the opening, the hall behind the profile cards, the arrival
// crest and the language welcome's names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace front_art {

// A small deterministic generator, so the same build draws the same stones and stars.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<double>(state_ >> 8) / 16777216.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

struct Picture {
    std::string path;  // under the generated content folder, with ".png"
    int width = 0;
    int height = 0;
    std::string svg;
    // A part of another picture instead of a drawing of its own: (x, y) in that picture.
    bool crop = false;
    int crop_x = 0, crop_y = 0;
};

std::string svg_open(int w, int h);
std::string polygon_path(const std::vector<std::pair<double, double>>& points);

// Where the clean plate is cut from the title picture (the painted crow's box).
inline constexpr int CROW_BOX_X = 120, CROW_BOX_Y = 350, CROW_BOX_W = 290, CROW_BOX_H = 250;

std::string title_svg(bool with_crow);
std::string crow_sheet_svg();
// The crow sitting on its perch at (x, y), for the title picture.
std::string perched_crow_svg(double perch_x, double perch_y);
std::string crypt_wall_svg();
std::string pickaxe_svg();
std::string hall_svg();
// A brazier on its stand, its bowl's rim at (x, y), with its glow (the "fireGlow" gradient).
std::string brazier(double x, double y);
// The Hall of Legends behind the rankings: a trophy gallery under a laurel crown.
std::string legends_svg();
std::string arrival_shield_svg();
// The language welcome's fifty names, white, a cell each.
std::string language_names_svg();

}  // namespace front_art
