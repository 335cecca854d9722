// A small SVG writer for the camp's pictures, and the seeded draws that scatter their
// props. Numbers are written at fixed precision, so the same drawing gives the same bytes.
#pragma once

#include <cstdint>
#include <string>

#include "svg_text.h"

namespace camp_art {

inline constexpr const char* INK = "#1e1008";

using art::num;
using art::tone;

class Svg {
public:
    Svg(double w, double h) : w_(w), h_(h) {}

    void raw(const std::string& text) { body_ += text; }
    void def(const std::string& text) { defs_ += text; }
    void circle(double cx, double cy, double r, const std::string& fill, double opacity = 1.0,
                const std::string& stroke = "", double width = 0.0);
    void ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double opacity = 1.0,
                 const std::string& stroke = "", double width = 0.0);
    void path(const std::string& d, const std::string& fill, const std::string& stroke = "", double width = 0.0,
              double opacity = 1.0);
    void stroke(const std::string& d, const std::string& color, double width, double opacity = 1.0,
                const std::string& extra = "");
    void rect(double x, double y, double w, double h, const std::string& fill, double r = 0.0, double opacity = 1.0);
    std::string document() const;

private:
    double w_, h_;
    std::string defs_;
    std::string body_;
};

// "M x y" / "L x y" pieces.
std::string pt(double x, double y);

// A small seeded generator (SplitMix64), the same draws on every build.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform in [lo, hi).
    double real(double lo, double hi);

private:
    std::uint64_t state_;
};

}  // namespace camp_art
