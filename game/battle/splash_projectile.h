// The cannon shell: it blasts where it strikes, hurting its target fully and the others
// in the blast by a share (kept within a budget), and a rank-5 shell throws cluster bombs
// that arc out around the impact and blast where they land.
#pragma once

#include <functional>
#include <memory>

#include "game/battle/projectile.h"

namespace game {

class SplashProjectile : public Projectile {
public:
    static constexpr double DEFAULT_SPEED = 300.0;
    static constexpr double DEFAULT_DAMAGE = 6.0;
    static constexpr double SPLASH_SHARE = 0.2;
    static constexpr double CLUSTER_FLIGHT = 0.42;
    static constexpr int CLUSTER_COUNT = 3;
    static constexpr double CLUSTER_DAMAGE = 0.25;
    static constexpr double CLUSTER_RADIUS = 0.65;
    static constexpr double CLUSTER_SCALE = 0.55;
    static constexpr double CLUSTER_REACH = 0.9;
    static constexpr double CLUSTER_ARC = 55.0;
    static constexpr double CLUSTER_SPIN = 9.0;

    SplashProjectile() : Projectile("SplashProjectile", DEFAULT_SPEED, DEFAULT_DAMAGE) {}

    double splash_radius = 90.0;
    bool is_cluster = false;
    // Makes a fresh shell of this one's scene, for its cluster bombs (a plain shell without).
    std::function<std::unique_ptr<engine::Node>()> remake;

    // A cluster bomb's flight from its launch point to its landing point.
    void set_cluster_flight(engine::Vec2 from, engine::Vec2 to);
    engine::Vec2 landing_point() const { return land_; }

protected:
    void process(double dt_sec) override;
    void on_launch() override;
    void strike() override;

private:
    void blast();
    void throw_clusters();
    void hit_with_share(engine::Area2D& victim, double share);

    engine::Vec2 launch_;
    engine::Vec2 land_;
    double elapsed_ = 0.0;
};

}  // namespace game
