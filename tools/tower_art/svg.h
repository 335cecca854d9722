// A small SVG writer for the tower art: outlined flat shapes with one shade and one
// highlight, in the storybook style of the creatures. Numbers are written with fixed
// precision so the same drawing always gives the same text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "svg_text.h"

namespace tower_art {

inline constexpr const char* INK = "#1e1008";

struct P {
    double x = 0;
    double y = 0;
};

using art::num;
using art::rotate;
using art::tone;
using art::translate;

class Svg {
public:
    Svg(double w, double h) : w_(w), h_(h) {}

    // A fill lit from the upper left: highlight, body, shade.
    std::string lit(const std::string& hex, bool vertical = false);
    std::string glow(const std::string& hex);
    void group(const std::string& transform, double opacity = 1.0);
    void end();
    void rect(double x, double y, double w, double h, const std::string& fill, double ink = 7, double r = 0);
    void poly(const std::vector<P>& pts, const std::string& fill, double ink = 7);
    void path(const std::string& d, const std::string& fill, double ink = 7);
    void ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double ink = 7);
    void line(P a, P b, const std::string& color, double width, double opacity = 1.0);
    void stroke(const std::string& d, const std::string& color, double width, double opacity = 1.0);
    void shadow(double cx, double cy, double rx, double ry);
    std::string document() const;

private:
    double w_, h_;
    std::string body_;
    std::map<std::string, std::string> defs_;
};

std::string scale(double sx, double sy);

}  // namespace tower_art
