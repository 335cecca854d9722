/*
 * Runs tweens: on each advance() the current step's tweeners move by the scaled frame time, and
 * once all of them are done the spare time flows into the next step or loop. A tweener reports
 * spare time of zero or more when it finishes and -1 while it still runs, and that number drives
 * the loop. Life tokens let a destroyed target or bound node be noticed before a setter or
 * callback runs. Signals fire in the middle of this work, so killed_ is tested again before the
 * loop goes on.
 */
#include "engine/core/tween.h"

#include <spdlog/spdlog.h>

#include "engine/core/node.h"

namespace engine {

TweenValue interpolate(const TweenValue& a, const TweenValue& b, double w) {
    // Values of different kinds cannot be blended, so b comes back at once whatever w is.
    if (a.index() != b.index()) return b;
    if (auto* d = std::get_if<double>(&a)) return lerp(*d, std::get<double>(b), w);
    if (auto* v = std::get_if<Vec2>(&a)) return v->lerp_to(std::get<Vec2>(b), w);
    return std::get<Color>(a).lerp_to(std::get<Color>(b), w);
}

TweenValue add_values(const TweenValue& a, const TweenValue& b) {
    if (a.index() != b.index()) return b;
    if (auto* d = std::get_if<double>(&a)) return *d + std::get<double>(b);
    if (auto* v = std::get_if<Vec2>(&a)) return *v + std::get<Vec2>(b);
    return std::get<Color>(a) + std::get<Color>(b);
}

namespace {
// A null token means that no target was named, which counts as alive; only a token whose object
// was cleared is dead.
bool target_alive(const std::shared_ptr<LifeToken>& t) { return !t || t->object; }

// Shared timing of the tweeners with a duration: returns the leftover time when done, else -1.
double advance_timed(double& elapsed, double delay, double duration, double dt, double& progress) {
    elapsed += dt;
    // With delay 0.5 and duration 1.0, an elapsed time of 1.4 plus dt 0.2 gives local 1.1:
    // progress is 1 and 0.1 s is left over.
    const double local = elapsed - delay;
    if (local < 0.0) {
        // The negative progress tells callers that the delay still runs, as -1 is also returned in
        // mid-animation.
        progress = -1.0;
        return -1.0;
    }
    if (duration <= 0.0 || local >= duration) {
        progress = 1.0;
        return duration <= 0.0 ? local : local - duration;
    }
    progress = local / duration;
    return -1.0;
}
}  // namespace

PropertyTweener::PropertyTweener(std::function<TweenValue()> get, std::function<void(const TweenValue&)> set,
                                 TweenValue to, double duration_sec, std::shared_ptr<LifeToken> target)
    : get_(std::move(get)), set_(std::move(set)), target_(std::move(target)), to_(to), duration_sec_(duration_sec) {}

void PropertyTweener::start() {
    if (!target_alive(target_)) return;
    // Runs again on every loop: without from(), a relative +10 from 0 goes to 10, then to 20 in
    // the second pass, if the getter reads back what the setter wrote.
    start_ = has_from_ ? from_ : get_();
    final_ = relative_ ? add_values(start_, to_) : to_;
}

double PropertyTweener::step(double dt_sec) {
    // A dead target counts as finished with no time left, so the step can go on without it.
    if (!target_alive(target_)) return 0.0;
    double progress = 0.0;
    const double left = advance_timed(elapsed_sec_, delay_sec_, duration_sec_, dt_sec, progress);
    if (progress < 0.0) return -1.0;
    // The first frame past the delay reads the start value if none was given at step start.
    set_(progress >= 1.0 ? final_ : interpolate(start_, final_, ease(progress, trans_, ease_)));
    return left;
}

MethodTweener::MethodTweener(std::function<void(const TweenValue&)> set, TweenValue from, TweenValue to,
                             double duration_sec, std::shared_ptr<LifeToken> target)
    : set_(std::move(set)), target_(std::move(target)), from_(from), to_(to), duration_sec_(duration_sec) {}

double MethodTweener::step(double dt_sec) {
    if (!target_alive(target_)) return 0.0;
    double progress = 0.0;
    const double left = advance_timed(elapsed_sec_, delay_sec_, duration_sec_, dt_sec, progress);
    if (progress < 0.0) return -1.0;
    set_(progress >= 1.0 ? to_ : interpolate(from_, to_, ease(progress, trans_, ease_)));
    return left;
}

double IntervalTweener::step(double dt_sec) {
    double progress = 0.0;
    return advance_timed(elapsed_sec_, 0.0, duration_sec_, dt_sec, progress);
}

double CallbackTweener::step(double dt_sec) {
    double progress = 0.0;
    const double left = advance_timed(elapsed_sec_, delay_sec_, 0.0, dt_sec, progress);
    if (progress < 0.0) return -1.0;
    // A dead target drops the call, but the delay was still waited out.
    if (target_alive(target_) && fn_) fn_();
    return left;
}

Tween::Tween(Node* bound) {
    if (bound) {
        bound_ = bound->life();
        has_bound_ = true;
    }
}

bool Tween::bound_node_gone() const { return has_bound_ && !(bound_ && bound_->object); }

Node* Tween::bound_node() const {
    // The token stores the Tracked address as void*, so the cast must go back through Tracked
    // before reaching Node.
    return (has_bound_ && bound_ && bound_->object) ? static_cast<Node*>(static_cast<Tracked*>(bound_->object))
                                                    : nullptr;
}

void Tween::append(std::unique_ptr<Tweener> t) {
    // A, parallel(), B, C gives the steps {A, B} and {C}; chain() overrides both parallel flags
    // for one tweener.
    const bool join = !steps_.empty() && !chain_next_ && (parallel_all_ || parallel_next_);
    if (join)
        steps_.back().push_back(std::move(t));
    else
        steps_.emplace_back().push_back(std::move(t));
    parallel_next_ = false;
    chain_next_ = false;
}

void Tween::kill() { killed_ = true; }

bool Tween::advance(double dt_sec) {
    if (killed_ || finished_) return false;
    if (bound_node_gone()) {
        killed_ = true;
        return false;
    }
    // Tested after the bound node, so a paused tween still ends when its node is gone.
    if (paused_) return true;
    if (steps_.empty()) {
        finished_ = true;
        finished.emit();
        return false;
    }
    double dt = dt_sec * speed_scale_;
    total_elapsed_sec_ += dt;
    // Carry leftover time from one step into the next, so long frames stay exact.
    int guard = 0;
    while (!killed_) {
        auto& step = steps_[current_];
        if (!step_started_) {
            step_started_ = true;
            for (auto& tw : step) {
                tw->elapsed_sec_ = 0.0;
                tw->done_ = false;
                tw->start();
            }
        }
        double leftover = -1.0;
        bool all_done = true;
        for (std::size_t i = 0; i < step.size(); ++i) {
            Tweener& tw = *step[i];
            if (tw.done_) continue;
            const double left = tw.step(dt);
            if (left >= 0.0) {
                tw.done_ = true;
                // The smallest leftover belongs to the tweener that finished last: 0.3 and 0.1
                // pass 0.1 on.
                leftover = leftover < 0.0 ? left : std::min(leftover, left);
                tw.finished.emit();
                if (killed_) return false;
            } else {
                all_done = false;
            }
        }
        if (!all_done) return true;
        step_started_ = false;
        step_finished.emit(static_cast<int>(current_));
        if (killed_) return false;
        dt = std::max(0.0, leftover);
        ++current_;
        if (current_ >= steps_.size()) {
            current_ = 0;
            ++loops_done_;
            loop_finished.emit(loops_done_);
            if (killed_) return false;
            if (loops_ > 0 && loops_done_ >= loops_) {
                finished_ = true;
                finished.emit();
                return false;
            }
            // An endless loop of zero length would spin forever within one frame.
            if (++guard > 1000 && dt == 0.0) {
                spdlog::warn("Tween: an endless loop takes no time; stopping it");
                finished_ = true;
                finished.emit();
                return false;
            }
        }
    }
    return false;
}

}  // namespace engine
