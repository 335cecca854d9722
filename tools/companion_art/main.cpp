// Draws the companions' portraits and bakes each into a PNG. The same build writes the
// same bytes.
//
//   gloamride_companions portrait <id> <out dir>   <out dir>/<id>.png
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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, WIDTH, HEIGHT);
    cairo_t* cr = cairo_create(surface);
    bool ok = art::render_svg(cr, c->draw(), 0, 0, WIDTH, HEIGHT, "companion art");
    cairo_destroy(cr);
    const fs::path png = out_dir / (id + ".png");
    ok = cairo_surface_write_to_png(surface, png.string().c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

int contact(const fs::path& out) {
    const auto list = companions();
    const double zoom = 0.5;
    const int cell_w = static_cast<int>(WIDTH * zoom), cell_h = static_cast<int>(HEIGHT * zoom);
    const int cols = 5, rows = static_cast<int>((list.size() + cols - 1) / cols);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell_w, rows * cell_h);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.22, 0.2, 0.22);
    cairo_paint(cr);
    cairo_scale(cr, zoom, zoom);
    bool ok = true;
    for (std::size_t i = 0; i < list.size(); ++i)
        ok = art::render_svg(cr, list[i].draw(), static_cast<double>(i % cols) * WIDTH,
                             static_cast<double>(i / cols) * HEIGHT, WIDTH, HEIGHT, "companion art") &&
             ok;
    cairo_destroy(cr);
    ok = cairo_surface_write_to_png(surface, out.string().c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "portrait" && argc == 4) return portrait(argv[2], argv[3]);
    if (mode == "contact" && argc == 3) return contact(argv[2]);
    if (mode == "svg" && argc == 4) {
        const Companion* c = find(argv[2]);
        if (!c) return 2;
        return art::write_text(argv[3], c->draw()) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: gloamride_companions portrait <id> <out dir> | contact <out.png> | svg <id> <out.svg>\n");
    return 2;
}
