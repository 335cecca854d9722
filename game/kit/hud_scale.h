// The one container that carries the battle HUD and scales it by the player's HUD
// factor, sized so that widgets anchored to its edges stay on the screen's edges; and
// the conversions that widgets aiming through the HUD at the battlefield use.
#pragma once

#include "engine/ui/control.h"

namespace game {

class UiSettings;

class HudScale : public engine::Control {
public:
    explicit HudScale(UiSettings& settings);

    // Scale f on both axes, size = visible area / f.
    void fit();

    // A screen point in the item's own coordinates, HUD factor included.
    static engine::Vec2 to_local_point(const engine::CanvasItem& item, engine::Vec2 screen_point);
    static engine::Vec2 to_screen_point(const engine::CanvasItem& item, engine::Vec2 local_point);
    // The horizontal scale of the item's whole transform to the screen.
    static double factor_of(const engine::CanvasItem& item);

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    engine::Vec2 viewport() const;

    UiSettings& settings_;
    engine::Vec2 fitted_for_;
};

// The item's local frame on the screen: its layer's transform over its own.
engine::Transform2D screen_transform(const engine::CanvasItem& item);

}  // namespace game
