// The command line, split at "--" into the runtime's own arguments and the game's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct CommandLine {
    std::string program;
    std::vector<std::string> runtime_args;  // before "--"
    std::vector<std::string> game_args;     // after "--"

    static CommandLine parse(int argc, const char* const* argv);
    static CommandLine from(std::vector<std::string> args);

    // Whether a switch appears on either side ("--headless", "-s").
    bool has(std::string_view flag) const;
    // The value after a switch ("--frames 120" or "--frames=120").
    std::optional<std::string> value(std::string_view flag) const;
    // Every argument, runtime first, then "--" and the game's (for a restart).
    std::vector<std::string> all() const;
    // A run without display: "-s" or "--script".
    bool is_script_run() const { return has("-s") || has("--script"); }
};

// A file named on the command line, read whole: only a regular file (never a device, a pipe
// or a folder), and never more than max_bytes + 1 bytes of it. Nothing, with the reason in
// why ("is not a regular file", "is larger than N bytes", or the system's), otherwise.
std::optional<std::string> read_named_file(const std::string& path, std::size_t max_bytes, std::string& why);

}  // namespace engine
