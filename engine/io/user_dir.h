// The per-user data folder, placed where the program says (see UserDirPlace).
// Paths are relative to it and may not climb out, neither by ".." nor through a link: a link
// inside the folder that leads out of it is never followed, for reading, writing or removing.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a program keeps its user folder: the environment variable that names the folder
// outright, else `folder_name` under $XDG_DATA_HOME, else under ~/.local/share.
struct UserDirPlace {
    std::string override_env;
    std::string folder_name;
};

class UserDir {
public:
    explicit UserDir(std::filesystem::path root);
    // The folder the environment gives the program (created when missing).
    static UserDir from_environment(const UserDirPlace& place);

    const std::filesystem::path& root() const { return root_; }
    // Absolute path of a relative name; nullopt when the name is absolute or climbs out, or
    // when a link on its way (itself included) leads out of the folder (one warning per link).
    std::optional<std::filesystem::path> absolute(std::string_view rel) const;

    bool exists(std::string_view rel) const;
    std::optional<std::string> read(std::string_view rel) const;
    // Writes to a new temporary file (created, never opened through a link or over another
    // file), flushes, syncs it to disk and renames it over the target: a target that is a
    // link is replaced by the file, never written through. On any failure the old file is
    // left whole and false is returned.
    bool write_atomic(std::string_view rel, std::string_view data) const;
    bool rename(std::string_view from_rel, std::string_view to_rel) const;
    bool copy(std::string_view from_rel, std::string_view to_rel) const;
    bool remove(std::string_view rel) const;
    bool make_dir(std::string_view rel) const;
    // Names of the entries of a folder (sorted); empty when missing.
    std::vector<std::string> list(std::string_view rel = {}) const;

private:
    // The path of an entry to replace or remove: its folder must stay inside, the entry
    // itself may be a link (the link is what is replaced or removed).
    std::optional<std::filesystem::path> entry(std::string_view rel) const;
    // Whether the path of rel below the root takes no link out of the folder; the last part
    // is looked at only when follow_last.
    bool stays_inside(const std::filesystem::path& rel, bool follow_last) const;

    std::filesystem::path root_;
};

}  // namespace engine
