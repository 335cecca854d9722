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
void init(const std::string& logger_name, const std::string& file_path = {});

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
