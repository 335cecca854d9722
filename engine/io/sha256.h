// SHA-256 digests (OpenSSL), as lower-case hexadecimal text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::string sha256_hex(std::string_view data);
// Reads the file in chunks, so a large pack never sits in memory whole; nullopt when unreadable.
std::optional<std::string> sha256_file(const std::filesystem::path& path);

}  // namespace engine
