/*
 * Drives a tree of nodes frame by frame. step() advances the clocks, hands out queued input, then
 * runs node processing, timers, tweens and tasks before deferred calls, frees, a waiting scene
 * change and the draw callback. Callbacks may change the tree at nearly any point, so the loops
 * work on lists moved out beforehand, on counts taken at the start, or on references that read
 * null once a node is gone. Pausing is checked by each runner, not folded into the time step.
 */
#include "engine/core/scene_tree.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/task.h"

namespace engine {

const RuntimeContext& context_of(const Node& node) {
    static const RuntimeContext EMPTY;
    return node.tree() ? node.tree()->context() : EMPTY;
}

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->set_process_mode(ProcessMode::Pausable);
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // The root must go here, while the tree is whole: left to member destruction it would outlast
    // groups_ and the queues, which are declared after it.
    tweens_.clear();
    timers_.clear();
    root_->propagate_exit();
    root_.reset();
}

// ---- frame ----------------------------------------------------------------

void SceneTree::step(double dt_sec) {
    if (dt_sec < 0.0) dt_sec = 0.0;
    ++frame_count_;
    last_dt_sec_ = dt_sec;
    // With dt_sec 0.016 and a scale of 0.5, scaled work gets 0.008 and real-time work 0.016. A
    // pause does not zero game_dt; it only holds game_time_sec_.
    const double game_dt = dt_sec * time_scale_;
    real_time_sec_ += dt_sec;
    if (!paused()) game_time_sec_ += game_dt;
    process_frame.emit(dt_sec);

    // Input queued before or during the previous frame.
    std::deque<std::unique_ptr<InputEvent>> events;
    // Swapping the queue out means events pushed by a handler wait for the next frame instead of
    // growing this loop.
    events.swap(input_queue_);
    for (auto& ev : events) {
        if (router_) {
            router_(*this, *ev);
        } else {
            dispatch_to_nodes(*ev, false);
            // The second pass starts only after every node was offered the event and none handled
            // it.
            if (!ev->handled()) dispatch_to_nodes(*ev, true);
        }
    }

    run_process(dt_sec, game_dt);
    run_timers(dt_sec, game_dt);
    run_tweens(dt_sec, game_dt);
    run_tasks(dt_sec, game_dt);
    flush_deferred();

    apply_scene_change();
    if (draw_) draw_(*this);
}

bool SceneTree::apply_scene_change() {
    if (!pending_scene_) return false;
    // Emptied before the factory runs, so a change_scene made while the new scene is built stays
    // pending instead of being lost.
    auto factory = std::move(pending_scene_);
    // The old scene goes before the new one is made, so the two never take memory at once
    // (the factory sees no current scene).
    if (Node* old = current_scene_.get()) root_->remove_child(*old).reset();
    set_current_scene((*factory)());
    // Runs what the new scene queued while being set up, so it takes effect before this frame's
    // draw.
    flush_deferred();
    return true;
}

void SceneTree::collect(Node& n, std::vector<std::shared_ptr<LifeToken>>& out) {
    // Parents come before their children. Life tokens are kept rather than pointers, so a node
    // destroyed during dispatch can be noticed.
    out.push_back(n.life());
    for (const auto& c : n.children_) collect(*c, out);
}

void SceneTree::collect_processing(Node& n, std::vector<Node*>& out, std::uint64_t serial) {
    if (n.overrides_process()) {
        n.walk_serial_ = serial;
        // The slot is the node's index in out, so the list must not be reordered or shortened
        // during the walk.
        n.walk_slot_ = out.size();
        out.push_back(&n);
    }
    for (const auto& c : n.children_) collect_processing(*c, out, serial);
}

void SceneTree::run_process(double real_dt, double game_dt) {
    // Work on a snapshot of the nodes with a process() of their own: nodes added this frame
    // start next frame, nodes gone are skipped (a node destroyed now clears its slot).
    thread_local std::uint64_t last_serial = 0;
    // Moving the spare list out leaves a nested walk to start with its own empty list rather than
    // overwrite this one.
    std::vector<Node*> nodes = std::move(walk_spare_);
    nodes.clear();
    detail::ProcessWalk walk{.nodes = &nodes, .serial = ++last_serial, .outer = detail::active_process_walk()};
    collect_processing(*root_, nodes, walk.serial);
    struct Enter {
        detail::ProcessWalk* walk;
        // Walks form a chain through outer. The destructor puts the previous one back, even when a
        // process() throws.
        explicit Enter(detail::ProcessWalk* w) : walk(w) { detail::active_process_walk() = w; }
        ~Enter() { detail::active_process_walk() = walk->outer; }
    } enter(&walk);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node* n = nodes[i];
        // Checked again for each node, because an earlier process() in this walk may have removed,
        // freed or paused it.
        if (!n || !n->tree_ || n->queued_free_ || !n->processing_ || !n->can_process()) continue;
        n->process(n->real_time_ ? real_dt : game_dt);
    }
    nodes.clear();
    walk_spare_ = std::move(nodes);
}

