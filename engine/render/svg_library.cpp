#include "engine/render/svg_library.h"

namespace engine {

std::vector<SharedLibraries::Sonames> SvgLibrary::default_sonames() {
    return {{"librsvg-2.so.2"}, {"libcairo.so.2"}, {"libgobject-2.0.so.0"}, {"libglib-2.0.so.0"}};
}

std::optional<SvgLibrary> SvgLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    return SharedLibraries::open_table<SvgLibrary>(
        libraries, "SVG pictures cannot be drawn",
        [](const SharedLibraries& opened, SvgLibrary& table, std::string& missing) {
            bool complete = true;
#define GLOAMRIDE_SVG_BIND(name) complete = opened.bind(table.name, #name, missing) && complete;
            GLOAMRIDE_SVG_ENTRY_POINTS(GLOAMRIDE_SVG_BIND)
#undef GLOAMRIDE_SVG_BIND
            return complete;
        });
}

const SvgLibrary* svg_library() {
    static const std::optional<SvgLibrary> table = SvgLibrary::open(SvgLibrary::default_sonames());
    return table ? &*table : nullptr;
}

}  // namespace engine
