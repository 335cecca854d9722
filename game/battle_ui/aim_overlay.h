// The layer over the whole HUD while an ability or a supply is aimed: a cross-hair
// pointer, every pointer event taken so nothing reaches the battle beneath, motion aims,
// a left press or a touch commits, a right press cancels. Its owner draws the ring.
#pragma once

#include <functional>

#include "engine/ui/control.h"

namespace game {

class AimOverlay : public engine::Control {
public:
    explicit AimOverlay(std::string name);

    // Points are in the overlay's own coordinates.
    std::function<void(engine::Vec2)> aimed;
    std::function<void(engine::Vec2)> committed;
    std::function<void()> cancelled;
    std::function<void(engine::Canvas&)> drawn;

    bool gui_input(const engine::GuiEvent& ev) override;
    void draw(engine::Canvas& canvas) override;
};

}  // namespace game
