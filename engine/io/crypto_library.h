// libcrypto's digest calls, opened on first use: the program does not link it, so a start that
// checks no download never loads it.
#pragma once

#include <openssl/evp.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/io/shared_libraries.h"

namespace engine {

#define GLOAMRIDE_CRYPTO_ENTRY_POINTS(X) \
    X(EVP_sha256)                        \
    X(EVP_Digest)                        \
    X(EVP_MD_CTX_new)                    \
    X(EVP_MD_CTX_free)                   \
    X(EVP_DigestInit_ex)                 \
    X(EVP_DigestUpdate)                  \
    X(EVP_DigestFinal_ex)

// Every call the SHA-256 digests make, each of the type evp.h declares.
struct CryptoLibrary {
    GLOAMRIDE_CRYPTO_ENTRY_POINTS(GLOAMRIDE_CALL_SLOT)

    // libcrypto by the soname its package installs.
    static std::vector<SharedLibraries::Sonames> default_sonames();
    // Opens the library and fills the table; nullopt and a logged warning (digests are then not
    // computed, so no download passes its check) when it does not load or lacks a call.
    static std::optional<CryptoLibrary> open(const std::vector<SharedLibraries::Sonames>& libraries);
};

// The program's table: opened once, by the first call from whichever thread; nullptr when it
// could not be (warned once).
const CryptoLibrary* crypto_library();

}  // namespace engine
