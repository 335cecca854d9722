/*
 * Links nodes into an owning tree and carries them through entry, readiness and exit. Adding a
 * child under a node in a tree enters the whole new branch from the top down, then readies it from
 * the bottom up; removing one runs the exit before ownership is handed back. Groups, tweens and
 * deferred calls made outside a tree are kept and handed over on entry. Hooks and signals can
 * change the tree while it is being walked, so the loops use indices and check again after calling
 * out.
 */
#include "engine/core/node.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"

namespace engine {

namespace detail {
// Ids start at 1, and the atomic increment gives different callers different ids even across
// threads.
ConnectionId next_connection_id() {
    static std::atomic<ConnectionId> next{1};
    return next++;
}

// Returned by reference so that a walk can install itself and restore the outer one afterwards;
// each thread has its own.
ProcessWalk*& active_process_walk() {
    thread_local ProcessWalk* walk = nullptr;
    return walk;
}
}  // namespace detail

namespace {
std::vector<std::unique_ptr<Tween>>& orphan_tweens() {
    // Tweens made on a node outside any tree wait here until the node enters one.
    static std::vector<std::unique_ptr<Tween>> pending;
    return pending;
}
}  // namespace

Node::Node() : name_("Node") {}
Node::Node(std::string name) : name_(std::move(name)) {}

// Walks can nest, so the serial picks the one whose slot belongs to this node. Tasks are dropped
// before the children, so locals in their frames are destroyed while the children still exist.
Node::~Node() {
    // A walk still to reach this node skips its slot.
    if (walk_serial_ != 0)
        for (detail::ProcessWalk* walk = detail::active_process_walk(); walk; walk = walk->outer)
            if (walk->serial == walk_serial_) {
                (*walk->nodes)[walk_slot_] = nullptr;
                break;
            }
    drop_tasks();
    // Children go first, while this node is still whole.
    while (!children_.empty()) children_.pop_back();
}

void Node::set_name(std::string name) {
    // Setting the same name again emits nothing, so renamed means a real change.
    if (name == name_) return;
    name_ = std::move(name);
    renamed.emit();
}

Node& Node::add_child_node(std::unique_ptr<Node> child) {
    Node& ref = *child;
    if (child->parent_) {
        spdlog::warn("Node: '{}' already has a parent; not added to '{}'", child->name_, name_);
        return ref;
    }
    // Parent and ownership are set before any hook runs, so handlers find the child in its place.
    // Outside a tree that is all; the branch enters later, with its ancestor.
    child->parent_ = this;
    children_.push_back(std::move(child));
    if (tree_) {
        ref.propagate_enter(tree_);
        child_entered_tree.emit(ref);
        ref.propagate_ready();
    }
    return ref;
}

std::unique_ptr<Node> Node::remove_child(Node& child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    // Only a direct child can be removed; for any other node the result is null and nothing is
    // emitted.
    if (it == children_.end()) return nullptr;
    // The exit runs while the child is still linked, so its handlers can use parent() and path().
    if (tree_) {
        child_exiting_tree.emit(child);
        child.propagate_exit();
    }
    // Find again: a listener may have reordered the children.
    it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::reparent(Node& new_parent, bool keep_global_transform) {
    // Moving a node into itself or its own descendants would make a cycle of ownership, so that is
    // refused, as is a node without a parent.
    if (!parent_ || &new_parent == parent_ || is_ancestor_of(new_parent) || &new_parent == this) return;
    if (keep_global_transform) keep_global_transform_begin();
    // Inside a tree this is a full exit and a new entry: running tasks are dropped, while on_ready
    // does not run a second time.
    auto self = parent_->remove_child(*this);
    new_parent.add_child_node(std::move(self));
    if (keep_global_transform) keep_global_transform_end();
}

void Node::move_child(Node& child, int to_index) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == &child; });
    if (it == children_.end()) return;
    auto owned = std::move(*it);
    children_.erase(it);
    const int n = static_cast<int>(children_.size());
    // Negative positions count from the end: with 4 other children, -1 becomes 4 (last) and -2
    // becomes 3. Indices refer to the list after the child was taken out.
    if (to_index < 0) to_index = n + 1 + to_index;
    to_index = std::clamp(to_index, 0, n);
    children_.insert(children_.begin() + to_index, std::move(owned));
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    for (std::size_t i = 0; i < parent_->children_.size(); ++i)
        if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
}

