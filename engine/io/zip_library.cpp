/*
 * Fills the table of libzip calls from the shared library and hands out the program's one copy;
 * SharedLibraries does the binding, from the list of entry points.
 */
#include "engine/io/zip_library.h"

namespace engine {

std::vector<SharedLibraries::Sonames> ZipLibrary::default_sonames() { return {{"libzip.so.4"}}; }

std::optional<ZipLibrary> ZipLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    return SharedLibraries::open_table<ZipLibrary>(libraries, "ZIP archives cannot be opened",
                                                   GLOAMRIDE_BIND_BY_NAME(GLOAMRIDE_ZIP_ENTRY_POINTS));
}

const ZipLibrary* zip_library() { return SharedLibraries::program_table<ZipLibrary>(); }

}  // namespace engine
