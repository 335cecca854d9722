/*
 * Suspends coroutine tasks and gets them going again. Each awaiter locks the task's shared state
 * through the promise, records the waiting handle there and passes the state to the owner's scene
 * tree, at once for a timed wait, after counting frames for a frame wait. Without a state, owner
 * or tree the coroutine stays suspended.
 */
#include "engine/core/task.h"

#include <spdlog/spdlog.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace engine {

TaskState::~TaskState() {
    // Destroying the root frame also destroys the Task objects living in it, and with them the
    // nested child frames.
    if (handle) handle.destroy();
}

void TaskState::resume(std::coroutine_handle<> h) {
    if (done || !h || h.done()) return;
    h.resume();
}

void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        spdlog::error("Task: a task ended with an error — {}", e.what());
    } catch (...) {
        spdlog::error("Task: a task ended with an unknown error");
    }
    if (auto r = root.lock()) r->done = true;
}

const Tracked* task_owner_tracked(const TaskState& state) { return state.owner; }

void WaitAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) const noexcept {
    auto root = h.promise().root.lock();
    if (!root || !root->owner || !root->owner->tree()) {
        spdlog::warn("Task: wait() outside a scene tree never ends");
        return;
    }
    root->wait_left_sec = seconds;
    root->wait_real_time = real_time;
    root->waiting_handle = h;
    root->owner->tree()->add_waiting_task(root);
}

void FramesAwaiter::await_suspend(std::coroutine_handle<Task::promise_type> h) const {
    auto root = h.promise().root.lock();
    if (!root || !root->owner || !root->owner->tree()) {
        spdlog::warn("Task: wait_frames() outside a scene tree never ends");
        return;
    }
    root->waiting_handle = h;
    TaskState::wait_frames(root, frames);
}

void TaskState::wait_frames(const std::shared_ptr<TaskState>& state, int frames) {
    SceneTree* tree = state->owner->tree();
    // The id exists only after connect() returns, so the slot shares a cell that is filled in
    // afterwards.
    auto connection = std::make_shared<ConnectionId>(0);
    std::weak_ptr<TaskState> weak = state;
    // A slot connected now first hears the next frame's start.
    *connection = tree->process_frame.connect(
        [tree, weak, connection, left = frames](double) mutable {
            auto s = weak.lock();
            if (!s || s->done || !s->owner || s->owner->tree() != tree) {
                tree->process_frame.disconnect(*connection);
                return;
            }
            // The pause test comes first, so a paused frame leaves the count alone; with frames =
            // 3, left goes 2, 1, 0 and the third counted frame passes.
            if (!s->owner->can_process() || --left > 0) return;
            tree->process_frame.disconnect(*connection);
            s->wait_left_sec = 0.0;
            s->wait_real_time = true;
            tree->add_waiting_task(s);
        },
        state->owner);
}

}  // namespace engine
