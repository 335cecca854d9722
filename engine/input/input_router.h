// Routes each input event through the frame's stages in order: the interface
// controls, nodes' input() (top-most first), nodes' unhandled_input(), then the
// pickable areas of the 2D field. Any stage can take the event, which ends its way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/node.h"

namespace engine {

class InputEvent;
class OverlapWorld;
class SceneTree;

// What the interface toolkit offers the router: the focused control hears keys,
// the control under the pointer hears presses. Returns whether a control took ev.
class ControlInputStage {
public:
    virtual ~ControlInputStage() = default;
    virtual bool route(InputEvent& ev) = 0;
};

// Placed under the tree's root; while it is in the tree it routes the tree's input.
class InputRouter : public Node {
public:
    explicit InputRouter(std::string name = "InputRouter") : Node(std::move(name)) {}

    // Not owned; clear it (nullptr) before the stage goes away.
    void set_control_stage(ControlInputStage* stage) { controls_ = stage; }
    // The field whose pickable areas get pointer presses last; screen_to_field maps
    // window pixels into the field's space (identity when empty).
    void set_field(OverlapWorld* world, std::function<Vec2(Vec2)> screen_to_field = {});
    // Touch index 0 also arrives as left mouse presses, releases and motion (on by default).
    void set_emulate_mouse_from_touch(bool on) { emulate_mouse_ = on; }
    bool emulates_mouse_from_touch() const { return emulate_mouse_; }

    // Sends ev through every stage until one takes it.
    void route(SceneTree& tree, InputEvent& ev);

    // A handler that sees every event before the controls (tip cards, keyboard shortcuts);
    // it takes the event by returning true. Higher priority first, then the earlier one.
    // It is dropped when its owner goes and skipped while the owner is outside the tree.
    using EarlyHandler = std::function<bool(InputEvent&)>;
    void add_early_handler(const Node& owner, int priority, EarlyHandler fn);

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    void route_one(SceneTree& tree, InputEvent& ev);

    bool route_early(InputEvent& ev);

    struct Early {
        WeakRef<const Node> owner;
        int priority = 0;
        std::shared_ptr<EarlyHandler> fn;
    };
    std::vector<Early> early_;
    ControlInputStage* controls_ = nullptr;
    NodeRef<OverlapWorld> field_;
    std::function<Vec2(Vec2)> to_field_;
    bool emulate_mouse_ = true;
};

}  // namespace engine
