#include "game/kit/system_back.h"

#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/ui/control.h"
#include "game/kit/escape_back.h"
#include "game/kit/screen_contracts.h"

namespace game {

SystemBack::SystemBack(std::function<bool(const engine::Node&)> title_screen)
    : engine::Node("SystemBack"), is_title_(std::move(title_screen)) {
    set_process_mode(engine::ProcessMode::Always);
}

void SystemBack::input(engine::InputEvent& ev) {
    if (!ev.as<engine::BackRequestEvent>()) return;
    ev.set_handled();
    back_requested();
}

void SystemBack::back_requested() {
    if (!tree()) return;
    if (DevMenuPanel* menu = dev_menu(*this); menu && menu->panel_visible()) {
        menu->toggle();
        return;
    }
    engine::Node* screen = tree()->current_scene();
    if (!screen) return;

    // Overlay screens stand beside the current one at the top level, as controls of their
    // own (drawn on layer 0) or held by a screen layer (side screens). The one drawn on top
    // wins: the highest layer, then the one placed last.
    EscapeBack* overlay = nullptr;
    int overlay_layer = 0;
    const auto consider = [&](const engine::Node& node, int layer) {
        const auto* control = dynamic_cast<const engine::Control*>(&node);
        if (!control || !control->is_visible_in_tree()) return;
        EscapeBack* handler = EscapeBack::of(node);
        if (!handler || (overlay && layer < overlay_layer)) return;
        overlay = handler;
        overlay_layer = layer;
    };
    for (const auto& child : tree()->root().children()) {
        if (child.get() == screen) continue;
        if (const auto* layer = dynamic_cast<const engine::CanvasLayer*>(child.get())) {
            if (!layer->visible()) continue;
            for (const auto& held : layer->children()) consider(*held, layer->layer());
        } else {
            consider(*child, 0);
        }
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
    if (is_title_ && is_title_(*screen)) tree()->quit();
}

}  // namespace game
