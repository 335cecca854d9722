// libtheoradec, opened on first use: the program does not link it, so a start that plays no
// video never loads it (Debian's build brings cairo, pixman and two xcb libraries with it).
// The Ogg calls around it come from libogg, which the sound loads at every start anyway.
#pragma once

#include <theora/theoradec.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/shared_libraries.h"

namespace engine {

#define GLOAMRIDE_THEORA_ENTRY_POINTS(X) \
    X(th_info_init)                      \
    X(th_info_clear)                     \
    X(th_comment_init)                   \
    X(th_comment_clear)                  \
    X(th_decode_headerin)                \
    X(th_decode_alloc)                   \
    X(th_decode_free)                    \
    X(th_setup_free)                     \
    X(th_decode_packetin)                \
    X(th_decode_ycbcr_out)

// Every call the video decoder makes, each of the type theoradec.h declares.
struct TheoraLibrary {
    GLOAMRIDE_THEORA_ENTRY_POINTS(GLOAMRIDE_CALL_SLOT)

    // libtheoradec by the soname its package installs.
    static std::vector<SharedLibraries::Sonames> default_sonames();
    // Opens the library and fills the table; nullopt and a logged warning (clips then fail to
    // open, as files that are no Theora video do) when it does not load or lacks a call.
    static std::optional<TheoraLibrary> open(const std::vector<SharedLibraries::Sonames>& libraries);
};

// The program's table: opened once, by the first call from whichever thread; nullptr when it
// could not be (warned once).
const TheoraLibrary* theora_library();

}  // namespace engine
