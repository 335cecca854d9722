/*
 * Fills a table of libcrypto calls by passing library names and a by-name binder to
 * SharedLibraries, through which crypto_library() also gets the program's one table.
 */
#include "engine/io/crypto_library.h"

namespace engine {

std::vector<SharedLibraries::Sonames> CryptoLibrary::default_sonames() { return {{"libcrypto.so.3"}}; }

std::optional<CryptoLibrary> CryptoLibrary::open(const std::vector<SharedLibraries::Sonames>& libraries) {
    return SharedLibraries::open_table<CryptoLibrary>(libraries, "SHA-256 digests cannot be computed",
                                                      GLOAMRIDE_BIND_BY_NAME(GLOAMRIDE_CRYPTO_ENTRY_POINTS));
}

const CryptoLibrary* crypto_library() { return SharedLibraries::program_table<CryptoLibrary>(); }

}  // namespace engine
