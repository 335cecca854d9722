// Draws the companions' portraits and bakes each into a PNG. The same build writes the
// same bytes.
//
//   gloamride_companions portrait <id> <out dir>   <out dir>/<id>.png
//   gloamride_companions seated <id> <out dir>     <out dir>/<id>.png, the figure on a log by the campfire
//   gloamride_companions contact <out.png>         all ten side by side, for looking at
//   gloamride_companions svg <id> <out.svg>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "companions.h"
#include "raster.h"

namespace fs = std::filesystem;
using namespace companion_art;

namespace {

const Companion* find(const std::string& id) {
    for (const Companion& c : companions())
        if (id == c.id) return &c;
    return nullptr;
}

int portrait(const std::string& id, const fs::path& out_dir) {
    const Companion* c = find(id);
    if (!c) {
        std::fprintf(stderr, "companion art: unknown companion %s\n", id.c_str());
        return 2;
    }
    fs::create_directories(out_dir);
    const bool ok = art::write_png(out_dir / (id + ".png"), WIDTH, HEIGHT, [&](cairo_t* cr) {
        return art::render_svg(cr, c->draw(), 0, 0, WIDTH, HEIGHT, "companion art");
    });
    return ok ? 0 : 1;
}

// The seated figure: the portrait drawn smaller, its hips on the top of a log lying behind
// its legs; the thighs come toward us over the log's edge to the knees, the shins hang down its
// face and the boots stand on the ground just in front of it. Companions sit facing the player
// round the fire.
constexpr int SEATED_W = 520;
constexpr int SEATED_H = 620;
constexpr double SEATED_ZOOM = 0.62;
// How far the log and the legs stand below the place they are drawn at, so that the boots' soles
// are the picture's bottom edge: the screen stands a figure on its seat by that edge.
constexpr double SEAT_DOWN = 30.0;
// The portrait's belt (610 of 930) lands on the log's top edge.
constexpr double SEATED_DROP = 44.0 + SEAT_DOWN;
constexpr double SEATED_TORSO_CUT = 440.0 + SEAT_DOWN;

std::string svg_open() {
    const std::string w = std::to_string(SEATED_W), h = std::to_string(SEATED_H);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w +
           " " + h + "\"><g transform=\"translate(0 " + std::to_string(static_cast<int>(SEAT_DOWN)) + ")\">";
}

std::string svg_close() { return "</g></svg>"; }

// The log they sit on, lying across behind their legs, its cut end to the right.
std::string log_svg() {
    std::string s = svg_open();
    s += "<defs><linearGradient id=\"bark\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" "
         "stop-color=\"#7a5234\"/><stop offset=\"0.45\" stop-color=\"#5a3a22\"/><stop offset=\"1\" "
         "stop-color=\"#2e1d12\"/></linearGradient></defs>";
    s += "<path d=\"M40 432 Q260 414 470 432 L470 522 Q260 538 40 522 Z\" fill=\"url(#bark)\" stroke=\"#1e140e\" "
         "stroke-width=\"5\"/>";
    s += "<ellipse cx=\"470\" cy=\"477\" rx=\"24\" ry=\"45\" fill=\"#b08256\" stroke=\"#1e140e\" "
         "stroke-width=\"5\"/>";
    s += "<ellipse cx=\"470\" cy=\"477\" rx=\"14\" ry=\"28\" fill=\"none\" stroke=\"#7a5234\" "
         "stroke-width=\"3\"/>";
    for (int i = 0; i < 6; ++i) {
        const int x = 70 + i * 64;
        s += "<path d=\"M" + std::to_string(x) + " " + std::to_string(446 + (i % 2) * 10) +
             " q 30 6 52 0\" stroke=\"#2e1d12\" stroke-width=\"3\" fill=\"none\" opacity=\"0.7\"/>";
        s += "<path d=\"M" + std::to_string(x + 20) + " " + std::to_string(492 + (i % 3) * 8) +
             " q 26 5 44 0\" stroke=\"#2e1d12\" stroke-width=\"3\" fill=\"none\" opacity=\"0.6\"/>";
    }
    // The shade the sitter casts on the log's face, under the knees.
    s += "<ellipse cx=\"260\" cy=\"474\" rx=\"96\" ry=\"16\" fill=\"#000000\" opacity=\"0.3\"/>";
    return s + svg_close();
}

// The legs of someone seated, seen from the front and a little above: short thighs coming
// toward us over the log's top to round knees, shins hanging down the log's face, boots turned
// out on the ground in front of it.
std::string legs_svg(const std::string& breeches, const std::string& boots) {
    std::string s = svg_open();
    const std::string line = "\" stroke=\"#1e140e\" stroke-width=\"5\" stroke-linejoin=\"round\"/>";
    // The ground's shadow under the boots.
    s += "<ellipse cx=\"260\" cy=\"570\" rx=\"104\" ry=\"10\" fill=\"#000000\" opacity=\"0.35\"/>";
    // Shins first, so the knees lie over their tops.
    s += "<path d=\"M204 458 L246 458 L240 540 L208 540 Z\" fill=\"" + breeches + line;
    s += "<path d=\"M274 458 L316 458 L312 540 L280 540 Z\" fill=\"" + breeches + line;
    s += "<path d=\"M198 530 L246 530 L250 574 L174 574 Q170 556 192 550 Z\" fill=\"" + boots + line;
    s += "<path d=\"M274 530 L322 530 L346 550 Q350 562 342 574 L270 574 Z\" fill=\"" + boots + line;
    // Thighs, foreshortened, widening from the hips to the knees.
    s += "<path d=\"M198 416 L256 416 L260 450 L190 450 Z\" fill=\"" + breeches + line;
    s += "<path d=\"M264 416 L322 416 L330 450 L260 450 Z\" fill=\"" + breeches + line;
    s += "<ellipse cx=\"225\" cy=\"454\" rx=\"33\" ry=\"17\" fill=\"" + breeches + line;
    s += "<ellipse cx=\"295\" cy=\"454\" rx=\"33\" ry=\"17\" fill=\"" + breeches + line;
    s += "<path d=\"M206 448 q18 -8 36 0 M276 448 q18 -8 36 0\" stroke=\"#ffffff\" stroke-width=\"3\" "
         "fill=\"none\" opacity=\"0.25\"/>";
    return s + svg_close();
}

int seated(const std::string& id, const fs::path& out_dir) {
    const Companion* c = find(id);
    if (!c) {
        std::fprintf(stderr, "companion art: unknown companion %s\n", id.c_str());
        return 2;
    }
    fs::create_directories(out_dir);
    const double w = WIDTH * SEATED_ZOOM, h = HEIGHT * SEATED_ZOOM;
    const bool ok = art::write_png(out_dir / (id + ".png"), SEATED_W, SEATED_H, [&](cairo_t* cr) {
        bool drawn = art::render_svg(cr, log_svg(), 0, 0, SEATED_W, SEATED_H, "companion art");
        // The portrait down to the belt, lowered so the belt rests on the log.
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, SEATED_W, SEATED_TORSO_CUT);
        cairo_clip(cr);
        drawn = art::render_svg(cr, c->draw(), (SEATED_W - w) / 2, SEATED_DROP, w, h, "companion art") && drawn;
        cairo_restore(cr);
        return art::render_svg(cr, legs_svg(c->breeches(), c->boots()), 0, 0, SEATED_W, SEATED_H, "companion art") &&
               drawn;
    });
    return ok ? 0 : 1;
}