void SceneTree::run_timers(double real_dt, double game_dt) {
    // Timers made while firing join the list but are not advanced until the next frame.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SceneTreeTimer& t = *timers_[i];
        if (t.fired_) continue;
        if (paused() && !t.process_always_) continue;
        t.time_left_sec_ -= t.ignore_time_scale_ ? real_dt : game_dt;
        // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1.4e-16,
        // which must fire on the tenth step, not the eleventh.
        if (t.time_left_sec_ <= 1e-9) {
            t.time_left_sec_ = 0.0;
            t.fired_ = true;
            t.timeout.emit();
        }
    }
    // Fired timers are destroyed here, so a reference from create_timer must not be kept past the
    // frame it fires in.
    std::erase_if(timers_, [](const auto& t) { return t->fired_; });
}

void SceneTree::run_tweens(double real_dt, double game_dt) {
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tw = *tweens_[i];
        if (!tw.is_valid()) continue;
        // Tested before the pause mode, since a tween whose node is gone would otherwise look
        // unbound in the Bound case and keep running.
        if (tw.bound_node_gone()) {
            tw.kill();
            continue;
        }
        bool runs = true;
        switch (tw.pause_mode()) {
            case TweenPauseMode::Bound: {
                Node* n = tw.bound_node();
                // A bound tween follows its node and stands still while that node is outside the
                // tree; an unbound one follows the tree's pause.
                runs = n ? (n->is_inside_tree() && n->can_process()) : !paused();
                break;
            }
            case TweenPauseMode::Stop:
                runs = !paused();
                break;
            case TweenPauseMode::Process:
                runs = true;
                break;
        }
        if (!runs) continue;
        tw.advance(tw.ignores_time_scale() ? real_dt : game_dt);
    }
    std::erase_if(tweens_, [](const auto& t) { return !t->is_valid(); });
}

void SceneTree::run_tasks(double real_dt, double game_dt) {
    auto waiting = std::move(waiting_tasks_);
    waiting_tasks_.clear();
    std::vector<std::shared_ptr<TaskState>> ready;
    for (auto& weak : waiting) {
        auto state = weak.lock();
        // Tasks that are gone, finished or no longer waiting (a negative wait) drop off the list.
        if (!state || state->done || state->wait_left_sec < 0.0) continue;
        Node* owner = state->owner;
        if (!owner || !owner->tree_ || !owner->can_process()) {
            // The wait is kept as it is, so a paused owner's task resumes with the same time left.
            waiting_tasks_.push_back(state);
            continue;
        }
        state->wait_left_sec -= state->wait_real_time ? real_dt : game_dt;
        if (state->wait_left_sec <= 1e-9)
            ready.push_back(state);
        else
            waiting_tasks_.push_back(state);
    }
    // Resuming comes after the countdown, so a wait started by a resumed task is first counted
    // down next frame.
    for (auto& state : ready) {
        if (state->done) continue;
        state->wait_left_sec = -1.0;
        // The handle is taken out before resuming, because the task may store a new one when it
        // waits again.
        state->resume(std::exchange(state->waiting_handle, {}));
        if (state->done && state->owner) {
            std::erase_if(state->owner->tasks_, [](const auto& s) { return s->done; });
        }
    }
}

void SceneTree::add_waiting_task(const std::shared_ptr<TaskState>& state) { waiting_tasks_.push_back(state); }

void SceneTree::flush_deferred() {
    // Deferred calls may queue more; frees may run more deferred calls. Bounded to stay sane.
    for (int round = 0; round < 64; ++round) {
        if (deferred_.empty() && free_queue_.empty()) return;
        // Calls are moved out first, since each may queue more; those run in the next round, after
        // this round's frees.
        auto calls = std::move(deferred_);
        deferred_.clear();
        for (auto& fn : calls) fn();
        auto frees = std::move(free_queue_);
        free_queue_.clear();
        for (auto& ref : frees) {
            Node* n = ref.get();
            // When a parent and its child are both queued, freeing the parent takes the child
            // along and its reference reads null here.
            if (!n) continue;
            if (n == root_.get()) {
                spdlog::warn("SceneTree: the root cannot be freed");
                continue;
            }
            if (Node* parent = n->parent()) {
                auto owned = parent->remove_child(*n);
                owned.reset();
            }
        }
    }
    spdlog::warn("SceneTree: deferred calls kept queueing more; the rest run next frame");
}

