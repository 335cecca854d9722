// Draws the campfire's backdrop and bakes it into a PNG. The same build writes the same bytes.
//
//   gloamride_campfire refuge <out.png>
#include <cairo.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "raster.h"
#include "refuge.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "refuge") {
        std::fprintf(stderr, "usage: gloamride_campfire refuge <out.png>\n");
        return 2;
    }
    const std::filesystem::path out = argv[2];
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    const bool ok = art::write_png(out, campfire_art::WIDTH, campfire_art::HEIGHT, [](cairo_t* cr) {
        return art::render_svg(cr, campfire_art::refuge_svg(), 0, 0, campfire_art::WIDTH, campfire_art::HEIGHT,
                               "campfire art");
    });
    return ok ? 0 : 1;
}