bool Node::is_ancestor_of(const Node& other) const {
    for (Node* p = other.parent_; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// An empty path gives this node itself. Names are matched exactly, and among siblings with the
// same name the first wins.
Node* Node::get_node(std::string_view path) const {
    const Node* cur = this;
    if (!path.empty() && path.front() == '/') {
        while (cur->parent_) cur = cur->parent_;
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        const auto slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        // An absolute path must begin with the root's name: "/root/Hud" climbs to the top, checks
        // "root", then goes on with "Hud".
        if (first != cur->name_) return nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "Hud//Purse" and "Hud/" also resolve.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Node* next = nullptr;
        for (const auto& c : cur->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Node*>(cur);
}

Node* Node::find_node(std::string_view name_or_path, bool recursive) const {
    if (name_or_path.find('/') != std::string_view::npos) return get_node(name_or_path);
    // All direct children are tried before any branch is searched, so a near match beats a deeper
    // one in an earlier branch.
    for (const auto& c : children_)
        if (c->name_ == name_or_path) return c.get();
    if (!recursive) return nullptr;
    for (const auto& c : children_)
        if (Node* found = c->find_node(name_or_path, true)) return found;
    return nullptr;
}

// get_node accepts the result from any node of the same tree, as long as sibling names are unique
// and hold no '/'.
std::string Node::path() const {
    if (!parent_) return "/" + name_;
    return parent_->path() + "/" + name_;
}

void Node::add_to_group(const std::string& group) {
    // The set and the ordered list must change together; the set decides, so a repeated add
    // neither duplicates the entry nor registers twice.
    if (!group_set_.insert(group).second) return;
    groups_.push_back(group);
    if (tree_) tree_->register_group(*this, group);
}

void Node::remove_from_group(const std::string& group) {
    if (group_set_.erase(group) == 0) return;
    groups_.erase(std::find(groups_.begin(), groups_.end(), group));
    if (tree_) tree_->unregister_group(*this, group);
}

bool Node::is_in_group(const std::string& group) const { return group_set_.count(group) != 0; }

void Node::set_meta(const std::string& key, nlohmann::json value) { meta_[key] = std::move(value); }
bool Node::has_meta(const std::string& key) const { return meta_.count(key) > 0; }
nlohmann::json Node::get_meta(const std::string& key, nlohmann::json def) const {
    auto it = meta_.find(key);
    // A key stored with a null value returns that null, not def; has_meta tells the two apart.
    return it == meta_.end() ? def : it->second;
}
void Node::remove_meta(const std::string& key) { meta_.erase(key); }

bool Node::can_process() const {
    if (!tree_) return false;
    const Node* n = this;
    while (n && n->process_mode_ == ProcessMode::Inherit) n = n->parent_;
    // When every node up to the root inherits, the mode is Pausable.
    const ProcessMode mode = n ? n->process_mode_ : ProcessMode::Pausable;
    switch (mode) {
        case ProcessMode::Always:
            return true;
        case ProcessMode::Disabled:
            return false;
        case ProcessMode::WhenPaused:
            return tree_->paused();
        case ProcessMode::Pausable:
        case ProcessMode::Inherit:
            return !tree_->paused();
    }
    return true;
}

bool Node::overrides_process() const {
    // The answer is cached per node. It must not first be asked in a base constructor, where a
    // derived override is not yet reachable.
    if (process_hook_ < 0) {
#if defined(__GNUC__) && !defined(__clang__)
        // GCC hands out the function a virtual call would reach for this object; the empty
        // base is the one a plain Node reaches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wold-style-cast"
        using Hook = void (*)(Node*, double);
        static const Hook base = [] {
            Node probe("Probe");
            return (Hook)(probe.*(&Node::process));
        }();
        Node* self = const_cast<Node*>(this);
        process_hook_ = (Hook)(self->*(&Node::process)) == base ? 0 : 1;
#pragma GCC diagnostic pop
#else
        process_hook_ = 1;  // no way to tell here: every node is called
#endif
    }
    return process_hook_ == 1;
}

void Node::queue_free() {
    // Further calls do nothing, so a node is handed to the tree's queue once.
    if (queued_free_) return;
    queued_free_ = true;
    if (tree_) {
        tree_->queue_free(*this);
    } else if (!parent_) {
        spdlog::debug("Node: queue_free on '{}' outside a tree; the owner frees it", name_);
    }
}

void Node::call_deferred(std::function<void()> fn) {
    if (tree_) {
        // The weak reference drops the call if the node is destroyed before the tree runs it.
        NodeRef<Node> self(this);
        tree_->call_deferred([self, fn = std::move(fn)] {
            if (self) fn();
        });
    } else {
        // Held in order until propagate_enter passes them to the tree; if the node never enters
        // one, they are destroyed unrun with it.
        pending_deferred_.push_back(std::move(fn));
    }
}

void Node::start_task(Task task) {
    auto h = task.release();
    if (!h) return;
    auto state = std::make_shared<TaskState>();
    state->handle = h;
    state->owner = this;
    h.promise().root = state;
    // Listed before the first resume, so code in the task already sees itself counted and
    // drop_tasks can reach it.
    tasks_.push_back(state);
    state->resume(h);
    // Sweeps out this task if it finished at once, along with older finished ones. Done states can
    // stay listed until then, which is why running_task_count checks the flag.
    std::erase_if(tasks_, [](const auto& s) { return s->done; });
}

std::size_t Node::running_task_count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const auto& s) { return !s->done; }));
}

