/*
 * Builds a picture as text: each shape call appends one element to the body, and SVG paints later
 * elements over earlier ones, so the order of calls is the stacking order. Circles, ellipses,
 * rects and filled paths share one helper for their fill, opacity and outline attributes.
 * document() puts the definitions ahead of the body and changes nothing, so it can be called at
 * any time. The seeded generator shares no state with the writer.
 */
#include "camp_svg.h"

namespace camp_art {

namespace {

// An empty fill has to be written as none, because SVG fills a shape black when the attribute is
// missing. An empty stroke drops the outline, whatever the width.
std::string paint(const std::string& fill, double opacity, const std::string& stroke, double width) {
    std::string s = " fill=\"" + (fill.empty() ? std::string("none") : fill) + "\"";
    if (opacity < 1.0) s += " opacity=\"" + num(opacity) + "\"";
    if (!stroke.empty())
        s += " stroke=\"" + stroke + "\" stroke-width=\"" + num(width) + "\" stroke-linejoin=\"round\"";
    return s;
}

}  // namespace

std::string pt(double x, double y) { return num(x) + " " + num(y); }

void Svg::circle(double cx, double cy, double r, const std::string& fill, double opacity, const std::string& stroke,
                 double width) {
    body_ += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\"" +
             paint(fill, opacity, stroke, width) + "/>\n";
}

void Svg::ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double opacity,
                  const std::string& stroke, double width) {
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\"" +
             paint(fill, opacity, stroke, width) + "/>\n";
}

void Svg::path(const std::string& d, const std::string& fill, const std::string& stroke, double width, double opacity) {
    body_ += "<path d=\"" + d + "\"" + paint(fill, opacity, stroke, width) + "/>\n";
}

void Svg::stroke(const std::string& d, const std::string& color, double width, double opacity,
                 const std::string& extra) {
    body_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" + num(width) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"" +
             (opacity < 1.0 ? " opacity=\"" + num(opacity) + "\"" : std::string()) + extra + "/>\n";
}

void Svg::rect(double x, double y, double w, double h, const std::string& fill, double r, double opacity) {
    body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) +
             "\" rx=\"" + num(r) + "\"" + paint(fill, opacity, "", 0) + "/>\n";
}

std::string Svg::document() const {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w_) + "\" height=\"" + num(h_) +
           "\" viewBox=\"0 0 " + num(w_) + " " + num(h_) + "\">\n<defs>\n" + defs_ + "</defs>\n" + body_ + "</svg>\n";
}

std::uint64_t Draws::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Dropping 11 of the 64 bits leaves 53, which a double holds exactly, so the fraction stays below
// 1. With lo -8 and hi 8, a fraction of 0.75 gives 4.
double Draws::real(double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(next() >> 11) / static_cast<double>(1ULL << 53));
}

}  // namespace camp_art
