// Draws the battle HUD's two pictures from SVG and bakes them into PNG: the Rift Shard
// beside the Maelstrom purse and the war banner the diamond purse hangs on. The same build
// writes the same bytes.
//
//   gloamride_hud_art all <out dir>     writes <out dir>/assets/ui/rift/rift-shard.png and
//                                       <out dir>/assets/ui/hud/war_banner_purse.png
//   gloamride_hud_art svg <shard|banner> <out.svg>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "raster.h"
#include "svg_text.h"

namespace fs = std::filesystem;
using art::num;

namespace {

constexpr int SHARD_SIDE = 264;
constexpr int BANNER_W = 510;
constexpr int BANNER_H = 340;

std::string header(int w, int h) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
           std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">\n";
}

// A violet crystal shard leaning right: a tall facet pair, a smaller splinter at its foot,
// one highlight from the upper left and the dark warm outline of the game's art.
std::string shard_svg() {
    const std::string ink = "#1e1008";
    std::string s = header(SHARD_SIDE, SHARD_SIDE);
    s += "<defs><linearGradient id=\"body\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#f3b8ff\"/><stop offset=\"0.45\" stop-color=\"#b46be0\"/>"
         "<stop offset=\"1\" stop-color=\"#4b2378\"/></linearGradient></defs>\n";
    s += "<ellipse cx=\"132\" cy=\"236\" rx=\"70\" ry=\"12\" fill=\"#000\" opacity=\"0.28\"/>\n";
    // The splinter behind.
    s += "<path d=\"M70 214 L92 128 L120 206 Z\" fill=\"" + art::tone("#8a4fc2", -0.1) + "\" stroke=\"" + ink +
         "\" stroke-width=\"6\" stroke-linejoin=\"round\"/>\n";
    // The main shard: left face lit, right face in shade.
    s += "<path d=\"M104 226 L118 70 L150 24 L176 96 L164 222 Z\" fill=\"url(#body)\" stroke=\"" + ink +
         "\" stroke-width=\"7\" stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"M150 24 L176 96 L164 222 L140 224 L146 92 Z\" fill=\"#4b2378\" opacity=\"0.55\"/>\n";
    s += "<path d=\"M118 70 L150 24 L146 92 L140 224\" fill=\"none\" stroke=\"#f8dcff\" stroke-width=\"3\" "
         "opacity=\"0.8\" stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"M124 84 L142 52 L138 120 Z\" fill=\"#ffffff\" opacity=\"0.55\"/>\n";
    // A small splinter in front, and two motes of rift light.
    s += "<path d=\"M168 226 L186 160 L204 220 Z\" fill=\"#c98af0\" stroke=\"" + ink +
         "\" stroke-width=\"5\" stroke-linejoin=\"round\"/>\n";
    s += "<circle cx=\"196\" cy=\"74\" r=\"6\" fill=\"#ffd6ff\" opacity=\"0.85\"/>\n";
    s += "<circle cx=\"78\" cy=\"100\" r=\"4\" fill=\"#ffd6ff\" opacity=\"0.7\"/>\n";
    return s + "</svg>\n";
}

// A war banner on a wooden pole: a deep red cloth with gold trim and a swallowtail, hung
// by four rings, with its plain middle left for the purse's icon and digits.
std::string banner_svg() {
    const std::string ink = "#1e1008";
    const double left = 60, right = 450, top = 58, tail = 318, notch = 270;
    std::string s = header(BANNER_W, BANNER_H);
    s += "<defs><linearGradient id=\"cloth\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#7a1f22\"/><stop offset=\"1\" stop-color=\"#4a1014\"/></linearGradient>"
         "<linearGradient id=\"pole\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
         "<stop offset=\"0\" stop-color=\"#a87a4a\"/><stop offset=\"1\" stop-color=\"#5e3d22\"/></linearGradient>"
         "</defs>\n";
    const std::string cloth = "M" + num(left) + " " + num(top) + " L" + num(right) + " " + num(top) + " L" +
                              num(right) + " " + num(tail) + " L" + num((left + right) / 2) + " " + num(notch) + " L" +
                              num(left) + " " + num(tail) + " Z";
    s += "<path d=\"" + cloth + "\" transform=\"translate(6 8)\" fill=\"#000\" opacity=\"0.35\"/>\n";
    s += "<path d=\"" + cloth + "\" fill=\"url(#cloth)\" stroke=\"" + ink +
         "\" stroke-width=\"6\" stroke-linejoin=\"round\"/>\n";
    // Gold trim inside the edge, and two fold shades.
    const double in = 16;
    s += "<path d=\"M" + num(left + in) + " " + num(top + 10) + " L" + num(right - in) + " " + num(top + 10) + " L" +
         num(right - in) + " " + num(tail - 30) + " L" + num((left + right) / 2) + " " + num(notch - 22) + " L" +
         num(left + in) + " " + num(tail - 30) +
         " Z\" fill=\"none\" stroke=\"#d4b47a\" stroke-width=\"5\" "
         "stroke-linejoin=\"round\"/>\n";
    s += "<path d=\"M150 70 C142 160 156 220 148 280\" fill=\"none\" stroke=\"#2c080b\" stroke-width=\"10\" "
         "opacity=\"0.35\"/>\n";
    s += "<path d=\"M360 70 C368 160 352 220 362 280\" fill=\"none\" stroke=\"#2c080b\" stroke-width=\"10\" "
         "opacity=\"0.35\"/>\n";
    // The pole with its finials and the rings that hold the cloth.
    s += "<rect x=\"24\" y=\"34\" width=\"462\" height=\"20\" rx=\"10\" fill=\"url(#pole)\" stroke=\"" + ink +
         "\" stroke-width=\"5\"/>\n";
    for (double x : {24.0, 486.0})
        s += "<circle cx=\"" + num(x) + "\" cy=\"44\" r=\"16\" fill=\"#d4b47a\" stroke=\"" + ink +
             "\" stroke-width=\"5\"/><circle cx=\"" + num(x - 4) + "\" cy=\"39\" r=\"5\" fill=\"#f4e8d2\"/>\n";
    for (double x : {100.0, 200.0, 310.0, 410.0})
        s += "<ellipse cx=\"" + num(x) +
             "\" cy=\"56\" rx=\"12\" ry=\"15\" fill=\"none\" stroke=\"#d4b47a\" "
             "stroke-width=\"5\"/>\n";
    return s + "</svg>\n";
}

bool bake(const std::string& svg, int w, int h, const fs::path& png) {
    std::error_code ec;
    fs::create_directories(png.parent_path(), ec);
    const bool ok =
        art::write_png(png, w, h, [&](cairo_t* cr) { return art::render_svg(cr, svg, 0, 0, w, h, "hud art"); });
    if (!ok) std::fprintf(stderr, "hud art: could not write %s\n", png.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "all" && argc == 3) {
        const fs::path out = argv[2];
        bool ok = bake(shard_svg(), SHARD_SIDE, SHARD_SIDE, out / "assets/ui/rift/rift-shard.png");
        ok = bake(banner_svg(), BANNER_W, BANNER_H, out / "assets/ui/hud/war_banner_purse.png") && ok;
        return ok ? 0 : 1;
    }
    if (mode == "svg" && argc == 4) {
        const std::string which = argv[2];
        if (which != "shard" && which != "banner") return 2;
        return art::write_text(argv[3], which == "shard" ? shard_svg() : banner_svg()) ? 0 : 1;
    }
    std::fprintf(stderr, "usage: gloamride_hud_art all <out dir> | svg <shard|banner> <out.svg>\n");
    return 2;
}
