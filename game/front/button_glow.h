// The glow state of one button painted into the title picture: how far the hover and the
// press glow have come and where its glint sweep stands. The title feeds these to the
// background's shader each frame.
#pragma once

namespace game {

class ButtonGlow {
public:
    static constexpr double HOVER_RATE = 5.0;
    static constexpr double PRESS_RATE = 12.0;
    // Where a parked sweep stands (outside 0..1, so the shader draws none).
    static constexpr double PARKED = 2.0;

    // period: when the sweep clock wraps; run: how long a sweep lasts; start: the clock's first value.
    ButtonGlow(double period_sec, double run_sec, double start_sec)
        : period_sec_(period_sec), run_sec_(run_sec), clock_sec_(start_sec) {}

    // One frame with motion on; lit: the pointer is over it or it has the focus.
    void step(double dt_sec, bool lit);
    // The pointer came over it or it took the focus: a fresh sweep starts.
    void restart_sweep() { clock_sec_ = 0; }

    double hover() const { return hover_; }
    double press() const { return press_; }
    double clock_sec() const { return clock_sec_; }
    // 0..1 while a sweep runs, PARKED between sweeps.
    double sweep() const { return clock_sec_ < run_sec_ ? clock_sec_ / run_sec_ : PARKED; }

    bool pointer_over = false;
    bool held = false;

private:
    double period_sec_;
    double run_sec_;
    double clock_sec_;
    double hover_ = 0;
    double press_ = 0;
};

}  // namespace game
