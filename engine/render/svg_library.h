// librsvg and the cairo and GObject calls that rasterise a document with it, opened on first
// use: the program does not link them, so a start that rasterises no SVG before its first frame
// loads none of them (with their dependencies, about forty libraries).
#pragma once

#include <librsvg/rsvg.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/shared_libraries.h"

namespace engine {

#define GLOAMRIDE_SVG_ENTRY_POINTS(X)           \
    X(rsvg_handle_new_from_data)                \
    X(rsvg_handle_get_intrinsic_size_in_pixels) \
    X(rsvg_handle_get_geometry_for_element)     \
    X(rsvg_handle_render_document)              \
    X(g_object_unref)                           \
    X(g_error_free)                             \
    X(cairo_image_surface_create_for_data)      \
    X(cairo_format_stride_for_width)            \
    X(cairo_surface_status)                     \
    X(cairo_surface_flush)                      \
    X(cairo_surface_destroy)                    \
    X(cairo_create)                             \
    X(cairo_destroy)

// Every call the SVG rasterising makes, each of the type its header declares.
struct SvgLibrary {
    GLOAMRIDE_SVG_ENTRY_POINTS(GLOAMRIDE_CALL_SLOT)

    // librsvg, cairo, GObject and GLib, in that order, each by the soname its package installs.
    static std::vector<SharedLibraries::Sonames> default_sonames();
    // Opens the libraries and fills the table; nullopt and a logged warning (the pictures then
    // fail as unreadable files do) when one does not load or lacks a call.
    static std::optional<SvgLibrary> open(const std::vector<SharedLibraries::Sonames>& libraries);
};

// The program's table: opened once, by the first call from whichever thread; nullptr when it
// could not be (warned once).
const SvgLibrary* svg_library();

}  // namespace engine
