#include "engine/core/log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine::log {

struct Capture::State {
    mutable std::mutex mutex;
    std::vector<Entry> entries;
};

namespace {
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit CaptureSink(std::shared_ptr<Capture::State> state) : state_(std::move(state)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back({static_cast<int>(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::shared_ptr<Capture::State> state_;
};
}  // namespace

void init(const std::string& logger_name, const std::string& file_path) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!file_path.empty()) {
        try {
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file_path, true));
        } catch (const spdlog::spdlog_ex& e) {
            fprintf(stderr, "log: could not open %s: %s\n", file_path.c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>(logger_name, sinks.begin(), sinks.end());
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    spdlog::set_default_logger(logger);
}

Capture::Capture() : state_(std::make_shared<State>()) {
    sink_ = std::make_shared<CaptureSink>(state_);
    spdlog::default_logger()->sinks().push_back(sink_);
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<Entry> Capture::entries() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

std::size_t Capture::count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count_if(state_->entries.begin(), state_->entries.end(), [&](const Entry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

std::size_t Capture::warning_count() const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count_if(state_->entries.begin(), state_->entries.end(),
                                                  [](const Entry& e) { return e.level == spdlog::level::warn; }));
}

void Capture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->entries.clear();
}

}  // namespace engine::log