void Node::drop_tasks() {
    // Destroying the frames runs no more of their code; pending waits see the state gone.
    auto tasks = std::move(tasks_);
    // The member list is emptied and every state marked done before any is released, so a
    // destructor that calls back into this node finds no tasks.
    tasks_.clear();
    for (auto& t : tasks) t->done = true;
    tasks.clear();
}

Tween& Node::create_tween() {
    if (tree_) return tree_->create_tween_bound(*this);
    auto& orphans = orphan_tweens();
    // Tweens whose node was destroyed before entering a tree would otherwise pile up in the shared
    // list.
    std::erase_if(orphans, [](const auto& t) { return t->bound_node_gone(); });
    auto t = std::make_unique<Tween>(this);
    Tween& ref = *t;
    orphans.push_back(std::move(t));
    return ref;
}

void Node::propagate_enter(SceneTree* tree) {
    // The tree pointer, groups, tweens and deferred calls are in place before on_enter_tree, so
    // the hook can rely on them. Children enter after their parent.
    tree_ = tree;
    for (const auto& g : groups_) tree->register_group(*this, g);
    // Hand over tweens made before this node was in a tree.
    auto& orphans = orphan_tweens();
    for (auto it = orphans.begin(); it != orphans.end();) {
        if ((*it)->bound_node() == this) {
            tree->adopt_tween(std::move(*it));
            it = orphans.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& fn : pending_deferred_) tree->call_deferred(std::move(fn));
    pending_deferred_.clear();
    on_enter_tree();
    tree_entered.emit();
    tree->node_added.emit(*this);
    // Indexed because a handler may add children and reallocate the vector, which would invalidate
    // an iterator.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Node& c = *children_[i];
        // A child added while this node entered (in on_enter_tree or a handler of its
        // signals) has entered already, through add_child.
        if (c.tree_) continue;
        c.propagate_enter(tree);
        child_entered_tree.emit(c);
    }
}

void Node::propagate_ready() {
    // Children come first, so on_ready can count on a ready branch below. The flag is never
    // cleared here, so a node that leaves and enters again is not readied twice.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_ready();
    if (!ready_done_ && tree_) {
        ready_done_ = true;
        on_ready();
        ready.emit();
    }
}

void Node::propagate_exit() {
    tree_exiting.emit();
    for (std::size_t i = children_.size(); i-- > 0;) {
        // Handlers may remove several children at once, leaving the index past the end.
        if (i >= children_.size()) continue;
        Node& c = *children_[i];
        child_exiting_tree.emit(c);
        c.propagate_exit();
    }
    on_exit_tree();
    // The tree pointer stays set through on_exit_tree and node_removed, so those handlers can
    // still reach the tree; by tree_exited it is null.
    SceneTree* tree = tree_;
    for (const auto& g : groups_) tree->unregister_group(*this, g);
    tree->node_removed.emit(*this);
    // A node leaving the tree stops its tasks: nothing ticks on a detached node.
    drop_tasks();
    tree_ = nullptr;
    tree_exited.emit();
}

}  // namespace engine
