// A small SVG writer for the creature art: shapes in the storybook style (a dark warm
// outline, flat fills with one shade and one highlight), groups with transforms, and
// limbs drawn as outlined round-capped strokes. Numbers are written with fixed
// precision so the same drawing always gives the same text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "svg_text.h"

namespace creature_art {

inline constexpr const char* OUTLINE = "#1e1008";
inline constexpr double OUTLINE_W = 9.0;

struct Pt {
    double x = 0;
    double y = 0;
};

using art::num;
using art::rotate;
using art::tone;
using art::translate;

class SvgPen {
public:
    SvgPen(int width, int height) : width_(width), height_(height) {}

    // A cel-shaded fill of the colour: light upper left, shade lower right.
    std::string shaded(const std::string& hex);
    // A soft glow that fades out from the colour.
    std::string glow(const std::string& hex);

    void begin(const std::string& transform, double opacity = 1.0);
    void end();

    void path(const std::string& d, const std::string& fill, double outline = OUTLINE_W);
    void ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double outline = OUTLINE_W);
    void circle(double cx, double cy, double r, const std::string& fill, double outline = OUTLINE_W) {
        ellipse(cx, cy, r, r, fill, outline);
    }
    void polygon(const std::vector<Pt>& pts, const std::string& fill, double outline = OUTLINE_W);
    // A line of the given width in the colour, over its outline.
    void limb(Pt a, Pt b, double width, const std::string& color, double outline = OUTLINE_W);
    // A plain stroke with no outline (details: cracks, ribs, stitches, glints).
    void stroke(const std::string& d, const std::string& color, double width, double opacity = 1.0);
    // The soft shadow every creature casts on the ground.
    void shadow(double cx, double cy, double rx, double ry);
    void raw(const std::string& svg) { body_ += svg; }

    std::string document() const;

private:
    int width_;
    int height_;
    std::string body_;
    std::map<std::string, std::string> defs_;
};

}  // namespace creature_art
