// The warnings logged while one lives, for the Maelstrom's tests.
#pragma once

#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

namespace rift_test {

// Adds an ostream sink to spdlog's default logger when built and takes out that same sink when
// destroyed, so text() and holds() see what the logger passes at warn level or above in between.
class WarningLog {
public:
    WarningLog() : sink_(std::make_shared<spdlog::sinks::ostream_sink_mt>(text_)) {
        sink_->set_level(spdlog::level::warn);
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~WarningLog() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
    std::string text() const { return text_.str(); }
    bool holds(const std::string& words) const { return text().find(words) != std::string::npos; }

private:
    // Declared before sink_, which keeps a reference to this stream from its construction on.
    std::ostringstream text_;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> sink_;
};

}  // namespace rift_test
