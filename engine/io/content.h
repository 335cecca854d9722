// Packaged content addressed by relative path ("assets/audio/click_1"), with or
// without an extension. Looked up in mounted packs first (the last mounted wins),
// then the content folder, then the generated content of the build tree.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ZipArchive;

class Content {
public:
    // Extensions tried, in order, for a path given without one.
    static const std::vector<std::string>& known_extensions();

    // The roots the build names (GLOAMRIDE_SOURCE_DIR/content and GLOAMRIDE_GENERATED_DIR).
    Content();
    Content(std::filesystem::path content_dir, std::filesystem::path generated_dir);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    // An installed game or a test points the roots elsewhere.
    void set_roots(std::filesystem::path content_dir, std::filesystem::path generated_dir);
    const std::filesystem::path& content_dir() const { return content_dir_; }
    const std::filesystem::path& generated_dir() const { return generated_dir_; }

    // Lays a ZIP pack over the content. Entries that are absolute or climb out are
    // refused one by one with a warning; false when the archive cannot be opened.
    bool mount_pack(const std::filesystem::path& zip_path);
    bool unmount_pack(const std::filesystem::path& zip_path);
    std::vector<std::filesystem::path> mounted_packs() const;

    struct Location {
        enum class Source { Pack, ContentDir, Generated };
        Source source = Source::ContentDir;
        std::string name;            // the relative name found, extension included
        std::filesystem::path file;  // the pack for Source::Pack, else the file itself
    };
    // Where a path resolves; nullopt (silently) when nowhere or when the path is unsafe.
    std::optional<Location> resolve(std::string_view rel) const { return resolve(rel, known_extensions()); }
    // The same, trying only these extensions (in order) for a path given without one:
    // a picture loader asks for {".png", ".svg"} so a stray "coin.json" is never taken.
    std::optional<Location> resolve(std::string_view rel, std::span<const std::string> extensions) const;
    // Never logs: used to probe for optional content.
    bool exists(std::string_view rel) const { return resolve(rel).has_value(); }
    // The bytes of a path; a warning when it is missing. Safe from the loader's worker thread.
    std::optional<std::string> read(std::string_view rel) const;
    // The bytes at a location resolve() gave; a warning when they cannot be read. A pack
    // entry over its kind's cap (ZipArchive::limit_for) or damaged cannot be read.
    std::optional<std::string> read(const Location& location) const;
    // The same as bytes, unpacked once straight into the buffer a sound decoder keeps.
    std::optional<std::vector<std::uint8_t>> read_bytes(const Location& location) const;

    // The scene files (".json") directly in a content folder, from every mounted pack, the
    // content folder and the generated content together: each relative name once
    // ("scenes/levels/stage_1.json"), in byte order. Empty for a missing or unsafe folder.
    std::vector<std::string> list_scenes(std::string_view folder) const;

    // A relative content path: not empty, not absolute, no "." or ".." parts, no backslash.
    static bool is_safe_relative(std::string_view rel);

private:
    struct Pack;

    std::filesystem::path content_dir_;
    std::filesystem::path generated_dir_;
    std::vector<std::unique_ptr<Pack>> packs_;  // in mount order
    mutable std::mutex mutex_;                  // packs_ and the archives' read state
};

}  // namespace engine
