// Opens a front-end screen beside the one that asked for it, in a side screen: every way
// back (its back button, Esc, the system back request) runs the screen's own back action,
// and its back_requested closes the side screen, which shows host again and gives the
// focus back to opener.
#pragma once

#include <memory>

#include "engine/core/node.h"
#include "game/kit/escape_back.h"
#include "game/kit/side_screen.h"

namespace game {

// Screen offers `Signal<> back_requested` and `void on_back_pressed()`. Returns the
// screen, or null (and the screen is dropped) when opener is not on screen.
template <class Screen>
Screen* open_beside(std::unique_ptr<Screen> screen, engine::Control& opener, engine::Control* host) {
    Screen* shown = screen.get();
    SideScreen* side = open_side_screen(std::move(screen), opener, host);
    if (!side) return nullptr;
    engine::NodeRef<Screen> ref(shown);
    // The side screen points the Esc handlers at closing; the screen's own back action
    // decides (a library first closes its save dialog).
    const auto back = [ref] {
        if (ref) ref->on_back_pressed();
    };
    if (EscapeBack* handler = EscapeBack::of(*side)) handler->back = back;
    for (const auto& child : shown->children())
        if (auto* handler = dynamic_cast<EscapeBack*>(child.get())) handler->back = back;
    shown->back_requested.connect([side] { side->close(); }, side);
    return shown;
}

}  // namespace game
