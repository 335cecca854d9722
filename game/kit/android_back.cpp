/*
 * Turns a back request into at most one action, trying candidates in a fixed order: an open
 * developer menu, the topmost visible overlay, then the current screen through whichever back
 * interface it implements. Quitting is the last resort, for a screen that handles nothing itself
 * and that the supplied predicate accepts as the title.
 */
#include "game/kit/android_back.h"

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/control.h"
#include "game/kit/escape_back.h"
#include "game/kit/screen_contracts.h"

namespace game {

AndroidBack::AndroidBack(std::function<bool(const engine::Node&)> title_screen)
    : engine::Node("AndroidBack"), is_title_(std::move(title_screen)) {
    // Back must still work while the tree is paused.
    set_process_mode(engine::ProcessMode::Always);
}

void AndroidBack::input(engine::InputEvent& ev) {
    if (!ev.as<engine::BackRequestEvent>()) return;
    // Consumed even if nothing below reacts, so no later handler acts on the same press.
    ev.set_handled();
    back_requested();
}

void AndroidBack::back_requested() {
    if (!tree()) return;
    if (DevMenuPanel* menu = dev_menu(*this); menu && menu->panel_visible()) {
        menu->toggle();
        return;
    }
    engine::Node* screen = tree()->current_scene();
    if (!screen) return;

    // Overlay screens stand beside the current one at the top level; the one on top wins.
    EscapeBack* overlay = nullptr;
    for (const auto& child : tree()->root().children()) {
        if (child.get() == screen) continue;
        const auto* control = dynamic_cast<const engine::Control*>(child.get());
        if (!control || !control->is_visible_in_tree()) continue;
        // No break: later siblings overwrite earlier ones, leaving the last match.
        if (EscapeBack* handler = EscapeBack::of(*child)) overlay = handler;
    }
    if (overlay) {
        overlay->request_back();
        return;
    }
    if (EscapeBack* handler = EscapeBack::of(*screen)) {
        handler->request_back();
        return;
    }
    if (auto* r = dynamic_cast<RequestsBack*>(screen)) {
        r->request_back();
        return;
    }
    if (auto* b = dynamic_cast<BackPressed*>(screen)) {
        b->on_back_pressed();
        return;
    }
    if (is_title_ && is_title_(*screen)) tree()->quit();
}

}  // namespace game
