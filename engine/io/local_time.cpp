/*
 * Turns a Unix time into text by breaking it into local calendar fields once, then walking the
 * pattern byte by byte and appending either the byte itself or a formatted field. The ISO form is
 * the same walk with a fixed pattern, so both give nullopt for the same times.
 */
#include "engine/io/local_time.h"

#include <fmt/format.h>

#include <ctime>
#include <limits>

namespace engine {

std::optional<std::string> format_local_time(std::int64_t unix_sec, std::string_view pattern) {
    // Matters where time_t is narrower than 64 bits: the cast below would otherwise turn a far-off
    // time into a wrong date.
    if (unix_sec < std::numeric_limits<std::time_t>::min() || unix_sec > std::numeric_limits<std::time_t>::max())
        return std::nullopt;
    const std::time_t t = static_cast<std::time_t>(unix_sec);
    std::tm tm{};
    ::tzset();  // localtime_r need not notice a changed TZ by itself
    if (!::localtime_r(&t, &tm)) return std::nullopt;
    // Widened before adding 1900, since tm_year near the top of int would overflow.
    const long long year = static_cast<long long>(tm.tm_year) + 1900;

    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A lone percent sign at the very end has no conversion after it and is copied, so the ++i
        // below stays inside the pattern.
        if (c != '%' || i + 1 == pattern.size()) {
            out.push_back(c);
            continue;
        }
        const char conv = pattern[++i];
        switch (conv) {
            case 'Y':
                out += fmt::format("{:04d}", year);
                break;
            case 'y':
                // The remainder of a negative year is negative, so 100 is added first: year -5
                // gives -5, then 95.
                out += fmt::format("{:02d}", ((year % 100) + 100) % 100);
                break;
            case 'm':
                out += fmt::format("{:02d}", tm.tm_mon + 1);
                break;
            case 'd':
                out += fmt::format("{:02d}", tm.tm_mday);
                break;
            case 'H':
                out += fmt::format("{:02d}", tm.tm_hour);
                break;
            case 'M':
                out += fmt::format("{:02d}", tm.tm_min);
                break;
            case 'S':
                out += fmt::format("{:02d}", tm.tm_sec);
                break;
            case 'j':
                out += fmt::format("{:03d}", tm.tm_yday + 1);
                break;
            case 'z': {
                // tm_gmtoff is in seconds east of UTC. The sign is split off so that it appears
                // once: -12600 gives -210 minutes, then 210 / 60 = 3 and 210 % 60 = 30, written
                // "-0330".
                const long offset_min = tm.tm_gmtoff / 60;
                const long a = offset_min < 0 ? -offset_min : offset_min;
                out += fmt::format("{}{:02d}{:02d}", offset_min < 0 ? '-' : '+', a / 60, a % 60);
                break;
            }
            case '%':
                out.push_back('%');
                break;
            default:
                out.push_back('%');
                out.push_back(conv);
        }
    }
    return out;
}

std::optional<std::string> local_iso_time(std::int64_t unix_sec) {
    return format_local_time(unix_sec, "%Y-%m-%dT%H:%M:%S");
}

}  // namespace engine
