// libcurl, opened on first use: the program does not link it, so a run that sends no request
// never loads it (nor its TLS, resolver and compression libraries).
#pragma once

#include <curl/curl.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/shared_libraries.h"

namespace engine {

// Each call's C name with "curl_" in front (curl.h makes some of those names macros).
#define GLOAMRIDE_CURL_ENTRY_POINTS(X) \
    X(global_init)                     \
    X(easy_init)                       \
    X(easy_cleanup)                    \
    X(easy_setopt)                     \
    X(easy_getinfo)                    \
    X(easy_strerror)                   \
    X(slist_append)                    \
    X(slist_free_all)                  \
    X(multi_init)                      \
    X(multi_cleanup)                   \
    X(multi_add_handle)                \
    X(multi_remove_handle)             \
    X(multi_perform)                   \
    X(multi_info_read)

// Every call the HTTP client makes, each of the type curl.h declares.
struct CurlLibrary {
#define GLOAMRIDE_CURL_SLOT(name) decltype(&::curl_##name) name = nullptr;
    GLOAMRIDE_CURL_ENTRY_POINTS(GLOAMRIDE_CURL_SLOT)
#undef GLOAMRIDE_CURL_SLOT

    // libcurl's soname, then its GnuTLS build's.
    static std::vector<SharedLibraries::Sonames> default_sonames();
    // Opens the library, fills the table and starts curl; nullopt and a logged warning (requests
    // then fail to start, as when offline) when it does not load, lacks a call or will not start.
    static std::optional<CurlLibrary> open(const std::vector<SharedLibraries::Sonames>& libraries);
};

// The program's table: opened once, by the first call from whichever thread; nullptr when it
// could not be (warned once).
const CurlLibrary* curl_library();

}  // namespace engine
