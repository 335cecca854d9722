// The mark stamped over a cleared stage on the camp map: a red double slash burnt into a
// dark scorch with glowing cracks and a few rising embers. Each stage's mark has its own
// shape, the same on every visit and in every run.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"

namespace engine {
class Control;
}

namespace game {

class StageClearMark : public engine::Node2D {
public:
    static constexpr double RADIUS = 30.0;
    static constexpr double SLASH_HALF_LENGTH = 0.62 * RADIUS;
    static constexpr double SLASH_WIDTH = 0.07 * RADIUS;
    static constexpr double STAMP_STRENGTH = 0.55;
    static constexpr int STROKE_POINTS = 17;
    static constexpr int CRACKS = 5;
    static constexpr int EDGE_NOISE = 32;
    static constexpr int EMBERS = 5;
    static constexpr engine::Color SLASH_DARK{0.3, 0.02, 0.03, 0.85};
    static constexpr engine::Color SLASH_CORE{0.86, 0.1, 0.09, 0.8};
    static constexpr engine::Color SLASH_HOT{1.0, 0.55, 0.32};
    static constexpr engine::Color SCORCH{0.05, 0.025, 0.02};
    static constexpr engine::Color EMBER{1.0, 0.45, 0.12};
    static constexpr engine::Color GLOW{1.0, 0.22, 0.1};

    struct Stroke {
        std::array<engine::Vec2, STROKE_POINTS> points;
        std::array<double, STROKE_POINTS> half_widths{};
    };
    struct Crack {
        std::array<engine::Vec2, 4> points;
        double phase = 0.0;
    };

    explicit StageClearMark(int stage_number);

    // A new mark over the button: named "StageClearMark<N>", at the button's centre and
    // scale, placed in the button's parent right after it; it stamps after delay_sec.
    static StageClearMark& stamp_over(engine::Control& button, int stage_number, double delay_sec);

    // The seed of stage N's shapes: a stable hash of "stage_clear_<N>" (FNV-1a, 64 bits).
    static std::uint64_t seed_for(int stage_number);

    int stage_number() const { return stage_; }
    double reveal() const { return reveal_; }
    double punch() const { return punch_; }
    double glow_opacity() const { return glow_opacity_; }
    double motion_time() const { return t_; }
    engine::Vec2 base_scale() const { return base_scale_; }
    // Embers start rising at the first impact and go on until the map closes.
    bool embers_rising() const { return embers_on_; }
    const std::array<Stroke, 2>& strokes() const { return strokes_; }
    const std::array<Crack, CRACKS>& cracks() const { return cracks_; }
    const std::array<double, EDGE_NOISE>& edge_noise() const { return noise_; }
    double tilt() const { return tilt_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    void build_shapes();
    void impact();
    void draw_ribbon(engine::Canvas& canvas, const Stroke& stroke, double f, double width_factor, engine::Vec2 offset,
                     const engine::Color& color) const;

    int stage_ = 0;
    engine::Random random_;
    std::array<Stroke, 2> strokes_{};
    std::array<Crack, CRACKS> cracks_{};
    std::array<double, EDGE_NOISE> noise_{};
    double tilt_ = 0.0;
    engine::Vec2 base_scale_{1, 1};
    double delay_left_ = 0.0;
    // Seconds since the stamp began; below 0 while it waits.
    double stamp_sec_ = -1.0;
    int impacts_ = 0;
    double since_impact_ = 0.0;
    double t_ = 0.0;
    double reveal_ = 0.0;
    double punch_ = 0.0;
    double glow_opacity_ = 0.0;
    bool embers_on_ = false;
    double ember_sec_ = 0.0;
    // Each ember's sideways drift and its start within the cycle.
    std::array<engine::Vec2, EMBERS> ember_seeds_{};
};

}  // namespace game
