// The scene-tree node: owns its children, has a name, groups and metadata, and gets
// the per-frame hooks. Behaviour is added by subclassing or by child nodes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/weak_handle.h"

namespace engine {

class SceneTree;
class InputEvent;
class Task;
struct TaskState;
class Tween;

enum class ProcessMode { Inherit, Pausable, WhenPaused, Always, Disabled };

class Node : public Tracked {
public:
    Node();
    explicit Node(std::string name);
    ~Node() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name);

    // ---- children -------------------------------------------------------
    template <class T, class... A>
    T& add_child(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *child;
        add_child_node(std::move(child));
        return ref;
    }
    Node& add_child_node(std::unique_ptr<Node> child);
    // Detaches child and hands it back; the caller decides whether it lives on.
    std::unique_ptr<Node> remove_child(Node& child);
    // Moves this node under new_parent; keeps its on-screen placement when asked.
    void reparent(Node& new_parent, bool keep_global_transform = true);
    void move_child(Node& child, int to_index);
    int index_in_parent() const;

    Node* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    Node* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    bool is_ancestor_of(const Node& other) const;

    // "Hud", "Hud/Purse", "../Map", "/root/Scene"; nullptr when nothing is there.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // A path when the text holds '/', else the first descendant of that name (depth first).
    Node* find_node(std::string_view name_or_path, bool recursive = true) const;
    template <class T>
    T* find(std::string_view name_or_path, bool recursive = true) const {
        return dynamic_cast<T*>(find_node(name_or_path, recursive));
    }
    // First descendant of type T, depth first.
    template <class T>
    T* find_first() const {
        for (const auto& c : children_) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
            if (auto* t = c->template find_first<T>()) return t;
        }
        return nullptr;
    }
    std::string path() const;

    // ---- groups and metadata --------------------------------------------
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    // In the order they were added.
    const std::vector<std::string>& groups() const { return groups_; }

    void set_meta(const std::string& key, nlohmann::json value);
    bool has_meta(const std::string& key) const;
    // The value, or def when missing.
    nlohmann::json get_meta(const std::string& key, nlohmann::json def = nullptr) const;
    void remove_meta(const std::string& key);

    // ---- processing -----------------------------------------------------
    void set_process_mode(ProcessMode m) { process_mode_ = m; }
    ProcessMode process_mode() const { return process_mode_; }
    // Whether this node would be processed now, given pause and inherited modes.
    bool can_process() const;
    void set_processing(bool on) { processing_ = on; }
    bool is_processing() const { return processing_; }
    // A real-time node gets unscaled frame time (still subject to pause).
    void set_real_time(bool on) { real_time_ = on; }
    bool is_real_time() const { return real_time_; }

    // Whether this node's class gives process() a body; the tree's walk skips the rest.
    bool overrides_process() const;

    // Removes and destroys this node at the end of the frame. Safe from any callback.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_free_; }
    // Runs fn at the end of this frame (or at once when not in a tree and no tree will run it).
    void call_deferred(std::function<void()> fn);

    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_done_; }

    // ---- coroutine tasks and tweens bound to this node ------------------
    // Starts a task owned by this node; it dies with the node, never resumed after.
    void start_task(Task task);
    std::size_t running_task_count() const;
    // A tween that is killed when this node goes. Needs the node to be in a tree.
    Tween& create_tween();

    // ---- signals --------------------------------------------------------
    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> tree_exited;
    Signal<Node&> child_entered_tree;
    Signal<Node&> child_exiting_tree;
    Signal<> renamed;

    // What a node is, for the walks up the tree that would otherwise ask dynamic_cast each step.
    enum class Kind : std::uint8_t { Plain, CanvasItem, CanvasLayer };
    Kind kind() const { return kind_; }

protected:
    Node(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
    // A canvas item or layer being destroyed reads as a plain node again, as dynamic_cast sees it.
    void forget_kind() { kind_ = Kind::Plain; }

    virtual void on_enter_tree() {}
    virtual void on_ready() {}
    virtual void on_exit_tree() {}
    virtual void process(double dt_sec) { (void)dt_sec; }
    virtual void input(InputEvent& ev) { (void)ev; }
    virtual void unhandled_input(InputEvent& ev) { (void)ev; }
    // Called on the moving node before reparenting, to read its placement; Node2D overrides.
    virtual void keep_global_transform_begin() {}
    virtual void keep_global_transform_end() {}

private:
    friend class SceneTree;

    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void drop_tasks();

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;            // the order they were added in
    std::unordered_set<std::string> group_set_;  // membership without a scan
    std::unordered_map<std::string, nlohmann::json> meta_;
    std::vector<std::shared_ptr<TaskState>> tasks_;
    std::vector<std::function<void()>> pending_deferred_;
    ProcessMode process_mode_ = ProcessMode::Inherit;
    bool processing_ = true;
    bool real_time_ = false;
    bool queued_free_ = false;
    bool ready_done_ = false;
    Kind kind_ = Kind::Plain;
    mutable std::int8_t process_hook_ = -1;  // -1 not yet known, 0 the empty base, 1 a body
    // This node's place in the process walk running now (serial 0: none), so that a node
    // destroyed during the walk is skipped.
    std::uint64_t walk_serial_ = 0;
    std::size_t walk_slot_ = 0;
};

template <class T = Node>
using NodeRef = WeakRef<T>;

namespace detail {
// A process walk running now: the nodes it will visit, and the walk it runs inside, if any.
struct ProcessWalk {
    std::vector<Node*>* nodes = nullptr;
    std::uint64_t serial = 0;
    ProcessWalk* outer = nullptr;
};
// The innermost process walk running on this thread, or nullptr.
ProcessWalk*& active_process_walk();
}  // namespace detail

}  // namespace engine
