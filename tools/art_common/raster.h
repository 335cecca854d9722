// Baking generated SVG into pictures: one drawing rendered into a box of a cairo surface, a
// new picture drawn and written as a PNG, and text files written whole. Failures are reported on stderr under the
// tool's name.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <string>

namespace art {

// Renders the SVG document into the box (x, y, w, h) of cr; false, with a message naming
// `tool`, when the document cannot be read or drawn.
bool render_svg(cairo_t* cr, const std::string& svg, double x, double y, double w, double h, const char* tool);
// A new picture of w x h pixels drawn by `paint` and written to png; false when the drawing
// or the writing failed. An opaque picture (a contact sheet) has no alpha channel.
bool write_png(const std::filesystem::path& png, int w, int h, const std::function<bool(cairo_t*)>& paint,
               bool opaque = false);
bool write_text(const std::filesystem::path& path, const std::string& text);

}  // namespace art
