// The Maelstrom's tide calendar: which tide runs now, counted in six-week seasons from a start
// date, read on an optional server clock, and forced by the developer menu. One lives as long as
// the game runs (Services::tides()); a test makes its own.
#pragma once

#include <cstdint>
#include <functional>

#include "game/data/rift_tide.h"

namespace game::rift_tide {

class Calendar {
public:
    // Unix seconds of the first tide; 0 or less keeps tides off.
    explicit Calendar(std::int64_t start_unix_sec = FIRST_TIDE_UNIX) : start_(start_unix_sec) {}

    void set_start(std::int64_t unix_sec) { start_ = unix_sec; }
    std::int64_t start() const { return start_; }
    // An optional time source (the Steam server time); answers of 0 or less are ignored.
    void set_clock(std::function<double()> clock) { clock_ = std::move(clock); }
    // −1 follows the calendar, 0 means no tide, n ≥ 1 forces tide n (the developer menu).
    void set_forced(int forced) { forced_ = forced < -1 ? -1 : forced; }
    int forced() const { return forced_; }

    // The tide that counts now: the forced one, else the calendar's.
    int current_number() const { return forced_ >= 0 ? forced_ : calendar_number(); }
    // The calendar's tide now, whatever is forced; 0 for none.
    int calendar_number() const { return number_at(now()); }
    // Unix seconds from the clock, else the system's.
    double now() const;
    int number_at(double unix_sec) const;
    std::int64_t starts_at(int number) const;
    std::int64_t ends_at(int number) const { return starts_at(number) + SECONDS_PER_TIDE; }

private:
    std::int64_t start_ = FIRST_TIDE_UNIX;
    std::function<double()> clock_;
    int forced_ = -1;
};

}  // namespace game::rift_tide
