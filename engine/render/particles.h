// CPU particle emitter: spawns, moves and draws small textured or plain quads.
// Seeded, so a given seed replays the same burst.
#pragma once

#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/render/canvas.h"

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
    bool one_shot = false;
    // 0 spreads the spawns over the lifetime, 1 spawns the whole amount at once.
    double explosiveness = 0.0;
    // Seconds simulated when emission starts, as if it had been running.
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
    // Scale and colour over each particle's life (offset 0 = born, 1 = dies).
    std::vector<std::pair<double, double>> scale_curve;
    Gradient color_ramp{{{0.0, Color::white()}, {1.0, Color::white()}}};
    Color color = Color::white();
    TexturePtr texture;
    // Size of an untextured particle, in pixels.
    double quad_size_px = 4.0;
    // Particles stay where they were born when the emitter moves (world coordinates).
    bool local_coords = false;
    BlendMode blend = BlendMode::Normal;
    MaterialPtr material;

    void set_seed(std::uint64_t seed) { random_.set_seed(seed); }
    void set_emitting(bool on);
    bool emitting() const { return emitting_; }
    // Clears every particle and starts again.
    void restart();
    std::size_t alive_count() const;

    struct Particle {
        Vec2 position;  // local or layer space, see local_coords
        Vec2 velocity;
        double rotation = 0.0;
        double angular_velocity = 0.0;
        double base_scale = 1.0;
        double damping = 0.0;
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
    void spawn(double age_sec);
    double scale_at(double t) const;

    Random random_;
    std::vector<Particle> particles_;
    double emit_clock_sec_ = 0.0;
    int spawned_in_cycle_ = 0;
    bool emitting_ = true;
    bool preprocessed_ = false;
    bool finished_sent_ = false;
};

}  // namespace engine
