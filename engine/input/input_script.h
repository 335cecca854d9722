// Plays a short script of input into the tree at given frames, for tests and
// recorded demos: key presses, clicks, or any event. Frame 0 is the first frame the
// tree runs after the script joins it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/input/input_events.h"

namespace engine {

class InputScript : public Node {
public:
    using Maker = std::function<std::unique_ptr<InputEvent>()>;

    explicit InputScript(std::string name = "InputScript") : Node(std::move(name)) {}

    // A press and its release in the same frame.
    InputScript& key(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods = {});
    InputScript& key_down(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods = {}, bool echo = false);
    InputScript& key_up(std::uint64_t frame, std::int32_t keycode, KeyModifiers mods = {});
    // A press and its release at pos in the same frame.
    InputScript& click(std::uint64_t frame, Vec2 pos, MouseButton button = MouseButton::Left);
    InputScript& event(std::uint64_t frame, Maker make);

    // Every scripted event has been sent.
    bool finished() const { return next_ >= steps_.size(); }

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;

private:
    struct Step {
        std::uint64_t frame;
        Maker make;
    };
    void play_frame();

    std::vector<Step> steps_;  // kept sorted by frame, stable for equal frames
    std::size_t next_ = 0;
    std::uint64_t frame_ = 0;
    ConnectionId connection_ = 0;
};

}  // namespace engine
