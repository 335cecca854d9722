#include "engine/core/task.h"

#include <spdlog/spdlog.h>

#include "engine/core/node.h"
#include "engine/core/scene_tree.h"

namespace engine {

TaskState::~TaskState() {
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

}  // namespace engine
