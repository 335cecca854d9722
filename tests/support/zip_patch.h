// Damaged and lying ZIP archives for the pack-reading tests: entries stored or deflated,
// and the fields of an archive's headers rewritten in place after it is written.
#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Writes one entry, stored as it is (no compression) or deflated.
inline bool write_zip_entry(const std::filesystem::path& file, const std::string& name, const std::string& data,
                            bool stored) {
    int err = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) return false;
    zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
    const zip_int64_t index = src ? zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0 ||
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0) {
        if (index < 0) zip_source_free(src);
        zip_discard(z);
        return false;
    }
    return zip_close(z) == 0;
}

inline std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline bool write_all(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

inline void put_u32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Rewrites the unpacked size that the archive's directories (the central one and the
// entry's local header) give for the first entry.
inline bool declare_unpacked_size(const std::filesystem::path& file, std::uint32_t size) {
    std::string bytes = read_all(file);
    const auto local = bytes.find(std::string("PK\3\4", 4));
    const auto central = bytes.find(std::string("PK\1\2", 4));
    if (local == std::string::npos || central == std::string::npos) return false;
    put_u32(bytes, local + 22, size);
    put_u32(bytes, central + 24, size);
    return write_all(file, bytes);
}

// Flips the bits of one byte of the first entry's data (stored entries: its content).
inline bool flip_data_byte(const std::filesystem::path& file, std::size_t offset_in_data) {
    std::string bytes = read_all(file);
    const auto local = bytes.find(std::string("PK\3\4", 4));
    if (local == std::string::npos) return false;
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
    };
    const std::size_t data = local + 30 + u16(local + 26) + u16(local + 28);
    if (data + offset_in_data >= bytes.size()) return false;
    bytes[data + offset_in_data] = static_cast<char>(~bytes[data + offset_in_data]);
    return write_all(file, bytes);
}

}  // namespace test_support
