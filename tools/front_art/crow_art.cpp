// The crow: its four flight poses on one sheet, each drawn inside the outline the game cuts
// it out along, and the same crow painted perched on the title's branch.
#include <cmath>
#include <string>
#include <vector>

#include "front_art.h"
#include "game/front/title_crow_shape.h"
#include "svg_text.h"

namespace front_art {

namespace shape = game::title_crow_shape;
using art::num;

namespace {

// The crow about its head point (sheet pixels, facing right).
std::string crow_drawing(const std::vector<shape::Point>& pts) {
    std::vector<std::pair<double, double>> outline;
    for (const auto& p : pts) outline.emplace_back(p.x, p.y);
    std::string s;
    s += "<path d=\"" + polygon_path(outline) +
         "\" fill=\"url(#crowBody)\" stroke=\"#0a0b10\" stroke-width=\"5\" stroke-linejoin=\"round\"/>";
    // Feathers: strokes from the wing's upper edge toward its root.
    const shape::Point root = {-150, -5};
    for (int i = shape::FIRST_WING + 2; i <= shape::LAST_WING; i += 2) {
        const shape::Point& p = pts[static_cast<std::size_t>(i)];
        const double x2 = p.x + (root.x - p.x) * 0.45, y2 = p.y + (root.y - p.y) * 0.45;
        s += "<line x1=\"" + num(p.x) + "\" y1=\"" + num(p.y) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) +
             "\" stroke=\"#39415a\" stroke-width=\"4\" stroke-linecap=\"round\" opacity=\"0.8\"/>";
    }
    // A sheen along the back and the tail's feather lines.
    s += "<path d=\"M -30 -16 Q -120 -4 -230 32\" fill=\"none\" stroke=\"#4a5674\" stroke-width=\"6\" "
         "stroke-linecap=\"round\" opacity=\"0.7\"/>";
    s += "<path d=\"M -250 52 L -330 60 M -250 64 L -335 76\" stroke=\"#2b3144\" stroke-width=\"4\" "
         "stroke-linecap=\"round\"/>";
    // Beak and eye.
    s += "<path d=\"M 60 12 L 24 -6 L 22 18 Z\" fill=\"#4a4338\" stroke=\"#0a0b10\" stroke-width=\"3\"/>";
    s += "<circle cx=\"6\" cy=\"-8\" r=\"7\" fill=\"#e9c35d\"/><circle cx=\"7\" cy=\"-8\" r=\"3.5\" fill=\"#050505\"/>";
    return s;
}

const char* CROW_DEFS =
    "<defs><linearGradient id=\"crowBody\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
    "<stop offset=\"0\" stop-color=\"#283048\"/><stop offset=\"1\" stop-color=\"#10121b\"/>"
    "</linearGradient></defs>";

}  // namespace

std::string crow_sheet_svg() {
    std::string s = svg_open(shape::SHEET_WIDTH, shape::SHEET_HEIGHT) + CROW_DEFS;
    for (int pose = 0; pose < shape::POSES; ++pose) {
        const shape::Point head = shape::HEAD_POINTS[static_cast<std::size_t>(pose)];
        // Drawn a little inside the traced outline, so the cut never clips the paint.
        std::vector<shape::Point> inner = shape::outline_from_head(pose);
        for (auto& p : inner) p = {p.x * 0.985 - 2.0, p.y * 0.985};
        s += "<g transform=\"translate(" + num(head.x) + " " + num(head.y) + ")\">" + crow_drawing(inner) + "</g>";
    }
    return s + "</svg>";
}

// The crow as it sits on the title's branch: the landing pose with its wing tucked, as
// the live crow sits there.
std::string perched_crow_svg(double perch_x, double perch_y) {
    constexpr double SCALE = 0.31, HEAD_X = 70, HEAD_Y = -45, TUCK_Y = -46.24, TURN = -0.32;
    std::vector<shape::Point> pts = shape::outline_from_head(3);
    for (int i = shape::FIRST_WING; i <= shape::LAST_WING; ++i) {
        shape::Point& p = pts[static_cast<std::size_t>(i)];
        const double local_y = p.y * SCALE + HEAD_Y;
        const double tucked = local_y + (TUCK_Y - local_y) * 0.78;
        p.y = (tucked - HEAD_Y) / SCALE;
    }
    const double deg = TURN * 180.0 / 3.14159265358979;
    return std::string("<g transform=\"translate(") + num(perch_x) + " " + num(perch_y) + ") rotate(" + num(deg) +
           ") translate(" + num(HEAD_X) + " " + num(HEAD_Y) + ") scale(" + num(SCALE) + ")\">" + CROW_DEFS +
           crow_drawing(pts) + "</g>";
}

}  // namespace front_art
