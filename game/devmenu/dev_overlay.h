// The developer menu's world overlay: drawn over the current scene in world coordinates, it
// shows the roads with their ends, every tower's range with its damage and interval, every
// enemy's health and progress, and the open plots, as the menu's four layers ask. The menu
// adds it to the current scene while a layer is on, so it leaves with the screen.
#pragma once

#include <functional>

#include "engine/core/canvas_item.h"

namespace engine {
class Canvas;
}

namespace game {

// Which of the overlay's layers are on.
struct OverlayLayers {
    bool ranges = false;
    bool enemy_info = false;
    bool path = false;
    bool plots = false;

    bool any() const { return ranges || enemy_info || path || plots; }
};

class DevOverlay : public engine::Node2D {
public:
    static constexpr const char* NAME = "DevOverlay";
    // Above every battle object.
    static constexpr int Z_ORDER = 4000;
    static constexpr double ROAD_WIDTH = 3.0;
    static constexpr double END_RADIUS = 10.0;
    static constexpr int RING_SEGMENTS = 96;
    static constexpr double RING_WIDTH = 2.0;
    static constexpr int CAPTION_SIZE = 14;
    static constexpr engine::Vec2 TOWER_CAPTION_OFFSET{-40.0, 44.0};
    static constexpr engine::Vec2 BAR_OFFSET{-30.0, -40.0};
    static constexpr engine::Vec2 BAR_SIZE{60.0, 8.0};
    static constexpr double PLOT_DIAMOND = 22.0;

    // layers: read at every drawing (the menu's switches).
    explicit DevOverlay(std::function<OverlayLayers()> layers);

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    void draw_roads(engine::Canvas& canvas, const engine::Node& scene);
    void draw_child(engine::Canvas& canvas, engine::Node& child, const OverlayLayers& on);
    void text(engine::Canvas& canvas, engine::Vec2 world_top_left, const std::string& line);

    std::function<OverlayLayers()> layers_;
};

}  // namespace game
