// The three star sockets hung under a cleared stage on the camp map, filled with the
// stage's best stars; they pop in one after another and the earned ones twinkle.
#pragma once

#include <array>

#include "engine/core/canvas_item.h"

namespace engine {
class Control;
}

namespace game {

class StageStarMeter : public engine::Node2D {
public:
    static constexpr double STAR_RADIUS = 6.5;
    static constexpr double STAR_SPACING = 15.0;
    static constexpr double GAP_BELOW_BUTTON = 4.0;
    static constexpr double POP_SEC = 0.22;
    static constexpr double POP_GAP_SEC = 0.05;
    static constexpr engine::Color GOLD{1.0, 0.82, 0.22};
    static constexpr engine::Color GOLD_RIM{0.62, 0.36, 0.05};
    static constexpr engine::Color GOLD_SHINE{1.0, 0.96, 0.78};
    static constexpr engine::Color SOCKET{0.08, 0.05, 0.05, 0.78};
    static constexpr engine::Color SOCKET_RIM{0.36, 0.3, 0.28, 0.9};
    static constexpr engine::Color SHADOW{0, 0, 0, 0.45};

    StageStarMeter(int stage_number, int stars_earned);

    // A new meter under the button: named "StageStarMeter<N>", centred under it at its
    // scale, placed in the button's parent right after it; the stars pop after delay_sec.
    static StageStarMeter& hang_under(engine::Control& button, int stage_number, int stars_earned, double delay_sec);

    int stars_earned() const { return stars_; }
    // Star i's pop, 0 (not shown) to 1.
    double pop(int i) const { return pops_[static_cast<std::size_t>(i)]; }
    // The overshooting scale of a star at its pop.
    static double pop_scale(double pop);
    // Whether the meter asks to be drawn again every frame (earned stars twinkle).
    bool redraws_every_frame() const { return stars_ > 0; }
    double motion_time() const { return t_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    int stage_ = 0;
    int stars_ = 0;
    double delay_left_ = 0.0;
    double since_start_ = -1.0;
    double t_ = 0.0;
    bool glow_ = true;
    std::array<double, 3> pops_{};
};

}  // namespace game
