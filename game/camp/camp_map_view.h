// The camp map's sideways view over the strip of zone panels: the wheel scrolls it, and a
// drag with the mouse (as well as a finger) pulls the map along. Anything the player does to
// it is announced, so a zone glide under way gives way to the player's hand.
#pragma once

#include "engine/ui/scroll_container.h"

namespace game {

class CampMapView : public engine::ScrollContainer {
public:
    // A drag further than this (pixels) moves the map rather than clicking through.
    static constexpr double DRAG_SLOP = 6.0;

    CampMapView();

    bool gui_input(const engine::GuiEvent& ev) override;

    // The player scrolled, pressed or dragged on the view.
    engine::Signal<> player_moved;

private:
    bool mouse_down_ = false;
    bool mouse_dragging_ = false;
    double dragged_px_ = 0.0;
};

}  // namespace game
