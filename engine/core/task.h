// Coroutine tasks owned by a node: sequences written straight down
// (`co_await wait(1.5); co_await button.pressed;`) that die with their node.
#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/core/signal.h"

namespace engine {

class Node;

// One started task: its root coroutine and what it is waiting for.
struct TaskState {
    std::coroutine_handle<> handle;
    Node* owner = nullptr;
    bool done = false;
    // Pending wait(), counted by the tree; negative when not waiting.
    double wait_left_sec = -1.0;
    bool wait_real_time = false;
    // The innermost frame that waits; differs from handle when tasks await tasks.
    std::coroutine_handle<> waiting_handle;
    ~TaskState();
    // Resumes the root coroutine's innermost suspended frame (the handle given).
    void resume(std::coroutine_handle<> h);
    // Counts the frames of the owner's tree (those the owner processes in) and, at the
    // last, hands the task to the tree's waits so it resumes in that frame's task phase.
    static void wait_frames(const std::shared_ptr<TaskState>& state, int frames);
};

class [[nodiscard]] Task {
public:
    struct promise_type {
        // Weak: the state owns this frame, so a strong link would keep both alive forever.
        std::weak_ptr<TaskState> root;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (auto r = p.root.lock()) r->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }

    // Awaiting a task runs it as a step of the awaiting one.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
            child.promise().root = parent.promise().root;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & noexcept { return Awaiter{h_}; }
    Awaiter operator co_await() && noexcept { return Awaiter{h_}; }

    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

// co_await wait(seconds): game time (scaled, stops while the owner is paused) or real time.
struct WaitAwaiter {
    double seconds = 0.0;
    bool real_time = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitAwaiter wait(double seconds) { return {seconds, false}; }
inline WaitAwaiter wait_real(double seconds) { return {seconds, true}; }

// co_await wait_frames(n): goes on in the n-th frame from now, with the other waits of that
// frame (after timers and tweens). Frames in which the owner is paused do not count; n <= 0
// goes on at once.
struct FramesAwaiter {
    int frames = 0;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) const;
    void await_resume() const noexcept {}
};
inline FramesAwaiter wait_frames(int frames) { return {frames}; }

namespace detail {
template <class... Args>
struct SignalResult {
    using type = std::tuple<Args...>;
};
template <>
struct SignalResult<> {
    using type = std::tuple<>;
};
template <class A>
struct SignalResult<A> {
    using type = std::decay_t<A>;
};
}  // namespace detail

// co_await some_signal; yields its argument (one), a tuple (several) or nothing.
template <class... Args>
struct SignalAwaiter {
    Signal<Args...>* signal;
    using Stored = std::tuple<std::decay_t<Args>...>;
    std::optional<Stored> values;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Task::promise_type> h) {
        std::weak_ptr<TaskState> weak = h.promise().root;
        signal->connect_once(
            [this, h, weak](Args... args) {
                auto state = weak.lock();
                if (!state || state->done) return;
                values.emplace(args...);
                state->resume(h);
            },
            owner_tracked(h));
    }
    auto await_resume() {
        if constexpr (sizeof...(Args) == 0) {
            return;
        } else if constexpr (sizeof...(Args) == 1) {
            return std::get<0>(std::move(*values));
        } else {
            return std::move(*values);
        }
    }

private:
    static const Tracked* owner_tracked(std::coroutine_handle<Task::promise_type> h);
};

const Tracked* task_owner_tracked(const TaskState& state);

template <class... Args>
const Tracked* SignalAwaiter<Args...>::owner_tracked(std::coroutine_handle<Task::promise_type> h) {
    auto root = h.promise().root.lock();
    return root ? task_owner_tracked(*root) : nullptr;
}

template <class... Args>
SignalAwaiter<Args...> operator co_await(Signal<Args...>& s) {
    return SignalAwaiter<Args...>{&s, std::nullopt};
}

}  // namespace engine
