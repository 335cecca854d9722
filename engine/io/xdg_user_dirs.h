// The desktop's well-known user folders (the XDG user directories): the downloads folder,
// read from the environment or from the user's user-dirs.dirs without running it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Looks an environment variable up; nothing when it is unset.
using EnvLookup = std::function<std::optional<std::string>(const char* name)>;
// The process's own environment.
std::optional<std::string> process_env(const char* name);

// The value of one `XDG_<NAME>_DIR="..."` line of a user-dirs.dirs text (the last such line
// wins, as when a shell reads the file). Only "$HOME/..." (or "$HOME" itself) and absolute
// paths count, with \" and \\ escapes; nothing else is expanded. A line that names the key
// but does not hold such a value is ignored with a warning.
std::optional<std::filesystem::path> parse_user_dir(std::string_view text, std::string_view name,
                                                    const std::filesystem::path& home);

// The user's home: $HOME when absolute, else the account's home folder.
std::filesystem::path home_dir(const EnvLookup& env);

// The downloads folder, in order: $XDG_DOWNLOAD_DIR when absolute; the XDG_DOWNLOAD_DIR line
// of $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs); ~/Downloads. The folder
// is not created and may not exist.
std::filesystem::path downloads_dir(const EnvLookup& env = process_env);

}  // namespace engine
