// A shard cache: Rift Shards left where a creature fell, sometimes, and where every boss fell.
// It grows in, waits its window in real time (so the battle speed never shortens it), fades in
// its last second and pays its value into the purse when clicked or tapped. Node "ShardCache".
#pragma once

#include <cstdint>

#include "engine/geom/area_2d.h"
#include "engine/render/texture.h"

namespace game {

class Battle;

// What both pickups share: a pickable area on the pickups' layer above the field that notices
// nothing, and paying a pickup's shards (the purse, a SHARDS number where it stood, the click).
void make_pickup_area(engine::Area2D& area);
void pay_pickup(engine::Area2D& pickup, Battle* battle, int shards);

class ShardCache : public engine::Area2D {
public:
    static constexpr const char* NAME = "ShardCache";
    static constexpr const char* ART = "assets/ui/rift/rift-shard";
    static constexpr double ART_SIZE = 78;
    static constexpr double HIT_RADIUS = 34;
    static constexpr double TOUCH_HIT_RADIUS = 56;
    static constexpr double MIN_WINDOW_SEC = 0.5;
    static constexpr double GROW_SEC = 0.22;
    static constexpr double FADE_SEC = 1.0;
    static constexpr double HALO_RADIUS = 34;
    static constexpr std::uint32_t PICKUP_LAYER = 1u << 31;
    static constexpr int DRAW_ORDER = 6;
    static constexpr engine::Color HALO{0.96, 0.58, 0.8};

    ShardCache();

    // Before it enters: the battle it pays into, its shards and its window (at least 0.5 s).
    void setup(Battle& battle, int shards, double window_sec, bool touch = false);

    int value() const { return value_; }
    double window_sec() const { return window_sec_; }
    double age_sec() const { return age_sec_; }
    double grow() const { return grow_; }
    bool collected() const { return collected_; }
    // Opacity as drawn now: 1 until the last second, then down to 0.
    double opacity() const;
    // Takes the cache: pays, pops the number, plays the click and leaves. False when it was taken
    // already or another cache was taken in this frame.
    bool collect();

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    double real_dt(double dt_sec) const;

    Battle* battle_ = nullptr;
    int value_ = 0;
    double window_sec_ = 4.0;
    double age_sec_ = 0.0;
    double grow_clock_ = 0.0;
    double grow_ = 0.4;
    bool touch_ = false;
    bool collected_ = false;
    bool entered_ = false;
    engine::TexturePtr art_;
};

}  // namespace game
