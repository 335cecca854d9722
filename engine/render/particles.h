// CPU particle emitter: spawns, moves and draws small textured or plain quads.
// Seeded, so a given seed replays the same burst.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/render/canvas.h"
#include "engine/render/life_curve.h"

namespace engine {

class Particles : public Node2D {
public:
    enum class Shape { Point, Box, Sphere, Ring };

    struct Range {
        double min = 0.0;
        double max = 0.0;
    };

    explicit Particles(std::string name = "Particles");

    // ---- settings (take effect for particles spawned afterwards) ----
    int amount = 8;
    double lifetime_sec = 1.0;
    // Each particle lives lifetime_sec x (1 - lifetime_randomness x r), r uniform in [0, 1).
    double lifetime_randomness = 0.0;
    bool one_shot = false;
    // 0 spreads the spawns over the lifetime, 1 spawns the whole amount at once.
    double explosiveness = 0.0;
    // Particle k of n in a cycle leaves at (k + release_randomness x r) / n of the spawn
    // window instead of k / n (0 to 1).
    double release_randomness = 0.0;
    // Seconds simulated when the emitter first enters the tree (and on restart), as if
    // it had been running that long.
    double preprocess_sec = 0.0;
    Shape shape = Shape::Point;
    Vec2 box_extents{0.0, 0.0};
    double sphere_radius = 0.0;
    double ring_radius = 0.0;
    double ring_inner_radius = 0.0;
    Vec2 direction{1.0, 0.0};
    double spread_deg = 45.0;
    Vec2 gravity{0.0, 980.0};
    Range initial_velocity{0.0, 0.0};
    Range angular_velocity_deg{0.0, 0.0};
    Range scale{1.0, 1.0};
    Range damping{0.0, 0.0};
    // px/s², per particle, at right angles to the line from the emitter's origin to the
    // particle; positive turns clockwise on screen.
    Range tangential_accel{0.0, 0.0};
    // Turns per second about the emitter's origin, per particle; positive is clockwise on screen.
    Range orbit_turns_per_sec{0.0, 0.0};
    // Scale and colour over each particle's life (t 0 = born, 1 = dies). With split_scale
    // the width follows scale_curve_x and the height scale_curve_y instead of scale_curve.
    LifeCurve scale_curve;
    bool split_scale = false;
    LifeCurve scale_curve_x;
    LifeCurve scale_curve_y;
    Gradient color_ramp{{{0.0, Color::white()}, {1.0, Color::white()}}};
    Color color = Color::white();
    TexturePtr texture;
    // Size of an untextured particle, in pixels.
    double quad_size_px = 4.0;
    // true: particles live in the emitter's frame and move with it (and its parents);
    // false: they stay where they were born in the layer when the emitter moves.
    bool local_coords = false;
    BlendMode blend = BlendMode::Normal;
    MaterialPtr material;

    void set_seed(std::uint64_t seed) { random_.set_seed(seed); }
    void set_emitting(bool on);
    bool emitting() const { return emitting_; }
    // Clears every particle and starts again (warmed up again when preprocess_sec is set).
    void restart();
    std::size_t alive_count() const;

    struct Particle {
        Vec2 position;  // local or layer space, see local_coords
        Vec2 velocity;
        double rotation = 0.0;
        double angular_velocity = 0.0;
        double base_scale = 1.0;
        double damping = 0.0;
        double tangential_accel = 0.0;
        double orbit_turns_per_sec = 0.0;
        double lifetime_sec = 1.0;
        double age_sec = 0.0;
        bool alive = false;
    };
    const std::vector<Particle>& particles() const { return particles_; }

    // Emitted once a one-shot emitter's last particle has died.
    Signal<> finished;

    void draw(Canvas& canvas) override;

protected:
    void process(double dt_sec) override;
    void on_enter_tree() override;

private:
    void simulate(double dt_sec);
    void move(Particle& p, double dt_sec, Vec2 origin) const;
    void emit_due(double dt_sec);
    void spawn(double age_sec);
    void warm_up();
    // Start of the next particle's release in this cycle, drawn once per particle.
    double next_release_sec(double window_sec);
    double draw_range(const Range& r) { return random_.range_real(r.min, std::max(r.min, r.max)); }

    Random random_;
    std::vector<Particle> particles_;
    double emit_clock_sec_ = 0.0;
    int spawned_in_cycle_ = 0;
    double next_release_jitter_ = -1.0;  // r of the next particle's release, -1 before it is drawn
    bool emitting_ = true;
    bool preprocessed_ = false;
    bool finished_sent_ = false;
};

}  // namespace engine
