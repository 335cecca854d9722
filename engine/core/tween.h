// Tweens: timed animation of values as a list of steps, each step a set of tweeners
// running side by side. Progress is normalised once per tweener and then eased.
#pragma once

#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/easing.h"
#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"

namespace engine {

class Node;

using TweenValue = std::variant<double, Vec2, Color>;

// One timed part of a step. Tween drives it as a friend: it resets the clock, calls start() once
// per run of the step, then step() until a value of zero or more comes back.
class Tweener {
public:
    virtual ~Tweener() = default;
    Signal<> finished;

protected:
    friend class Tween;
    // Called when its step starts.
    virtual void start() {}
    // Advances by dt; returns leftover time once finished (>= 0), or -1 while running.
    virtual double step(double dt_sec) = 0;
    double delay_sec_ = 0.0;
    // Counts the delay too, and goes back to zero each time the step starts.
    double elapsed_sec_ = 0.0;
    // Keeps a finished tweener from being stepped again while slower ones in its step still run.
    bool done_ = false;
};

// Animates one value through a setter, from its value when the step starts (or a given one).
class PropertyTweener : public Tweener {
public:
    // With a null target nothing guards the callbacks, so what they capture must outlive the
    // tween.
    PropertyTweener(std::function<TweenValue()> get, std::function<void(const TweenValue&)> set, TweenValue to,
                    double duration_sec, std::shared_ptr<LifeToken> target);

    PropertyTweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    PropertyTweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    PropertyTweener& set_delay(double sec) {
        delay_sec_ = sec;
        return *this;
    }
    // A value of another kind than the final one cannot be blended, so the setter gets the final
    // value right after the delay.
    PropertyTweener& from(TweenValue v) {
        from_ = v;
        has_from_ = true;
        return *this;
    }
    // Undoes from(): the getter is then read when the step starts, before any delay has passed.
    PropertyTweener& from_current() {
        has_from_ = false;
        return *this;
    }
    // The final value is added to the starting one.
    PropertyTweener& as_relative() {
        relative_ = true;
        return *this;
    }

protected:
    void start() override;
    double step(double dt_sec) override;

private:
    std::function<TweenValue()> get_;
    std::function<void(const TweenValue&)> set_;
    // Shared token, not the object itself: it stays readable after the target has died.
    std::shared_ptr<LifeToken> target_;
    TweenValue to_;
    TweenValue from_;
    // start_ and final_ are worked out anew in start(), so from_ and to_ stay as given for the
    // next loop.
    TweenValue start_;
    TweenValue final_;
    double duration_sec_ = 0.0;
    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
    bool has_from_ = false;
    bool relative_ = false;
};

// Calls a setter with values from `from` to `to`.
class MethodTweener : public Tweener {
public:
    // Unlike a property tweener it has no getter, so every loop runs over the same from and to.
    MethodTweener(std::function<void(const TweenValue&)> set, TweenValue from, TweenValue to, double duration_sec,
                  std::shared_ptr<LifeToken> target);
    MethodTweener& set_trans(Trans t) {
        trans_ = t;
        return *this;
    }
    MethodTweener& set_ease(Ease e) {
        ease_ = e;
        return *this;
    }
    MethodTweener& set_delay(double sec) {
        delay_sec_ = sec;
        return *this;
    }

protected:
    double step(double dt_sec) override;

private:
    std::function<void(const TweenValue&)> set_;
    std::shared_ptr<LifeToken> target_;
    TweenValue from_;
    TweenValue to_;
    double duration_sec_ = 0.0;
    Trans trans_ = Trans::Linear;
    Ease ease_ = Ease::InOut;
};

// Fills time without touching a value; alone in a step it is a pause, beside others it sets a
// minimum length.
class IntervalTweener : public Tweener {
public:
    explicit IntervalTweener(double duration_sec) : duration_sec_(duration_sec) {}

protected:
    double step(double dt_sec) override;

private:
    double duration_sec_;
};

// Calls fn once per run of its step, as soon as the delay is over; an empty fn is skipped.
class CallbackTweener : public Tweener {
public:
    CallbackTweener(std::function<void()> fn, std::shared_ptr<LifeToken> target)
        : fn_(std::move(fn)), target_(std::move(target)) {}
    CallbackTweener& set_delay(double sec) {
        delay_sec_ = sec;
        return *this;
    }

protected:
    double step(double dt_sec) override;

private:
    std::function<void()> fn_;
    std::shared_ptr<LifeToken> target_;
};

enum class TweenPauseMode { Bound, Stop, Process };

// Owns its steps and plays them in order; the caller must keep calling advance() until it returns
// false.
class Tween : public Tracked {
public:
    // Bound tweens die with their node; unbound ones belong to the tree.
    explicit Tween(Node* bound = nullptr);

