/*
 * Gives the developer menu callbacks onto a screen's ambience and the window's picture; each reads
 * the state at the moment it is called, not at hooking.
 */
#include "game/app/dev_menu_hooks.h"

#include "engine/render/window.h"
#include "game/camp/ambience_director.h"
#include "game/devmenu/dev_menu.h"

namespace game {

void hook_dev_menu_pages(DevMenu& menu) {
    menu.set_ambience_switch([](engine::Node& screen) {
        for (const auto& child : screen.children()) {
            auto* director = dynamic_cast<AmbienceDirector*>(child.get());
            if (!director) continue;
            // Every zone stops or restarts together, with the frame work.
            const bool on = !director->running();
            director->set_running(on);
            for (AmbienceDirector::Zone& zone : director->zones()) director->set_zone_active(zone, on);
            return true;
        }
        // Only direct children are searched; false means none was a director.
        return false;
    });
}

void hook_dev_menu_window(DevMenu& menu, engine::Window* window) {
    if (!window) {
        menu.set_screen_capture(nullptr);
        menu.set_draw_call_source(nullptr);
        return;
    }
    // The raw pointer is kept, so the window must outlive these callbacks or be unhooked by a null
    // call first.
    menu.set_screen_capture([window] { return window->screenshot(); });
    menu.set_draw_call_source([window] { return window->canvas().draw_calls(); });
}

}  // namespace game
