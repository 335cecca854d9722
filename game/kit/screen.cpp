/*
 * Works out how a screen goes back and which services a node may use. leave() emits a signal over
 * the battle, closes the frame beside another screen, and otherwise asks the switcher, logging a
 * warning if the context has none.
 */
#include "game/kit/screen.h"

#include <spdlog/spdlog.h>

#include "game/kit/side_screen.h"
#include "game/services/screen_switcher.h"

namespace game {

Screen::Screen(engine::Node& self, ScreenContext context, std::string_view screen_name)
    : self_(self), screen_name_(screen_name), context_(std::move(context)) {}

std::string Screen::screen_name() const { return screen_name_.empty() ? self_.name() : screen_name_; }

void Screen::leave() {
    switch (presentation_) {
        case Presentation::OverBattle:
            back_requested.emit();
            return;
        case Presentation::Side:
            if (SideScreen* side = side_screen_of(self_)) {
                side->close();
                return;
            }
            // A Side screen that finds no frame around it goes back through the switcher, like a
            // Full one.
            break;
        case Presentation::Full:
            break;
    }
    if (ScreenSwitcher* screens = context().screens.get()) {
        screens->go_back_from(screen_name());
        return;
    }
    spdlog::warn("Screen: '{}' has no screen switcher to go back with", screen_name());
}

ScreenContext served_context(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (const auto* screen = dynamic_cast<const Screen*>(n)) return screen->context();
    // Every service is unset here, so callers check before use.
    return {};
}

}  // namespace game