    // Typed helpers: the getter and setter see T, the tween works on TweenValue.
    template <class T>
    PropertyTweener& tween_property(const Tracked* target, std::function<T()> get, std::function<void(T)> set, T to,
                                    double duration_sec) {
        // T must be one of the TweenValue types, as std::get<T> unwraps the value again for the
        // setter.
        return add<PropertyTweener>([get] { return TweenValue(get()); },
                                    [set](const TweenValue& v) { set(std::get<T>(v)); }, TweenValue(to), duration_sec,
                                    target ? target->life() : nullptr);
    }
    template <class T>
    MethodTweener& tween_method(const Tracked* target, std::function<void(T)> set, T from, T to, double duration_sec) {
        return add<MethodTweener>([set](const TweenValue& v) { set(std::get<T>(v)); }, TweenValue(from), TweenValue(to),
                                  duration_sec, target ? target->life() : nullptr);
    }
    IntervalTweener& tween_interval(double duration_sec) { return add<IntervalTweener>(duration_sec); }
    CallbackTweener& tween_callback(std::function<void()> fn, const Tracked* target = nullptr) {
        return add<CallbackTweener>(std::move(fn), target ? target->life() : nullptr);
    }

    // After set_parallel(true) every tweener joins the current step; parallel() does it for the next one only.
    Tween& set_parallel(bool on = true) {
        parallel_all_ = on;
        return *this;
    }
    Tween& parallel() {
        parallel_next_ = true;
        return *this;
    }
    Tween& chain() {
        // Under set_parallel(true), A, B, chain(), C, D gives {A, B} and {C, D}.
        chain_next_ = true;
        return *this;
    }
    // 0 loops forever.
    Tween& set_loops(int loops = 0) {
        loops_ = loops;
        return *this;
    }
    Tween& set_trans(Trans t) {
        // Copied into property and method tweeners as they are added, so earlier ones keep their
        // curve.
        default_trans_ = t;
        return *this;
    }
    Tween& set_ease(Ease e) {
        default_ease_ = e;
        return *this;
    }
    Tween& set_speed_scale(double s) {
        // Multiplies dt in advance(): 0.1 s at scale 2 moves the tween, and elapsed_sec(), by 0.2
        // s.
        speed_scale_ = s;
        return *this;
    }
    Tween& set_ignore_time_scale(bool on = true) {
        // Only stored for the caller: advance() does not read it and takes dt as it comes.
        ignore_time_scale_ = on;
        return *this;
    }
    Tween& set_pause_mode(TweenPauseMode m) {
        pause_mode_ = m;
        return *this;
    }
    bool ignores_time_scale() const { return ignore_time_scale_; }
    TweenPauseMode pause_mode() const { return pause_mode_; }

    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    // Ends the tween without emitting finished; the tweeners stay allocated, so a callback that is
    // running can call it.
    void kill();
    bool is_running() const { return !killed_ && !finished_ && !paused_; }
    bool is_valid() const { return !killed_ && !finished_; }
    int loops_done() const { return loops_done_; }
    double elapsed_sec() const { return total_elapsed_sec_; }

    // Advances by dt; false once the tween is over. Called by the tree.
    bool advance(double dt_sec);
    bool bound_node_gone() const;
    Node* bound_node() const;

    Signal<> finished;
    Signal<int> loop_finished;
    Signal<int> step_finished;

private:
    template <class T, class... A>
    T& add(A&&... args) {
        auto t = std::make_unique<T>(std::forward<A>(args)...);
        // Taken before the move; the reference stays valid as steps_ grows because the tweener
        // itself lives on the heap.
        T& ref = *t;
        // Intervals and callbacks have no curve setters, so this branch must drop out at compile
        // time for them.
        if constexpr (std::is_same_v<T, PropertyTweener> || std::is_same_v<T, MethodTweener>) {
            ref.set_trans(default_trans_);
            ref.set_ease(default_ease_);
        }
        append(std::move(t));
        return ref;
    }
    void append(std::unique_ptr<Tweener> t);

    std::vector<std::vector<std::unique_ptr<Tweener>>> steps_;
    std::shared_ptr<LifeToken> bound_;
    // Tells an unbound tween from one whose node has died; only the latter is killed in advance().
    bool has_bound_ = false;
    std::size_t current_ = 0;
    bool step_started_ = false;
    // One pass by default; set_loops() without an argument makes it endless.
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_scale_ = 1.0;
    double total_elapsed_sec_ = 0.0;
    Trans default_trans_ = Trans::Linear;
    Ease default_ease_ = Ease::InOut;
    TweenPauseMode pause_mode_ = TweenPauseMode::Bound;
    bool parallel_all_ = false;
    bool parallel_next_ = false;
    bool chain_next_ = false;
    bool ignore_time_scale_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool finished_ = false;
};

TweenValue interpolate(const TweenValue& a, const TweenValue& b, double w);
TweenValue add_values(const TweenValue& a, const TweenValue& b);

}  // namespace engine
