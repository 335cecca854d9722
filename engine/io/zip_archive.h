// Read-only access to a ZIP archive (libzip): its entries in archive order and
// the bytes of one entry.
#pragma once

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
    // nullopt (with a warning) when the file is missing or is no ZIP archive.
    static std::optional<ZipArchive> open(const std::filesystem::path& path);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    const std::filesystem::path& path() const { return path_; }
    // Entry names as stored, in archive order (folders end in '/').
    const std::vector<std::string>& entry_names() const { return names_; }
    bool contains(std::string_view name) const;
    // The whole entry; nullopt when there is no such entry or it cannot be read.
    // Not safe to call from two threads at once on one archive.
    std::optional<std::string> read(std::string_view name) const;

private:
    struct Closer {
        void operator()(zip* z) const;
    };
    ZipArchive() = default;
    std::unique_ptr<zip, Closer> zip_;
    std::filesystem::path path_;
    std::vector<std::string> names_;
};

}  // namespace engine
