// Read-only access to a ZIP archive (libzip, opened on first use: engine/io/zip_library.h): its
// entries in archive order and the bytes of one entry, checked against its CRC and capped by
// the kind of file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

class ZipArchive {
public:
    // The most an entry of each kind may hold once unpacked. A pack is outside input: a
    // directory that declares more, or data that runs past the cap, is refused unread.
    static constexpr std::uint64_t PICTURE_LIMIT_BYTES = 32ull << 20;  // .png, .svg
    static constexpr std::uint64_t AUDIO_LIMIT_BYTES = 64ull << 20;    // .ogg, .mp3, .wav
    static constexpr std::uint64_t JSON_LIMIT_BYTES = 8ull << 20;      // .json, .tscn, .tres
    static constexpr std::uint64_t OTHER_LIMIT_BYTES = 64ull << 20;    // fonts, video, text, shaders
    // The cap for an entry, from its name's extension (case does not matter).
    static std::uint64_t limit_for(std::string_view entry_name);

    // nullopt (with a warning) when the file is missing or is no ZIP archive, or libzip
    // cannot be opened.
    static std::optional<ZipArchive> open(const std::filesystem::path& path);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const std::filesystem::path& path() const { return path_; }
    // Entry names as stored, in archive order (folders end in '/').
    const std::vector<std::string>& entry_names() const { return names_; }
    bool contains(std::string_view name) const;
    // The whole entry, capped by limit_for(name); nullopt (with a warning) when there is no
    // such entry, it is over the cap, it is cut short or its CRC does not match.
    // Not safe to call from two threads at once on one archive.
    std::optional<std::string> read(std::string_view name) const;
    std::optional<std::string> read(std::string_view name, std::uint64_t limit_bytes) const;
    // The same into bytes, for readers (sound decoders) that keep them as they are.
    std::optional<std::vector<std::uint8_t>> read_bytes(std::string_view name) const;

private:
    struct Closer {
        void operator()(zip* z) const;
    };
    ZipArchive() = default;
    template <class Buffer>
    std::optional<Buffer> read_into(std::string_view name, std::uint64_t limit_bytes) const;

    std::unique_ptr<zip, Closer> zip_;
    std::filesystem::path path_;
    std::vector<std::string> names_;
};

}  // namespace engine
