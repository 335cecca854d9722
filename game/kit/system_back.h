// The system back request (a touch device's back button or gesture): finds the visible
// screen's back action and calls it, or quits on the title screen. Lives for the whole
// game; while the developer menu is open the request only closes that menu.
#pragma once

#include <functional>
#include <string>

#include "engine/core/node.h"

namespace game {

class SystemBack : public engine::Node {
public:
    // title_screen tells whether a screen is the title screen (there the request quits).
    explicit SystemBack(std::function<bool(const engine::Node&)> title_screen);

    // One system back request.
    void back_requested();

protected:
    void input(engine::InputEvent& ev) override;

private:
    std::function<bool(const engine::Node&)> is_title_;
};

}  // namespace game