int contact(const fs::path& out) {
    const auto list = companions();
    const double zoom = 0.5;
    const int cell_w = static_cast<int>(WIDTH * zoom), cell_h = static_cast<int>(HEIGHT * zoom);
    const int cols = 5, rows = static_cast<int>((list.size() + cols - 1) / cols);
    const bool ok = art::write_png(
        out, cols * cell_w, rows * cell_h,
        [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.22, 0.2, 0.22);
            cairo_paint(cr);
            cairo_scale(cr, zoom, zoom);
            bool drawn = true;
            for (std::size_t i = 0; i < list.size(); ++i)
                drawn = art::render_svg(cr, list[i].draw(), static_cast<double>(i % cols) * WIDTH,
                                        static_cast<double>(i / cols) * HEIGHT, WIDTH, HEIGHT, "companion art") &&
                        drawn;
            return drawn;
        },
        true);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "portrait" && argc == 4) return portrait(argv[2], argv[3]);
    if (mode == "seated" && argc == 4) return seated(argv[2], argv[3]);
    if (mode == "contact" && argc == 3) return contact(argv[2]);
    if (mode == "svg" && argc == 4) {
        const Companion* c = find(argv[2]);
        if (!c) return 2;
        return art::write_text(argv[3], c->draw()) ? 0 : 1;
    }
    std::fprintf(
        stderr,
        "usage: gloamride_companions portrait|seated <id> <out dir> | contact <out.png> | svg <id> <out.svg>\n");
    return 2;
}
