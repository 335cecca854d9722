/*
 * Translates pointer events over a full-size control into callbacks that its owner sets. It only
 * reports: hiding the layer and asking for a redraw are the owner's job, and an unset callback is
 * skipped.
 */
#include "game/battle_ui/aim_overlay.h"

#include "engine/ui/gui.h"
#include "engine/ui/gui_event.h"

namespace game {

AimOverlay::AimOverlay(std::string name) : engine::Control(std::move(name)) {
    set_anchors_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Stop);
    // It comes up under the press that chose what to aim: that click's second press drops nothing.
    set_press_guard(engine::PressGuard::Swallow);
    set_meta(engine::Gui::CURSOR_META, "crosshair");
    hide();
}

bool AimOverlay::gui_input(const engine::GuiEvent& ev) {
    if (!visible()) return false;
    if (ev.kind == engine::GuiEventKind::MouseMotion) {
        if (aimed) aimed(ev.position);
    } else if (ev.kind == engine::GuiEventKind::MouseButton && ev.pressed) {
        if (ev.button == engine::GuiMouseButton::Left) {
            if (committed) committed(ev.position);
        } else if (ev.button == engine::GuiMouseButton::Right) {
            if (cancelled) cancelled();
        }
    }
    // Pointer events that trigger no callback, such as a release, are taken as well; other kinds
    // pass on.
    return ev.is_pointer();
}

void AimOverlay::draw(engine::Canvas& canvas) {
    if (drawn) drawn(canvas);
}

}  // namespace game
