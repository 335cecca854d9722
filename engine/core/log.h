// Logging set-up, and a capture that tests use to assert which warnings were written.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace spdlog::sinks {
class sink;
}

namespace engine::log {

// Installs the program's logger under its name (console, and a file when a path is given).
// Every line it writes is made printable first (see printable), whatever a message carries.
void init(const std::string& logger_name, const std::string& file_path = {});

// Text safe for a terminal and a log file: control characters (C0, DEL and C1), the marks
// that turn text around or hide it (U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and
// bytes that are no UTF-8 become escapes such as "\x1b" and "\u{202e}"; the rest is unchanged.
std::string printable(std::string_view text);

// A warning that may come again and again (every save on a full disk): let through the first
// time, then at most once a minute, with the number held back in between.
class Repeating {
public:
    // Whether to log now; held is set to how many were held back since the last line.
    bool due(std::size_t& held);
    // The trouble ended: the next one is logged at once.
    void reset();

private:
    std::mutex mutex_;
    bool logged_ = false;
    double last_sec_ = 0.0;
    std::size_t held_ = 0;
};

struct Entry {
    int level = 0;  // spdlog::level::level_enum value
    std::string text;
};

// Records every message logged while it lives.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Entry> entries() const;
    // Whether any message holds the given text.
    bool contains(std::string_view text) const;
    std::size_t count(std::string_view text) const;
    std::size_t warning_count() const;
    void clear();

    struct State;

private:
    std::shared_ptr<State> state_;
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

}  // namespace engine::log
