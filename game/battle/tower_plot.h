// A build spot of the stage: a circular pick area that shows a hover ring, announces a
// left press, and is switched off (hidden, not pickable, not watched) while a tower
// stands on it. The Maelstrom's plot extends it.
#pragma once

#include "engine/geom/area_2d.h"

namespace game {

class CollisionShape;

class TowerPlot : public engine::Area2D {
public:
    static constexpr double HIT_RADIUS = 45.0;
    static constexpr double TOUCH_HIT_RADIUS = 56.0;
    static constexpr double HOVER_RADIUS = 45.0;
    static constexpr double HOVER_SQUASH = 0.82;
    static constexpr engine::Color HOVER_FILL{1.0, 0.85, 0.55, 0.13};
    static constexpr engine::Color HOVER_INK{1.0, 0.87, 0.6, 0.85};
    static constexpr std::uint32_t PLOT_LAYER = 4u;

    explicit TowerPlot(std::string name = "TowerPlot");

    bool hovered = false;
    // Forces the touch radius; otherwise the device's display service decides on entry.
    bool touch_device = false;

    virtual void mark_built();
    virtual void mark_empty();
    void set_hit_radius(double radius);
    // The pick circle's radius in world units now.
    double hit_radius() const;
    void set_hovered(bool on);
    // A left press at a field point inside the pick area emits `plot_clicked`.
    bool handle_press(engine::Vec2 field_point);

    engine::Signal<TowerPlot&> plot_clicked;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void input(engine::InputEvent& ev) override;

private:
    CollisionShape* shape() const;
    bool contains(engine::Vec2 field_point) const;
    double shape_scale_ = 1.0;
};

}  // namespace game
