/*
 * Sets up the default spdlog logger and the helpers around it. PrintableFormatter escapes control
 * and direction characters before the console and file sinks write a message, while a Capture
 * hangs its own sink on the default logger and stores the raw payload. init() installs a new
 * logger with fresh sinks, so a Capture made earlier is not carried over to it. Repeating limits
 * how often a message is due.
 */
#include "engine/core/log.h"

#include <fmt/format.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace engine::log {

// Held by both the Capture and its sink, so the entries live as long as either does.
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
        // The base sink's own mutex does not cover the readers in Capture, which lock only this
        // one.
        std::lock_guard lock(state_->mutex);
        state_->entries.push_back({static_cast<int>(msg.level), std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}

private:
    std::shared_ptr<Capture::State> state_;
};
}  // namespace

namespace {
// The logger's pattern over a payload made printable; the colour range it finds is handed
// back to the message the colour sink reads it from.
class PrintableFormatter : public spdlog::formatter {
public:
    // Moving from pattern is fine for inner_ because pattern_, declared first, has already copied
    // it; clone() needs that copy.
    explicit PrintableFormatter(std::string pattern)
        : pattern_(pattern), inner_(std::make_unique<spdlog::pattern_formatter>(std::move(pattern))) {}
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        const std::string text = printable(std::string_view(msg.payload.data(), msg.payload.size()));
        spdlog::details::log_msg safe = msg;
        // The payload is only a view, so text has to outlive the inner format call.
        safe.payload = spdlog::string_view_t(text.data(), text.size());
        inner_->format(safe, dest);
        msg.color_range_start = safe.color_range_start;
        msg.color_range_end = safe.color_range_end;
    }
    std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<PrintableFormatter>(pattern_); }

private:
    std::string pattern_;
    std::unique_ptr<spdlog::pattern_formatter> inner_;
};

// The length of the UTF-8 sequence at text[i] and its code point; 0 when it is not one.
std::size_t utf8_at(std::string_view text, std::size_t i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = b(0);
    std::size_t n = 0;
    if (c < 0x80) return cp = c, 1;
    // C0 and C1 could only begin over-long forms, so they are refused. For the bytes C3 A9 the
    // lead leaves 3, and (3 << 6) | 0x29 gives U+00E9.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    // Must come before the loop, which reads the following bytes without a bounds check.
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Over-long forms, surrogates and values past U+10FFFF are no UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// C1 controls and the marks that set or override text direction, which can make a line display
// differently from its content.
bool hidden_mark(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069);
}
}  // namespace

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = utf8_at(text, i, cp);
        // A malformed or control byte is escaped alone and decoding resumes at the next byte; a
        // newline comes out as \x0a.
        if (n == 0 || cp < 0x20 || cp == 0x7F) {
            out += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[i]));
            ++i;
        } else if (hidden_mark(cp)) {
            out += fmt::format("\\u{{{:04x}}}", static_cast<std::uint32_t>(cp));
            i += n;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

// On true, held receives the number of calls refused since the last true; on false it is left
// untouched. Calls at 0, 10, 59 and 61 seconds give true, false, false, then true with held 2.
bool Repeating::due(std::size_t& held) {
    constexpr double EVERY_SEC = 60.0;
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    std::lock_guard lock(mutex_);
    if (logged_ && now - last_sec_ < EVERY_SEC) {
        ++held_;
        return false;
    }
    held = held_;
    held_ = 0;
    logged_ = true;
    last_sec_ = now;
    return true;
}

// last_sec_ can stay as it is, since due() ignores it while logged_ is false.
void Repeating::reset() {
    std::lock_guard lock(mutex_);
    logged_ = false;
    held_ = 0;
}

void init(const std::string& logger_name, const std::string& file_path) {
    std::vector<spdlog::sink_ptr> sinks;
    sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!file_path.empty()) {
        try {
            // The true empties an existing file. If opening fails, logging goes on with the
            // console sink alone.
            sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file_path, true));
        } catch (const spdlog::spdlog_ex& e) {
            fprintf(stderr, "log: could not open %s: %s\n", file_path.c_str(), e.what());
        }
    }
    auto logger = std::make_shared<spdlog::logger>(logger_name, sinks.begin(), sinks.end());
    logger->set_formatter(std::make_unique<PrintableFormatter>("[%H:%M:%S.%e] [%^%l%$] %v"));
    spdlog::set_default_logger(logger);
}

Capture::Capture() : state_(std::make_shared<State>()) {
    sink_ = std::make_shared<CaptureSink>(state_);
    // sinks() is a plain vector with no lock, so make and destroy a Capture while no other thread
    // is logging.
    spdlog::default_logger()->sinks().push_back(sink_);
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    // Matches by pointer: if the default logger has been replaced since, nothing is found and
    // nothing is erased.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

// Returns a copy, so the caller can walk it while logging goes on.
std::vector<Entry> Capture::entries() const {
    std::lock_guard lock(state_->mutex);
    return state_->entries;
}

bool Capture::contains(std::string_view text) const { return count(text) > 0; }

// Counts entries that hold the text, not occurrences within them; an empty text matches every
// entry.
std::size_t Capture::count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    return static_cast<std::size_t>(std::count_if(state_->entries.begin(), state_->entries.end(), [&](const Entry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

// Counts the warn level alone; errors are not included.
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
