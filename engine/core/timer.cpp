#include "engine/core/timer.h"

namespace engine {

Timer::Timer(double wait_time_sec, bool one_shot, bool autostart)
    : Node("Timer"), wait_time_sec_(wait_time_sec), one_shot_(one_shot), autostart_(autostart) {}

void Timer::start(double wait_time_sec) {
    if (wait_time_sec > 0.0) wait_time_sec_ = wait_time_sec;
    time_left_sec_ = wait_time_sec_;
    running_ = true;
}

void Timer::stop() {
    running_ = false;
    time_left_sec_ = 0.0;
}

void Timer::on_ready() {
    if (autostart_ && !running_) start();
}

void Timer::process(double dt_sec) {
    if (!running_ || paused_) return;
    time_left_sec_ -= dt_sec;
    // A hair of slack so sums of frame times like 10 x 0.1 s reach a 1 s period.
    if (time_left_sec_ > 1e-9) return;
    if (one_shot_) {
        running_ = false;
        time_left_sec_ = 0.0;
    } else {
        // Keep the rhythm: carry the overshoot into the next period.
        time_left_sec_ += wait_time_sec_;
        if (time_left_sec_ <= 0.0) time_left_sec_ = wait_time_sec_;
    }
    timeout.emit();
}

}  // namespace engine
