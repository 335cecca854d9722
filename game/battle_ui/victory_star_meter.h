// The three big stars of the victory card: earned ones filled gold with a light rim,
// the rest dark sockets.
#pragma once

#include <array>

#include "engine/ui/control.h"

namespace game {

class VictoryStarMeter : public engine::Control {
public:
    static constexpr double HEIGHT = 130;
    static constexpr double SPACING = 142;
    static constexpr double OUTER_RADIUS = 54;
    static constexpr double INNER_RADIUS = 25;

    explicit VictoryStarMeter(int stars);

    int stars() const { return stars_; }
    // The ten corners of star i (0 to 2) in the meter's own space.
    std::array<engine::Vec2, 10> star_points(int i) const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_resized() override { queue_redraw(); }

private:
    int stars_;
};

}  // namespace game
