// libzip's reading calls, opened on first use: the program does not link it, so a start that
// mounts no pack never loads it (nor the bzip2 and crypto libraries it brings).
#pragma once

#include <zip.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/shared_libraries.h"

namespace engine {

#define GLOAMRIDE_ZIP_ENTRY_POINTS(X) \
    X(zip_open)                       \
    X(zip_discard)                    \
    X(zip_error_init_with_code)       \
    X(zip_error_strerror)             \
    X(zip_error_fini)                 \
    X(zip_get_num_entries)            \
    X(zip_get_name)                   \
    X(zip_name_locate)                \
    X(zip_stat_init)                  \
    X(zip_stat_index)                 \
    X(zip_fopen_index)                \
    X(zip_fread)                      \
    X(zip_fclose)                     \
    X(zip_file_strerror)

// Every call the archive reader makes, each of the type zip.h declares.
struct ZipLibrary {
    GLOAMRIDE_ZIP_ENTRY_POINTS(GLOAMRIDE_CALL_SLOT)

    // libzip by the soname its package installs.
    static std::vector<SharedLibraries::Sonames> default_sonames();
    // Opens the library and fills the table; nullopt and a logged warning (archives then fail
    // to open, as files that are no ZIP do) when it does not load or lacks a call.
    static std::optional<ZipLibrary> open(const std::vector<SharedLibraries::Sonames>& libraries);
};

// The program's table: opened once, by the first call from whichever thread; nullptr when it
// could not be (warned once).
const ZipLibrary* zip_library();

}  // namespace engine
