/*
 * Fills a table of SVG drawing calls from shared libraries opened at run time.
 */
#include "engine/render/svg_library.h"

namespace engine {

std::vector<SharedLibraries::Sonames> SvgLibrary::default_sonames() {
    return {{"librsvg-2.so.2"}, {"libcairo.so.2"}, {"libgobject-2.0.so.0"}, {"libglib-2.0.so.0"}};
}

std::optional<SvgLibrary> SvgLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    // The list that declares the table's slots also supplies the names to bind, so the two stay in
    // step.
    return SharedLibraries::open_table<SvgLibrary>(libraries, "SVG pictures cannot be drawn",
                                                   GLOAMRIDE_BIND_BY_NAME(GLOAMRIDE_SVG_ENTRY_POINTS));
}

const SvgLibrary* svg_library() { return SharedLibraries::program_table<SvgLibrary>(); }

}  // namespace engine
