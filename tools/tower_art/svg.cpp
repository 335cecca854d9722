/*
 * Collects SVG text in two stores: shapes are appended to the body in call order, which is also
 * the painting order, and gradients are kept apart by id. lit() and glow() register a gradient and
 * return the reference that a shape then takes as its fill. document() joins both stores into the
 * finished text.
 */
#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tower_art {

std::string scale(double sx, double sy) { return "scale(" + num(sx) + " " + num(sy) + ")"; }

// The id comes from the direction and the colour, so "#9a948a" gives "l9a948a", or "v9a948a" when
// vertical, and asking again reuses the same gradient. The colour must be a plain hex string with
// its leading sign; an empty one makes substr throw.
std::string Svg::lit(const std::string& hex, bool vertical) {
    const std::string id = std::string(vertical ? "v" : "l") + hex.substr(1);
    if (!defs_.count(id)) {
        const std::string hi = tone(hex, 0.3), lo = tone(hex, -0.35);
        const std::string dir =
            vertical ? "x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"" : "x1=\"0\" y1=\"0.2\" x2=\"1\" y2=\"0.8\"";
        // Equal colours at paired stops make three flat zones, 0 to 0.22, 0.26 to 0.66 and 0.7 to
        // 1, joined by narrow blends. The gradient spans the filled shape's own box, so the zones
        // scale with it.
        defs_[id] = "<linearGradient id=\"" + id + "\" " + dir + "><stop offset=\"0\" stop-color=\"" + hi +
                    "\"/><stop offset=\"0.22\" stop-color=\"" + hi + "\"/><stop offset=\"0.26\" stop-color=\"" + hex +
                    "\"/><stop offset=\"0.66\" stop-color=\"" + hex + "\"/><stop offset=\"0.7\" stop-color=\"" + lo +
                    "\"/><stop offset=\"1\" stop-color=\"" + lo + "\"/></linearGradient>";
    }
    return "url(#" + id + ")";
}

// Fades to nothing at the rim, so a glowing ellipse shows no edge if drawn with ink 0. The "g"
// prefix keeps its id apart from the lit ones in the shared map.
std::string Svg::glow(const std::string& hex) {
    const std::string id = "g" + hex.substr(1);
    if (!defs_.count(id))
        defs_[id] = "<radialGradient id=\"" + id + "\"><stop offset=\"0\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0.9\"/><stop offset=\"0.4\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0.4\"/><stop offset=\"1\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0\"/></radialGradient>";
    return "url(#" + id + ")";
}

// Needs a matching end(); nothing counts open groups, and document() does not close them.
void Svg::group(const std::string& transform, double opacity) {
    body_ += "<g";
    if (!transform.empty()) body_ += " transform=\"" + transform + "\"";
    if (opacity < 1.0) body_ += " opacity=\"" + num(opacity) + "\"";
    body_ += ">";
}

void Svg::end() { body_ += "</g>"; }

namespace {
// Also closes the element, so a shape must write its other attributes first. Ink of 0 or less
// leaves out the outline.
std::string paint(const std::string& fill, double ink) {
    std::string s = " fill=\"" + fill + "\"";
    if (ink > 0)
        s += " stroke=\"" + std::string(INK) + "\" stroke-width=\"" + num(ink) + "\" stroke-linejoin=\"round\"";
    return s + "/>";
}
}  // namespace

void Svg::rect(double x, double y, double w, double h, const std::string& fill, double ink, double r) {
    body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\"";
    if (r > 0) body_ += " rx=\"" + num(r) + "\"";
    body_ += paint(fill, ink);
}

void Svg::poly(const std::vector<P>& pts, const std::string& fill, double ink) {
    body_ += "<polygon points=\"";
    for (std::size_t i = 0; i < pts.size(); ++i) body_ += (i ? " " : "") + num(pts[i].x) + "," + num(pts[i].y);
    body_ += "\"" + paint(fill, ink);
}

void Svg::path(const std::string& d, const std::string& fill, double ink) {
    body_ += "<path d=\"" + d + "\"" + paint(fill, ink);
}

void Svg::ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double ink) {
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\"" +
             paint(fill, ink);
}

// The round caps reach half the width past both ends: a width of 8 adds 4 at either end.
void Svg::line(P a, P b, const std::string& color, double width, double opacity) {
    body_ += "<line x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) + "\" y2=\"" + num(b.y) +
             "\" stroke=\"" + color + "\" stroke-width=\"" + num(width) + "\" stroke-linecap=\"round\"";
    if (opacity < 1.0) body_ += " stroke-opacity=\"" + num(opacity) + "\"";
    body_ += "/>";
}

void Svg::stroke(const std::string& d, const std::string& color, double width, double opacity) {
    // Without fill="none" an SVG path is filled black, even when it is open.
    body_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" + num(width) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (opacity < 1.0) body_ += " stroke-opacity=\"" + num(opacity) + "\"";
    body_ += "/>";
}

void Svg::shadow(double cx, double cy, double rx, double ry) {
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) +
             "\" fill=\"#000000\" fill-opacity=\"0.28\"/>";
}

std::string Svg::document() const {
    std::string defs;
    // The map is walked in id order, so the order in which colours were first used does not affect
    // this part.
    for (const auto& [id, d] : defs_) defs += d;
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w_) + "\" height=\"" + num(h_) +
           "\" viewBox=\"0 0 " + num(w_) + " " + num(h_) + "\"><defs>" + defs + "</defs>" + body_ + "</svg>";
}

}  // namespace tower_art
