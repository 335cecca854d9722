// A wisp: a spark of the Maelstrom that runs one arm of the road at most once a wave, trailing a
// ribbon of light, and pays its shards when clicked or tapped before it escapes at the arm's end
// (escaping costs nothing). It runs in game time. Node "RiftWisp".
#pragma once

#include <vector>

#include "engine/core/weak_handle.h"
#include "engine/geom/area_2d.h"

namespace engine {
class PathFollower;
class Sprite;
}  // namespace engine

namespace game {

class Battle;

class RiftWisp : public engine::Area2D {
public:
    static constexpr const char* NAME = "RiftWisp";
    static constexpr const char* ART = "assets/effects/rift_wisp";
    static constexpr double SPRITE_SIZE = 96;
    static constexpr double SPIN = 0.5;
    static constexpr double HIT_RADIUS = 40;
    static constexpr double TOUCH_HIT_RADIUS = 56;
    static constexpr std::size_t TRAIL = 22;
    static constexpr double TRAIL_STEP = 7;
    static constexpr int HALO_STEPS = 8;
    static constexpr double ESCAPE_SEC = 0.35;
    static constexpr engine::Color GLOW = engine::Color::hex(0x3fd3c8);

    RiftWisp();
    ~RiftWisp() override;

    // Before it enters: the battle it pays into, its follower on the arm (already on the arm), its
    // shards and its speed.
    void setup(Battle& battle, engine::PathFollower& follower, int shards, double px_per_sec, bool touch = false);

    int value() const { return value_; }
    double speed() const { return speed_; }
    bool done() const { return done_; }
    bool escaping() const { return escape_clock_ >= 0.0; }
    const std::vector<engine::Vec2>& trail() const { return trail_; }
    engine::PathFollower* follower() const { return follower_.get(); }
    engine::Sprite* sprite() const { return sprite_; }
    // Takes the wisp: pays, pops the number, plays the click and leaves; false once done.
    bool collect();

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

private:
    engine::Vec2 follower_point() const;

    Battle* battle_ = nullptr;
    engine::NodeRef<engine::PathFollower> follower_;
    engine::Sprite* sprite_ = nullptr;
    int value_ = 0;
    double speed_ = 260.0;
    double time_sec_ = 0.0;
    double escape_clock_ = -1.0;
    double sprite_scale_ = 1.0;
    bool touch_ = false;
    bool done_ = false;
    bool entered_ = false;
    std::vector<engine::Vec2> trail_;
};

}  // namespace game
