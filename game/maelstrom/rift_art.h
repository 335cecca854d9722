// The Maelstrom's battlefield drawn in code over the void backdrop: the six-pass lanes along each
// arm ("Lanes"), the slabs and plot foundations ("Stonework", drawn once), the Maelstrom's own
// build plot (`RiftPlot`, scene type "rift_plot") and the tide's colours on the background's
// shader. The weather is `rift_tide_weather.h`; the screen hooks them in (`rift_screen_art.cpp`).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/weak_handle.h"
#include "engine/render/material.h"
#include "game/battle/tower_plot.h"

namespace engine {
class Canvas;
class Curve2D;
class Path2D;
}  // namespace engine

namespace game {

namespace rift_art {

inline constexpr std::string_view BACKDROP = "assets/backgrounds/maelstrom-void.png";
inline constexpr std::string_view BACKGROUND_SHADER = "resources/rift_void";
inline constexpr std::string_view STONE_SHADER = "resources/rift_stone";

inline constexpr double SLAB_STEP = 25.0;
inline constexpr double SLAB_FIRST = 12.0;
inline constexpr double SLAB_END_MARGIN = 55.0;

// One slab across an arm: its point, the unit tangent and the normal (the tangent turned a
// quarter, (x, y) -> (y, -x)), numbered from 0.
struct Slab {
    int number = 0;
    engine::Vec2 c;
    engine::Vec2 t;
    engine::Vec2 n;
};

// The slabs along a curve, every SLAB_STEP px from SLAB_FIRST to SLAB_END_MARGIN short of its end.
std::vector<Slab> slabs_along(const engine::Curve2D& curve);
// The slabs of one arm and the plinth of one placement point, in the canvas's frame.
void draw_slabs(engine::Canvas& canvas, const std::vector<Slab>& slabs);
void draw_foundation(engine::Canvas& canvas, engine::Vec2 at);
// The foundation's top ellipse (16 points, radii 49 x 34) and its lower one (43 x 28, 17 px down).
std::vector<engine::Vec2> foundation_ring(engine::Vec2 centre, engine::Vec2 radii);

// The tide's seven look parameters on a material: set for a tide, cleared for none.
void apply_look(engine::Material& material, int tide_number);

// The arms of a driver: its Path2D children in scene order (arm A first, then "PathB").
std::vector<engine::Path2D*> arms_of(engine::Node& driver);

}  // namespace rift_art

// The six passes of road along each arm with a curve, beneath the battlefield.
class RiftLanes : public engine::Node2D {
public:
    struct Pass {
        double down;
        double width;
        std::uint32_t color;
        bool stone;
    };
    static constexpr Pass PASSES[6] = {{13, 56, 0x090d16, false}, {8, 50, 0x494054, false}, {0, 52, 0xad8851, false},
                                       {0, 47, 0x273746, false},  {0, 40, 0x73969b, false}, {0, 37, 0x526071, true}};

    RiftLanes();
    // The arms to draw, and the stone material of the top pass (none: plain colour).
    void setup(std::vector<engine::Path2D*> arms, engine::MaterialPtr stone);
    void draw(engine::Canvas& canvas) override;

private:
    std::vector<engine::NodeRef<engine::Path2D>> arms_;
    engine::MaterialPtr stone_;
};

// The slabs across both arms and a plinth under every placement point, drawn once.
class RiftStonework : public engine::Node2D {
public:
    RiftStonework();
    // Both arms must have curves, or no slabs are drawn; `stone` is the material it is drawn
    // through (none: plain colour).
    void setup(std::vector<engine::Path2D*> arms, std::vector<engine::Vec2> placements,
               engine::MaterialPtr stone = nullptr);
    const std::vector<std::vector<rift_art::Slab>>& slabs() const { return slabs_; }
    const std::vector<engine::Vec2>& placements() const { return placements_; }
    void draw(engine::Canvas& canvas) override;

private:
    std::vector<std::vector<rift_art::Slab>> slabs_;
    std::vector<engine::Vec2> placements_;
    engine::MaterialPtr stone_;
};

// The Maelstrom's build plot: a crystal click, the touch radius or a tight 43 px, and a ring with a
// cross that lights while hovered or selected by the driver.
class RiftPlot : public TowerPlot {
public:
    static constexpr double RIFT_HIT_RADIUS = 43.0;
    static constexpr double SQUASH = 0.71;
    static constexpr double RING_RADIUS = 39.0;
    static constexpr double ACTIVE_RADIUS = 42.0;
    static constexpr double CROSS = 18.0;

    explicit RiftPlot(std::string name = "RiftPlot");
    bool selected() const { return selected_; }
    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    bool selected_ = false;
};

}  // namespace game
