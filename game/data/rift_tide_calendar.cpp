/*
 * Turns a clock reading into a tide number counted from 1, and a tide number back into its
 * starting second.
 */
#include "game/data/rift_tide_calendar.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace game::rift_tide {

double Calendar::now() const {
    if (clock_) {
        const double t = clock_();
        if (std::isfinite(t) && t > 0.0) return t;
    }
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int Calendar::number_at(double unix_sec) const {
    if (start_ <= 0 || !std::isfinite(unix_sec) || unix_sec < static_cast<double>(start_)) return 0;
    const double tides = std::floor((unix_sec - static_cast<double>(start_)) / static_cast<double>(SECONDS_PER_TIDE));
    // Capped before the cast, since a double beyond int's range has no defined conversion. Exactly
    // one SECONDS_PER_TIDE after the start gives tide 2.
    return static_cast<int>(std::min(tides, 2.0e9)) + 1;
}

std::int64_t Calendar::starts_at(int number) const {
    return start_ + (static_cast<std::int64_t>(std::max(number, 1)) - 1) * SECONDS_PER_TIDE;
}

}  // namespace game::rift_tide
