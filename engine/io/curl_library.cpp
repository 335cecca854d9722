/*
 * Binds libcurl's calls into a table and starts the library before handing that table out, so a
 * caller holding one can go straight to making requests.
 */
#include "engine/io/curl_library.h"

#include <spdlog/spdlog.h>

namespace engine {

std::vector<SharedLibraries::Sonames> CurlLibrary::default_sonames() {
    return {{"libcurl.so.4", "libcurl-gnutls.so.4"}};
}

std::optional<CurlLibrary> CurlLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    auto table = SharedLibraries::open_table<CurlLibrary>(
        libraries, "HTTP requests cannot be sent",
        [](const SharedLibraries& opened, CurlLibrary& slots, std::string& missing) {
            bool complete = true;
// bind() stands left of &&, so it runs for every name even after one has failed; swapped, the
// first failure would skip the rest.
#define GLOAMRIDE_CURL_BIND(name) complete = opened.bind(slots.name, "curl_" #name, missing) && complete;
            GLOAMRIDE_CURL_ENTRY_POINTS(GLOAMRIDE_CURL_BIND)
#undef GLOAMRIDE_CURL_BIND
            return complete;
        });
    if (table) {
        if (const CURLcode code = table->global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
            spdlog::warn("HTTP requests cannot be sent: libcurl did not start (code {})", static_cast<int>(code));
            return std::nullopt;
        }
    }
    return table;
}

const CurlLibrary* curl_library() { return SharedLibraries::program_table<CurlLibrary>(); }

}  // namespace engine
