// background_raster: draws a stage background's SVG into a PNG of the same size, so a
// stage loads a picture instead of rendering vectors. Run by the build for every
// background, and with --alpha for pictures that keep their transparency (the shop's
// supply atlas); the same SVG and library give the same bytes.
//
//   background_raster [--alpha] <in.svg> <out.png>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv) {
    const bool alpha = argc == 4 && std::string_view(argv[1]) == "--alpha";
    if (alpha) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: background_raster [--alpha] <in.svg> <out.png>\n");
        return 2;
    }
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_file(argv[1], &err);
    if (!h) {
        std::fprintf(stderr, "background_raster: %s did not parse: %s\n", argv[1], err ? err->message : "?");
        if (err) g_error_free(err);
        return 1;
    }
    double w = 0, hgt = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w < 1 || hgt < 1 || w > 8192 || hgt > 8192) {
        std::fprintf(stderr, "background_raster: %s has no usable size\n", argv[1]);
        g_object_unref(h);
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                          static_cast<int>(w), static_cast<int>(hgt));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, w, hgt};
    bool ok = rsvg_handle_render_document(h, cr, &viewport, &err);
    if (!ok) {
        std::fprintf(stderr, "background_raster: %s did not render: %s\n", argv[1], err ? err->message : "?");
        if (err) g_error_free(err);
    }
    cairo_destroy(cr);
    g_object_unref(h);
    const std::filesystem::path out = argv[2];
    std::filesystem::create_directories(out.parent_path());
    ok = ok && cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}
