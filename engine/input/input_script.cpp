/*
 * Keeps input steps sorted by frame and, while in the tree, pushes the due ones at the start of
 * each frame. The building calls all end in event() and return the script, so they can be chained.
 * Makers run only when their step is due, and next_ marks the first step not yet sent.
 */
#include "engine/input/input_script.h"

#include <algorithm>

#include "engine/core/scene_tree.h"

namespace engine {

InputScript& InputScript::event(std::uint64_t frame, Maker make) {
    if (!make) return *this;
    // Insert after every step of the same or an earlier frame, keeping the written order.
    auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), frame,
                               [](std::uint64_t f, const Step& s) { return f < s.frame; });
    // The search starts at next_, so a step added for a past frame still lands among the unsent
    // ones and goes out at the next play_frame.
    steps_.insert(at, Step{frame, std::move(make)});
    return *this;
}

InputScript& InputScript::key_down(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods, bool echo) {
    return event(frame, [=] { return std::make_unique<KeyEvent>(keycode, true, mods, echo); });
}

InputScript& InputScript::key_up(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods) {
    return event(frame, [=] { return std::make_unique<KeyEvent>(keycode, false, mods); });
}

InputScript& InputScript::key(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods) {
    key_down(frame, keycode, mods);
    return key_up(frame, keycode, mods);
}

InputScript& InputScript::click(std::uint64_t frame, Vec2 pos, MouseButton button) {
    event(frame, [=] { return std::make_unique<MouseButtonEvent>(button, true, pos); });
    return event(frame, [=] { return std::make_unique<MouseButtonEvent>(button, false, pos); });
}

void InputScript::on_enter_tree() {
    // Only the frame count restarts on entering again; next_ stays, so steps already sent aren't
    // replayed.
    frame_ = 0;
    // process_frame comes before the frame's input, so what is pushed here is routed this frame.
    connection_ = tree()->process_frame.connect([this](double) { play_frame(); }, this);
}

void InputScript::on_exit_tree() {
    tree()->process_frame.disconnect(connection_);
    connection_ = 0;
}

void InputScript::play_frame() {
    if (!tree()) return;
    while (next_ < steps_.size() && steps_[next_].frame <= frame_) {
        // A maker may return null: nothing is pushed, but the step is still used up.
        if (auto ev = steps_[next_].make()) tree()->push_input(std::move(ev));
        ++next_;
    }
    ++frame_;
}

}  // namespace engine
