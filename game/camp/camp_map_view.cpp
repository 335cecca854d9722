/*
 * Turns wheel, press and drag input into sideways scrolling and tells listeners when the player
 * takes over. Left mouse presses and drags are handled here, while other input goes on to the base
 * container.
 */
#include "game/camp/camp_map_view.h"

#include <cmath>

namespace game {

CampMapView::CampMapView() : engine::ScrollContainer("SCROLLER") {
    set_vertical_mode(engine::ScrollMode::Disabled);
    set_horizontal_mode(engine::ScrollMode::NeverShow);
}

bool CampMapView::gui_input(const engine::GuiEvent& ev) {
    using engine::GuiEventKind;
    if (ev.kind == GuiEventKind::Wheel || (ev.kind == GuiEventKind::MouseButton && ev.pressed)) player_moved.emit();
    if (ev.kind == GuiEventKind::MouseButton && !ev.from_touch && ev.button == engine::GuiMouseButton::Left) {
        mouse_down_ = ev.pressed;
        if (!ev.pressed) mouse_dragging_ = false;
        dragged_px_ = 0.0;
        return true;
    }
    if (ev.kind == GuiEventKind::MouseMotion && mouse_down_ && !ev.from_touch) {
        // Travel adds up in both directions, so 3 pixels right and 3 back left reach the slop of 6
        // and start a drag.
        dragged_px_ += std::abs(ev.relative.x);
        if (dragged_px_ >= DRAG_SLOP) mouse_dragging_ = true;
        if (mouse_dragging_) {
            set_scroll(scroll() - engine::Vec2{ev.relative.x, 0});
            player_moved.emit();
        }
        return true;
    }
    const bool taken = engine::ScrollContainer::gui_input(ev);
    if (taken && ev.kind == GuiEventKind::MouseMotion) player_moved.emit();
    return taken;
}

}  // namespace game
