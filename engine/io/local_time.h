// Wall-clock times written for people: a Unix time in the local time zone (TZ, else the
// system's zone) through a small pattern.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Writes unix_sec in the local zone. The pattern's conversions: %Y year (four digits or
// more), %m month, %d day, %H hour (00-23), %M minute, %S second, %y two-digit year,
// %j day of the year (001-366), %z offset from UTC ("+0130"), %% a percent sign.
// Anything else is copied as it is, an unknown conversion included, so a pattern from a
// file can never make the formatter read past its arguments. Nothing when the time lies
// outside what the calendar can hold.
//   format_local_time(t, "%Y-%m-%dT%H:%M:%S") -> "2026-12-31T07:05:09"
std::optional<std::string> format_local_time(std::int64_t unix_sec, std::string_view pattern);

// The local date and time as YYYY-MM-DDTHH:MM:SS.
std::optional<std::string> local_iso_time(std::int64_t unix_sec);

}  // namespace engine