// ---- scenes -------------------------------------------------------------

void SceneTree::change_scene(SceneFactory factory) {
    // A later request in the same frame replaces the earlier one.
    pending_scene_ = std::make_unique<SceneFactory>(std::move(factory));
}

Node& SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    if (Node* old = current_scene_.get()) {
        auto owned = root_->remove_child(*old);
        owned.reset();
    }
    // A null scene becomes an empty node, so the returned reference is valid.
    if (!scene) scene = std::make_unique<Node>("EmptyScene");
    Node& ref = root_->add_child_node(std::move(scene));
    // Set before the signal, so listeners already see the new scene through current_scene().
    current_scene_ = NodeRef<Node>(&ref);
    scene_changed.emit(ref);
    return ref;
}

// ---- time -----------------------------------------------------------------

SceneTreeTimer& SceneTree::create_timer(double seconds, bool process_always, bool ignore_time_scale) {
    timers_.push_back(std::make_unique<SceneTreeTimer>(seconds, process_always, ignore_time_scale));
    return *timers_.back();
}

Tween& SceneTree::create_tween() {
    tweens_.push_back(std::make_unique<Tween>(nullptr));
    return *tweens_.back();
}

Tween& SceneTree::create_tween_bound(Node& node) {
    tweens_.push_back(std::make_unique<Tween>(&node));
    return *tweens_.back();
}

void SceneTree::adopt_tween(std::unique_ptr<Tween> t) { tweens_.push_back(std::move(t)); }

// ---- deferred -------------------------------------------------------------

void SceneTree::call_deferred(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

void SceneTree::queue_free(Node& node) {
    // The flag stops processing and input for the node at once, though it lives until the next
    // flush.
    node.queued_free_ = true;
    free_queue_.emplace_back(&node);
}

// ---- input ----------------------------------------------------------------

void SceneTree::push_input(std::unique_ptr<InputEvent> ev) {
    if (ev) input_queue_.push_back(std::move(ev));
}

void SceneTree::dispatch_to_nodes(InputEvent& ev, bool unhandled) {
    snapshot_.clear();
    collect(*root_, snapshot_);
    // Moved into a local so that a handler dispatching another event can refill snapshot_ without
    // disturbing this loop.
    auto order = std::move(snapshot_);
    snapshot_.clear();
    // Last in tree order is drawn on top, so it hears first.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* n = static_cast<Node*>(static_cast<Tracked*>((*it)->object));
        if (!n || !n->tree_ || n->queued_free_ || !n->can_process()) continue;
        if (unhandled)
            n->unhandled_input(ev);
        else
            n->input(ev);
        if (ev.handled()) return;
    }
}

// ---- groups ---------------------------------------------------------------

void SceneTree::register_group(Node& n, const std::string& group) {
    auto& v = groups_[group];
    // Joining twice keeps one entry, and the list stays in order of joining.
    if (std::find(v.begin(), v.end(), &n) == v.end()) v.push_back(&n);
}

void SceneTree::unregister_group(Node& n, const std::string& group) {
    auto it = groups_.find(group);
    if (it == groups_.end()) return;
    std::erase(it->second, &n);
}

std::vector<Node*> SceneTree::nodes_in_group(const std::string& group) const {
    auto it = groups_.find(group);
    if (it == groups_.end()) return {};
    // Returns a copy, so callers can loop over it while nodes join or leave the group.
    return it->second;
}

Node* SceneTree::first_node_in_group(const std::string& group) const {
    auto it = groups_.find(group);
    return (it == groups_.end() || it->second.empty()) ? nullptr : it->second.front();
}

void SceneTree::call_group(const std::string& group, const std::function<void(Node&)>& fn) {
    // fn may destroy members not yet reached; their references then read null and are skipped.
    // Nodes that join during the call are not visited.
    std::vector<NodeRef<Node>> refs;
    for (Node* n : nodes_in_group(group)) refs.emplace_back(n);
    for (auto& r : refs)
        if (Node* n = r.get()) fn(*n);
}

void SceneTree::quit(int exit_code) {
    // Only records the request and tells listeners; the current frame runs on. Both values are set
    // before the signal so listeners can read them.
    quit_requested_ = true;
    exit_code_ = exit_code;
    quit_request.emit();
}

}  // namespace engine
