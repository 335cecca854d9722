/*
 * Draws SVG text through librsvg onto a cairo context and writes pictures and text to files.
 * write_png owns the surface and lends its context to paint, where a caller can use render_svg.
 */
#include "raster.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <fstream>

namespace art {

bool render_svg(cairo_t* cr, const std::string& svg, double x, double y, double w, double h, const char* tool) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        std::fprintf(stderr, "%s: bad SVG: %s\n", tool, err ? err->message : "?");
        // The error belongs to the caller of librsvg, so it is freed here once printed.
        if (err) g_error_free(err);
        return false;
    }
    const RsvgRectangle viewport{x, y, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    if (!ok) {
        std::fprintf(stderr, "%s: cannot draw: %s\n", tool, err ? err->message : "?");
        if (err) g_error_free(err);
    }
    // Reached after a failed drawing too, so the handle is released either way.
    g_object_unref(handle);
    return ok;
}

bool write_png(const std::filesystem::path& png, int w, int h, const std::function<bool(cairo_t*)>& paint,
               bool opaque) {
    cairo_surface_t* surface = cairo_image_surface_create(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    bool ok = paint(cr);
    cairo_destroy(cr);
    // Writing comes before && ok, so a PNG is written even when paint failed, but the result is
    // still false.
    ok = cairo_surface_write_to_png(surface, png.string().c_str()) == CAIRO_STATUS_SUCCESS && ok;
    cairo_surface_destroy(surface);
    return ok;
}

bool write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace art
