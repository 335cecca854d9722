// The scene tree runs frames: input, process, timers/tweens/tasks, deferred calls
// and frees, scene change, draw. step(dt) runs one frame without any window.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/input_event.h"
#include "engine/core/node.h"
#include "engine/core/pause_hold.h"
#include "engine/core/runtime_context.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace engine {

class SceneTree {
public:
    using SceneFactory = std::function<std::unique_ptr<Node>()>;
    using InputRouter = std::function<void(SceneTree&, InputEvent&)>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *root_; }

    // One frame of dt_sec real seconds.
    void step(double dt_sec);
    std::uint64_t frame_count() const { return frame_count_; }
    // Seconds of game time and of real time since the tree started.
    double game_time_sec() const { return game_time_sec_; }
    double real_time_sec() const { return real_time_sec_; }
    double last_frame_dt_sec() const { return last_dt_sec_; }

    void set_time_scale(double s) { time_scale_ = s < 0.0 ? 0.0 : s; }
    double time_scale() const { return time_scale_; }
    // Paused while any hold is held: `auto hold = tree.hold_pause();` pauses until it goes.
    [[nodiscard]] PauseHold hold_pause() { return PauseHold(pause_holds_); }
    bool paused() const { return *pause_holds_ > 0; }
    int pause_hold_count() const { return *pause_holds_; }

    // ---- scenes ---------------------------------------------------------
    Node* current_scene() const { return current_scene_.get(); }
    // Replaces the current scene at the end of this frame; the root's other children survive.
    void change_scene(SceneFactory factory);
    // Whether a change_scene waits for the end of this frame.
    bool scene_change_pending() const { return pending_scene_ != nullptr; }
    // Makes the change that waits now, as the end of the frame would, with the deferred calls it
    // queues; false when none waits. Start-up sets its first screen up this way before the first
    // frame, while the window opens.
    bool apply_scene_change();
    // Replaces the current scene at once (start-up and tests).
    Node& set_current_scene(std::unique_ptr<Node> scene);
    Signal<Node&> scene_changed;

    // ---- time -----------------------------------------------------------
    SceneTreeTimer& create_timer(double seconds, bool process_always = true, bool ignore_time_scale = false);
    // A tween owned by the tree: it outlives screen changes.
    Tween& create_tween();
    Tween& create_tween_bound(Node& node);
    std::size_t active_tween_count() const { return tweens_.size(); }

    // ---- deferred work --------------------------------------------------
    void call_deferred(std::function<void()> fn);
    void queue_free(Node& node);

    // ---- input ----------------------------------------------------------
    void push_input(std::unique_ptr<InputEvent> ev);
    // Replaces the default routing (nodes' input, then unhandled input).
    void set_input_router(InputRouter router) { router_ = std::move(router); }
    // Offers ev to every processing node's input() (unhandled_input() when asked), last drawn first.
    void dispatch_to_nodes(InputEvent& ev, bool unhandled);

    // ---- what nodes load from and play on ------------------------------
    void set_context(const RuntimeContext& context) { context_ = context; }
    const RuntimeContext& context() const { return context_; }

    // ---- drawing --------------------------------------------------------
    void set_draw_callback(std::function<void(SceneTree&)> fn) { draw_ = std::move(fn); }

    // ---- groups ---------------------------------------------------------
    std::vector<Node*> nodes_in_group(const std::string& group) const;
    Node* first_node_in_group(const std::string& group) const;
    void call_group(const std::string& group, const std::function<void(Node&)>& fn);

    // ---- quitting -------------------------------------------------------
    void quit(int exit_code = 0);
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // Every node entering or leaving the tree, in order.
    Signal<Node&> node_added;
    Signal<Node&> node_removed;
    // Emitted at the start of each frame, before input.
    Signal<double> process_frame;
    Signal<> quit_request;

private:
    friend class Node;
    friend struct TaskState;
    friend struct WaitAwaiter;

    void register_group(Node& n, const std::string& group);
    void unregister_group(Node& n, const std::string& group);
    void collect(Node& n, std::vector<std::shared_ptr<LifeToken>>& out);
    void collect_processing(Node& n, std::vector<Node*>& out, std::uint64_t serial);
    void run_process(double real_dt, double game_dt);
    void run_timers(double real_dt, double game_dt);
    void run_tweens(double real_dt, double game_dt);
    void run_tasks(double real_dt, double game_dt);
    void flush_deferred();
    void adopt_tween(std::unique_ptr<Tween> t);
    void add_waiting_task(const std::shared_ptr<TaskState>& state);

    RuntimeContext context_;  // before root_: it outlives the nodes
    std::unique_ptr<Node> root_;
    NodeRef<Node> current_scene_;
    std::unique_ptr<SceneFactory> pending_scene_;
    std::vector<std::unique_ptr<SceneTreeTimer>> timers_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::weak_ptr<TaskState>> waiting_tasks_;
    std::vector<std::function<void()>> deferred_;
    std::vector<NodeRef<Node>> free_queue_;
    std::deque<std::unique_ptr<InputEvent>> input_queue_;
    std::unordered_map<std::string, std::vector<Node*>> groups_;
    std::vector<std::shared_ptr<LifeToken>> snapshot_;
    std::vector<Node*> walk_spare_;  // the process walk's list, kept for its room
    InputRouter router_;
    std::function<void(SceneTree&)> draw_;
    std::uint64_t frame_count_ = 0;
    double time_scale_ = 1.0;
    double game_time_sec_ = 0.0;
    double real_time_sec_ = 0.0;
    double last_dt_sec_ = 0.0;
    std::shared_ptr<int> pause_holds_ = std::make_shared<int>(0);
    bool quit_requested_ = false;
    int exit_code_ = 0;
};

}  // namespace engine
