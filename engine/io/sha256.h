// SHA-256 digests (libcrypto, opened on first use: engine/io/crypto_library.h), as lower-case
// hexadecimal text. Without the library no digest is computed, so none matches an expected one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Empty when the digest cannot be computed.
std::string sha256_hex(std::string_view data);
// Reads the file in chunks, so a large pack never sits in memory whole; nullopt when unreadable
// or the digest cannot be computed.
std::optional<std::string> sha256_file(const std::filesystem::path& path);

}  // namespace engine
