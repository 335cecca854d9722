// The camp map's two zone arrows ("PreviousZone", "NextZone") on their own screen layer:
// each steps the map view to the next panel edge in its direction, gliding there unless
// motion effects are off, and shows only while there is somewhere to go.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/ui/button.h"

namespace engine {
class ScrollContainer;
}

namespace game {

class CampMapView;

// One iron-shield arrow, drawn from its picture, mirrored for the way back.
class ZoneArrowButton : public engine::Button {
public:
    static constexpr double SIDE = 96.0;
    static constexpr engine::Color HOVER_TINT{1.15, 1.15, 1.18};

    ZoneArrowButton(std::string name, bool backwards);

    bool backwards() const { return backwards_; }
    // The glow disc's opacity now; 0 while glows are off.
    double glow_opacity() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    bool backwards_ = false;
    bool glow_ = true;
    double t_ = 0.0;
};

class ZoneNavigation : public engine::CanvasLayer {
public:
    static constexpr int LAYER = 7;
    static constexpr double GLIDE_SEC = 0.42;
    // Stops closer than this to the last one are merged into it.
    static constexpr double STOP_MERGE_PX = 1.0;
    // A step goes to the first stop further than this from where the view is.
    static constexpr double STEP_MIN_PX = 2.0;

    ZoneNavigation(engine::ScrollContainer& view, engine::Control& zone_row);

    // The left edges of the visible panels, clamped to the scroll range, in row order.
    std::vector<double> stops() const;
    // Where the view is headed: a glide's destination, else the present scroll.
    double position() const;
    bool gliding() const { return gliding_; }
    // Steps one stop back (-1) or on (+1); false when there is no stop that way.
    bool step(int direction);
    // Stops a glide where it is.
    void stop_glide() { gliding_ = false; }

    ZoneArrowButton* previous_arrow() const { return previous_.get(); }
    ZoneArrowButton* next_arrow() const { return next_.get(); }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void update_arrows();

    engine::NodeRef<engine::ScrollContainer> view_;
    engine::NodeRef<engine::Control> row_;
    engine::NodeRef<ZoneArrowButton> previous_;
    engine::NodeRef<ZoneArrowButton> next_;
    bool gliding_ = false;
    double glide_from_ = 0.0;
    double glide_to_ = 0.0;
    double glide_sec_ = 0.0;
    bool built_ = false;
};

}  // namespace game
