// The per-user data folder: $GLOAMRIDE_USER_DIR, else $XDG_DATA_HOME/gloamride,
// else ~/.local/share/gloamride. Paths are relative to it and may not climb out.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UserDir {
public:
    explicit UserDir(std::filesystem::path root);
    // The folder the environment names (created when missing).
    static UserDir from_environment();

    const std::filesystem::path& root() const { return root_; }
    // Absolute path of a relative name; nullopt when the name is absolute or climbs out.
    std::optional<std::filesystem::path> absolute(std::string_view rel) const;

    bool exists(std::string_view rel) const;
    std::optional<std::string> read(std::string_view rel) const;
    // Writes to a temporary file, flushes, syncs it to disk and renames it over the target.
    // On any failure the old file is left whole and false is returned.
    bool write_atomic(std::string_view rel, std::string_view data) const;
    bool rename(std::string_view from_rel, std::string_view to_rel) const;
    bool copy(std::string_view from_rel, std::string_view to_rel) const;
    bool remove(std::string_view rel) const;
    bool make_dir(std::string_view rel) const;
    // Names of the entries of a folder (sorted); empty when missing.
    std::vector<std::string> list(std::string_view rel = {}) const;

private:
    std::filesystem::path root_;
};

}  // namespace engine
