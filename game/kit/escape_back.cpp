/*
 * Turns a plain Esc press into a call of the parent screen's back action, whichever input stage
 * delivers the key. While a text field has the focus the key is taken early, by the router handler
 * added on tree entry or, without a router, by input(). Otherwise unhandled_input() takes it. The
 * early and late paths test the focus in opposite ways, so that one press does not go back twice.
 */
#include "game/kit/escape_back.h"

#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/gui.h"
#include "engine/ui/text_field.h"
#include "game/kit/screen.h"
#include "game/kit/screen_contracts.h"
#include "game/services/mobile_display.h"

namespace game {

bool EscapeBack::may_act() const {
    const auto* screen = dynamic_cast<const engine::Control*>(parent());
    return screen && screen->is_inside_tree() && screen->is_visible_in_tree() && !dev_menu_open(*this);
}

void EscapeBack::request_back() {
    if (may_act() && back) back();
}

bool EscapeBack::handle_key(const engine::KeyEvent& key) {
    if (!MobileDisplay::keyboard_features(*this) || key.keycode != SDLK_ESCAPE) return false;
    const engine::KeyModifiers& m = key.modifiers;
    if (m.alt || m.ctrl || m.meta || m.shift) return false;
    // A hidden screen's handler leaves Esc to the visible screen's.
    if (!may_act()) return false;
    // While the screen can still act, repeats and the release are swallowed without a second call,
    // so holding Esc goes back once.
    if (key.pressed && !key.echo) request_back();
    return true;
}

EscapeBack* EscapeBack::of(const engine::Node& node) {
    for (const auto& child : node.children())
        if (auto* handler = dynamic_cast<EscapeBack*>(child.get())) return handler;
    return nullptr;
}

bool EscapeBack::text_field_focused() const {
    const auto* screen = dynamic_cast<const engine::Control*>(parent());
    const engine::Gui* gui = screen ? screen->gui() : nullptr;
    return gui && dynamic_cast<const engine::TextField*>(gui->focus_owner());
}

void EscapeBack::on_enter_tree() {
    // Only while a text field has the focus does the handler hear keys before the controls.
    engine::InputRouter* router = served_context(*this).input.get();
    // Without a router the flag stays false and input() does the early work. The flag also keeps a
    // second entry into the tree from adding another handler.
    if (!router || early_input_) return;
    early_input_ = true;
    router->add_early_handler(*this, EARLY_PRIORITY, [this](engine::InputEvent& ev) {
        const auto* key = ev.as<engine::KeyEvent>();
        return key && text_field_focused() && handle_key(*key);
    });
}

void EscapeBack::input(engine::InputEvent& ev) {
    if (early_input_) return;
    const auto* key = ev.as<engine::KeyEvent>();
    if (key && text_field_focused() && handle_key(*key)) ev.set_handled();
}

void EscapeBack::unhandled_input(engine::InputEvent& ev) {
    const auto* key = ev.as<engine::KeyEvent>();
    if (key && !text_field_focused() && handle_key(*key)) ev.set_handled();
}

}  // namespace game
