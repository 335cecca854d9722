/*
 * Supplies the table of libtheoradec calls: open() binds every entry point in the header's list by
 * name, and theora_library() hands the same program-wide table to all callers.
 */
#include "engine/render/theora_library.h"

namespace engine {

std::vector<SharedLibraries::Sonames> TheoraLibrary::default_sonames() { return {{"libtheoradec.so.1"}}; }

std::optional<TheoraLibrary> TheoraLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    return SharedLibraries::open_table<TheoraLibrary>(libraries, "Videos cannot be played",
                                                      GLOAMRIDE_BIND_BY_NAME(GLOAMRIDE_THEORA_ENTRY_POINTS));
}

const TheoraLibrary* theora_library() { return SharedLibraries::program_table<TheoraLibrary>(); }

}  // namespace engine
