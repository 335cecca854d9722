// Countdown timers: the Timer node, and the tree's fire-and-forget timers.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Timer : public Node {
public:
    explicit Timer(double wait_time_sec = 1.0, bool one_shot = false, bool autostart = false);

    void start(double wait_time_sec = -1.0);
    void stop();
    bool is_stopped() const { return time_left_sec_ <= 0.0 && !running_; }
    double time_left_sec() const { return running_ ? time_left_sec_ : 0.0; }
    double wait_time_sec() const { return wait_time_sec_; }
    void set_wait_time(double sec) { wait_time_sec_ = sec; }
    bool one_shot() const { return one_shot_; }
    void set_one_shot(bool on) { one_shot_ = on; }
    bool autostart() const { return autostart_; }
    void set_autostart(bool on) { autostart_ = on; }
    // A paused timer keeps its time left.
    void set_paused(bool on) { paused_ = on; }
    bool paused() const { return paused_; }
    // Counts real time when set (ignores the tree's time scale).
    void set_ignore_time_scale(bool on) { set_real_time(on); }

    Signal<> timeout;

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    double wait_time_sec_ = 1.0;
    double time_left_sec_ = 0.0;
    bool one_shot_ = false;
    bool autostart_ = false;
    bool running_ = false;
    bool paused_ = false;
};

// A one-shot timer owned by the tree, made with SceneTree::create_timer.
class SceneTreeTimer : public Tracked {
public:
    SceneTreeTimer(double sec, bool process_always, bool ignore_time_scale)
        : time_left_sec_(sec), process_always_(process_always), ignore_time_scale_(ignore_time_scale) {}

    double time_left_sec() const { return time_left_sec_; }
    void set_time_left(double sec) { time_left_sec_ = sec; }
    bool process_always() const { return process_always_; }
    bool ignores_time_scale() const { return ignore_time_scale_; }

    Signal<> timeout;

private:
    friend class SceneTree;
    double time_left_sec_;
    bool process_always_;
    bool ignore_time_scale_;
    bool fired_ = false;
};

}  // namespace engine
