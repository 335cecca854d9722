/*
 * Splits the arguments once into two lists and answers switch lookups by scanning them, runtime
 * side first, so the first match decides. No table of known switches exists; lookups compare raw
 * text. Separately, a named file is opened first and then checked and read through that one
 * descriptor, so the check and the read concern the same file.
 */
#include "engine/io/command_line.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
    return from(std::move(args));
}

CommandLine CommandLine::from(std::vector<std::string> args) {
    CommandLine cl;
    if (args.empty()) return cl;
    cl.program = args.front();
    bool after = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // Only the first "--" splits. After the program name, "-s -- a -- b" gives runtime {"-s"}
        // and game {"a", "--", "b"}.
        if (!after && args[i] == "--") {
            after = true;
            continue;
        }
        (after ? cl.game_args : cl.runtime_args).push_back(args[i]);
    }
    return cl;
}

bool CommandLine::has(std::string_view flag) const {
    for (const auto* list : {&runtime_args, &game_args})
        for (const auto& a : *list)
            if (a == flag || (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '='))
                return true;
    return false;
}

std::optional<std::string> CommandLine::value(std::string_view flag) const {
    for (const auto* list : {&runtime_args, &game_args}) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const std::string& a = (*list)[i];
            // The next argument is taken whatever it looks like: "--frames --headless" gives
            // "--headless". A switch that ends its list has no value there, and the search goes
            // on.
            if (a == flag && i + 1 < list->size()) return (*list)[i + 1];
            if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
                return a.substr(flag.size() + 1);
        }
    }
    return std::nullopt;
}

std::vector<std::string> CommandLine::all() const {
    std::vector<std::string> out = runtime_args;
    if (!game_args.empty()) {
        out.emplace_back("--");
        out.insert(out.end(), game_args.begin(), game_args.end());
    }
    return out;
}

std::optional<std::string> read_named_file(const std::string& path, std::size_t max_bytes, std::string& why) {
    // Without O_NONBLOCK, opening a pipe with no writer would wait for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = fmt::format("cannot be read ({})", std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    // One byte past the limit is let in to tell an oversized file from one that just fits: with
    // max_bytes 100, reading stops at 101 and the file is refused. At SIZE_MAX the addition would
    // wrap to 0, so it is skipped.
    const std::size_t cap = max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
    data.resize(std::min<std::size_t>(cap, 64 * 1024));
    std::size_t got = 0;
    while (got < cap) {
        if (got == data.size()) data.resize(std::min(cap, data.size() * 2));
        const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = fmt::format("cannot be read ({})", std::strerror(errno));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > max_bytes) {
        why = fmt::format("is larger than {} bytes", max_bytes);
        return std::nullopt;
    }
    data.resize(got);
    return data;
}

}  // namespace engine
