/*
 * Finds the user's downloads folder from the environment and the desktop's user-dirs.dirs, reading
 * that file as plain text. downloads_dir runs the search: it asks the EnvLookup it is given, then
 * hands the file's text to parse_user_dir, and falls back to a folder under home_dir. A step that
 * yields nothing lets the next one try, so the search ends in a path even on a bare system. No
 * state is kept between calls.
 */
#include "engine/io/xdg_user_dirs.h"

#include <pwd.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace engine {
namespace {

// user-dirs.dirs holds a handful of short lines; anything much larger is not one.
constexpr std::uintmax_t MAX_USER_DIRS_BYTES = 64 * 1024;

std::string_view trim_left(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

// An empty variable counts like an unset one; the emptiness test must come before front().
bool is_absolute_text(const std::optional<std::string>& s) { return s && !s->empty() && s->front() == '/'; }

// The value after the opening quote, up to the closing one; nothing when unclosed or when it
// holds a control character.
std::optional<std::string> quoted_value(std::string_view rest) {
    // A backslash makes the next character plain, so an escaped quote does not end the value. Text
    // after the closing quote is never looked at, which also lets a line ending in a carriage
    // return pass.
    std::string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '"') return out;
        if (c == '\\') {
            if (++i == rest.size()) return std::nullopt;
            c = rest[i];
        }
        // Tested after the escape is undone, so a backslash cannot bring a control character in.
        // The cast keeps UTF-8 bytes, negative where char is signed, from counting as one.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return std::nullopt;
        out.push_back(c);
    }
    return std::nullopt;
}

std::optional<std::string> read_small_file(const std::filesystem::path& p) {
    std::error_code ec;
    // Leaves out folders, pipes and devices as well as a missing file; a link to a regular file
    // passes.
    if (!std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(p, ec);
    if (ec) return std::nullopt;
    if (size > MAX_USER_DIRS_BYTES) {
        spdlog::warn("XdgUserDirs: '{}' is {} bytes, more than a user-dirs file holds; not read", p.string(), size);
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since its size was asked; only what was read is kept.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

}  // namespace

std::optional<std::string> process_env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

std::optional<std::filesystem::path> parse_user_dir(std::string_view text, std::string_view name,
                                                    const std::filesystem::path& home) {
    const std::string key = "XDG_" + std::string(name) + "_DIR";
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        line = trim_left(line);
        if (!line.starts_with(key)) continue;
        std::string_view rest = trim_left(line.substr(key.size()));
        if (!rest.starts_with('=')) continue;  // another key that starts the same
        rest = trim_left(rest.substr(1));
        std::optional<std::string> value;
        if (rest.starts_with('"')) value = quoted_value(rest.substr(1));
        std::optional<std::filesystem::path> path;
        if (value && (*value == "$HOME" || value->starts_with("$HOME/"))) {
            // Every slash after $HOME goes, so "$HOME//x" cannot turn into the absolute "/x".
            const std::string tail = value->substr(5);
            const auto start = tail.find_first_not_of('/');
            path = start == std::string::npos ? home : home / tail.substr(start);
        } else if (value && value->starts_with('/')) {
            path = std::filesystem::path(*value);
        }
        if (!path) {
            spdlog::warn("XdgUserDirs: ignored {} — only \"$HOME/...\" or an absolute path in quotes is read", key);
            continue;
        }
        // Overwritten by each good line, so the last one wins; a bad line after it leaves it in
        // place. The path is tidied as text only: /data/a/../b becomes /data/b without a look at
        // the disk.
        found = path->lexically_normal();
    }
    return found;
}

std::filesystem::path home_dir(const EnvLookup& env) {
    if (auto home = env("HOME"); is_absolute_text(home)) return *home;
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    // The strings of pw live in buf, so the path must be built from pw_dir before buf goes. A
    // failed lookup, or an entry too long for buf, ends in "/".
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/')
        return result->pw_dir;
    return "/";
}

std::filesystem::path downloads_dir(const EnvLookup& env) {
    if (auto dir = env("XDG_DOWNLOAD_DIR"); is_absolute_text(dir))
        return std::filesystem::path(*dir).lexically_normal();
    const std::filesystem::path home = home_dir(env);
    const auto config_home = env("XDG_CONFIG_HOME");
    const std::filesystem::path config =
        is_absolute_text(config_home) ? std::filesystem::path(*config_home) : home / ".config";
    if (auto text = read_small_file(config / "user-dirs.dirs"))
        if (auto dir = parse_user_dir(*text, "DOWNLOAD", home)) return *dir;
    return home / "Downloads";
}

}  // namespace engine
