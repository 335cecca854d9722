#include "engine/input/input_router.h"

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/input/input_events.h"

namespace engine {

void InputRouter::set_field(OverlapWorld* world, std::function<Vec2(Vec2)> screen_to_field) {
    field_ = world;
    to_field_ = std::move(screen_to_field);
}

void InputRouter::on_enter_tree() {
    tree()->set_input_router([this](SceneTree& t, InputEvent& ev) { route(t, ev); });
}

void InputRouter::on_exit_tree() { tree()->set_input_router({}); }

void InputRouter::add_early_handler(const Node& owner, int priority, EarlyHandler fn) {
    // Kept in order: higher priority first, ties in the order they came.
    auto at = std::find_if(early_.begin(), early_.end(), [&](const Early& e) { return e.priority < priority; });
    early_.insert(at, Early{WeakRef<const Node>(&owner), priority, std::make_shared<EarlyHandler>(std::move(fn))});
}

bool InputRouter::route_early(InputEvent& ev) {
    std::erase_if(early_, [](const Early& e) { return !e.owner; });
    // A copy: a handler may add handlers or free its owner while it runs.
    const std::vector<Early> now = early_;
    for (const Early& e : now) {
        const Node* owner = e.owner.get();
        if (!owner || !owner->is_inside_tree()) continue;
        if ((*e.fn)(ev)) return true;
    }
    return false;
}

void InputRouter::route_one(SceneTree& tree, InputEvent& ev) {
    if (route_early(ev)) ev.set_handled();
    if (ev.handled()) return;
    if (controls_ && controls_->route(ev)) ev.set_handled();
    if (ev.handled()) return;
    tree.dispatch_to_nodes(ev, false);
    if (ev.handled()) return;
    tree.dispatch_to_nodes(ev, true);
    if (ev.handled()) return;
    // The field hears pointer presses only: a press on a plot or a tower picks it.
    auto* press = ev.as<MouseButtonEvent>();
    if (!press || !press->pressed || press->is_wheel()) return;
    OverlapWorld* world = field_.get();
    if (!world) return;
    const Vec2 p = to_field_ ? to_field_(press->position) : press->position;
    world->pick(ev, p);
}

void InputRouter::route(SceneTree& tree, InputEvent& ev) {
    route_one(tree, ev);
    if (!emulate_mouse_) return;
    // The made-up mouse event goes its own way, whoever took the touch.
    if (const auto* touch = ev.as<TouchEvent>(); touch && touch->index == 0) {
        MouseButtonEvent mouse(MouseButton::Left, touch->pressed, touch->position);
        mouse.from_touch = true;
        route_one(tree, mouse);
    } else if (const auto* drag = ev.as<TouchDragEvent>(); drag && drag->index == 0) {
        MouseMotionEvent motion(drag->position, drag->relative);
        motion.button_mask = 1u;  // the left button, held
        motion.from_touch = true;
        route_one(tree, motion);
    }
}

}  // namespace engine
