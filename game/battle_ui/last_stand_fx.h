// The Last Stand shield: it drops onto the road across the enemies' way out, lands with a
// shock of cracks, debris and a ring, burns along its top edge while it holds, flashes at
// each blocked escape and fades away within a third of a second once it is no longer held.
#pragma once

#include "engine/core/canvas_item.h"
#include "engine/render/texture.h"

namespace game {

class UiSettings;

class LastStandFx : public engine::Node2D {
public:
    static constexpr double LAND_TIME = 0.48;
    static constexpr double DROP_PX = 850.0;
    static constexpr double BURY_PX = 70.0;
    static constexpr const char* PICTURE = "assets/effects/last-stand-shield";

    explicit LastStandFx(const UiSettings& settings);

    // Stands the shield across a road running in `direction` (screen-space, height halved).
    void orient_to_road(engine::Vec2 direction);
    // One frame: ages the shield; while not `active` it fades and at 0 removes itself.
    void advance(double delta_sec, bool active);
    // A blocked escape: lands the shield at once and flashes it.
    void absorb();

    // Where the shield is in its fall and burial; what the drawing follows.
    struct Pose {
        double fall = 0.0;    // 0 at the top of the drop, 1 landed
        double impact = 0.0;  // seconds since landing (negative before)
        double burial = 0.0;  // 0..1 of the 70 px it sinks in
        double clock = 0.0;   // what drives the flames
        engine::Vec2 offset;  // of the shield from its base point
        bool motion = true;
    };
    Pose pose() const;

    double age = 0.0;
    double fade = 1.0;
    double hit = 0.0;
    engine::Vec2 across{1.0, 0.0};

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;

private:
    void draw_cracks(engine::Canvas& canvas, const Pose& p) const;
    void draw_burst(engine::Canvas& canvas, const Pose& p) const;
    void draw_flames(engine::Canvas& canvas, const Pose& p) const;
    void draw_shield(engine::Canvas& canvas, const Pose& p) const;
    void draw_embers(engine::Canvas& canvas, const Pose& p) const;

    const UiSettings& settings_;
    engine::TexturePtr picture_;
};

}  // namespace game
