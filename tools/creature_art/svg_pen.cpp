/*
 * Turns drawing calls into the text of one SVG picture. Shape calls append elements to body_ in
 * call order, so later shapes cover earlier ones. Gradients are kept apart in defs_, once per id,
 * and shapes refer to them by url. document joins the two without changing either. Each begin
 * needs its own end before that, as nothing here closes an open group.
 */
#include "svg_pen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace creature_art {

// The colour must start with '#', which is dropped to form the id: "#7cb83a" gives "s7cb83a". The
// colour stops come in close pairs, 0.26 to 0.3 and 0.64 to 0.68, so the tones meet in narrow
// steps instead of one long blend. The gradient fits itself to each shape's box, so one definition
// serves shapes of different sizes.
std::string SvgPen::shaded(const std::string& hex) {
    const std::string id = "s" + hex.substr(1);
    if (!defs_.count(id)) {
        const std::string light = tone(hex, 0.28);
        const std::string dark = tone(hex, -0.32);
        defs_[id] = "<linearGradient id=\"" + id +
                    "\" x1=\"0.15\" y1=\"0\" x2=\"0.85\" y2=\"1\">"
                    "<stop offset=\"0\" stop-color=\"" +
                    light +
                    "\"/>"
                    "<stop offset=\"0.26\" stop-color=\"" +
                    light +
                    "\"/>"
                    "<stop offset=\"0.3\" stop-color=\"" +
                    hex +
                    "\"/>"
                    "<stop offset=\"0.64\" stop-color=\"" +
                    hex +
                    "\"/>"
                    "<stop offset=\"0.68\" stop-color=\"" +
                    dark +
                    "\"/>"
                    "<stop offset=\"1\" stop-color=\"" +
                    dark + "\"/></linearGradient>";
    }
    return "url(#" + id + ")";
}

// The "g" prefix keeps this id apart from the shaded one for the same colour.
std::string SvgPen::glow(const std::string& hex) {
    const std::string id = "g" + hex.substr(1);
    if (!defs_.count(id))
        defs_[id] = "<radialGradient id=\"" + id + "\"><stop offset=\"0\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0.85\"/><stop offset=\"0.45\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0.35\"/><stop offset=\"1\" stop-color=\"" + hex +
                    "\" stop-opacity=\"0\"/></radialGradient>";
    return "url(#" + id + ")";
}

void SvgPen::begin(const std::string& transform, double opacity) {
    body_ += "<g";
    if (!transform.empty()) body_ += " transform=\"" + transform + "\"";
    if (opacity < 1.0) body_ += " opacity=\"" + num(opacity) + "\"";
    body_ += ">";
}

void SvgPen::end() { body_ += "</g>"; }

namespace {

// An outline of 0 writes no stroke at all. SVG centres a stroke on the edge, so an outline of 9
// reaches 4.5 beyond the shape and covers 4.5 of its fill.
std::string paint(const std::string& fill, double outline) {
    std::string s = " fill=\"" + fill + "\"";
    if (outline > 0)
        s += " stroke=\"" + std::string(OUTLINE) + "\" stroke-width=\"" + num(outline) +
             "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    return s;
}

}  // namespace

void SvgPen::path(const std::string& d, const std::string& fill, double outline) {
    body_ += "<path d=\"" + d + "\"" + paint(fill, outline) + "/>";
}

void SvgPen::ellipse(double cx, double cy, double rx, double ry, const std::string& fill, double outline) {
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\"" +
             paint(fill, outline) + "/>";
}

void SvgPen::polygon(const std::vector<Pt>& pts, const std::string& fill, double outline) {
    std::string p;
    for (const Pt& pt : pts) p += num(pt.x) + "," + num(pt.y) + " ";
    body_ += "<polygon points=\"" + p + "\"" + paint(fill, outline) + "/>";
}

// The outline is a wider line underneath, so its full width shows on each side: a width of 13 with
// an outline of 9 gives a dark line of 31. The colour should be plain, since a gradient fitted to
// the shape's box does not work on a level or upright line, whose box has no area.
void SvgPen::limb(Pt a, Pt b, double width, const std::string& color, double outline) {
    const std::string xy =
        " x1=\"" + num(a.x) + "\" y1=\"" + num(a.y) + "\" x2=\"" + num(b.x) + "\" y2=\"" + num(b.y) + "\"";
    if (outline > 0)
        body_ += "<line" + xy + " stroke=\"" + OUTLINE + "\" stroke-width=\"" + num(width + outline * 2) +
                 "\" stroke-linecap=\"round\"/>";
    body_ += "<line" + xy + " stroke=\"" + color + "\" stroke-width=\"" + num(width) + "\" stroke-linecap=\"round\"/>";
}

void SvgPen::stroke(const std::string& d, const std::string& color, double width, double opacity) {
    body_ += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color + "\" stroke-width=\"" + num(width) +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
    if (opacity < 1.0) body_ += " stroke-opacity=\"" + num(opacity) + "\"";
    body_ += "/>";
}

void SvgPen::shadow(double cx, double cy, double rx, double ry) {
    // One fixed id is enough, as the colour does not vary. It cannot clash with a shaded id,
    // because "hadow" is not a hex colour.
    if (!defs_.count("shadow"))
        defs_["shadow"] =
            "<radialGradient id=\"shadow\"><stop offset=\"0\" stop-color=\"#140a04\" stop-opacity=\"0.5\"/>"
            "<stop offset=\"0.6\" stop-color=\"#140a04\" stop-opacity=\"0.3\"/>"
            "<stop offset=\"1\" stop-color=\"#140a04\" stop-opacity=\"0\"/></radialGradient>";
    body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) +
             "\" fill=\"url(#shadow)\"/>";
}

std::string SvgPen::document() const {
    std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width_) + "\" height=\"" +
                      std::to_string(height_) + "\" viewBox=\"0 0 " + std::to_string(width_) + " " +
                      std::to_string(height_) + "\"><defs>";
    // The map is sorted by id, so the definitions come out in the same order whichever colour was
    // used first.
    for (const auto& [id, def] : defs_) doc += def;
    doc += "</defs>" + body_ + "</svg>";
    return doc;
}

}  // namespace creature_art
