// The tide's weather over the Maelstrom ("TideWeather"): the row's particle layers built by
// `AmbienceFX` over the 1920 x 1080 field, and for the starless tide two lightning bolts that
// strike the void's edges now and then. It draws from a generator of its own, never the descent's.
#pragma once

#include <string>
#include <vector>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "game/data/rift_tide.h"

namespace engine {
class Line2D;
class Sprite;
}  // namespace engine

namespace game {

class RiftTideWeather : public engine::Node2D {
public:
    static constexpr const char* NAME = "TideWeather";
    static constexpr engine::Vec2 FIELD{1920, 1080};
    static constexpr double BOLT_WIDTH = 2.6;
    static constexpr double GLOW_RADIUS = 260.0;
    static constexpr double FIRST_STRIKE_MIN = 1.5, FIRST_STRIKE_MAX = 6.0;
    static constexpr double NEXT_STRIKE_MIN = 4.0, NEXT_STRIKE_MAX = 9.0;
    static constexpr double CHARGE_FALL_PER_SEC = 3.4;
    static constexpr double FLICKER_RATE = 62.0;
    static constexpr double GLOW_SHARE = 0.3;
    static constexpr double CHARGE_GLOWING = 1.0, CHARGE_PLAIN = 0.6;
    static constexpr int BOLT_SEGMENTS = 9;
    static constexpr double BOLT_JITTER = 40.0;

    struct Bolt {
        engine::Line2D* line = nullptr;
        engine::Sprite* glow = nullptr;
        double charge = 0.0;
        double timer = 0.0;
        double due = 0.0;
        int strikes = 0;
    };

    RiftTideWeather();

    // Weather is wanted with a display, outside a tool run and with motion effects on.
    static bool wanted(const engine::Node& from);
    // Weather is wanted without a display too (tests that draw off screen); motion effects still rule.
    static inline bool force_wanted = false;
    // The row's layers; `seed` fixes the generator (tests), none randomises it.
    void setup(const rift_tide::TideRow& row, std::optional<std::uint64_t> seed = std::nullopt);
    // Whether bolts strike at full charge (the glowing effects setting); read from the settings
    // when the weather enters, unless set.
    std::optional<bool> glowing;

    const std::vector<Bolt>& bolts() const { return bolts_; }
    engine::Random& rng() { return rng_; }

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void add_bolt(engine::Color color);
    void strike(Bolt& bolt);

    engine::Random rng_;
    std::vector<Bolt> bolts_;
    double time_ = 0.0;
};

}  // namespace game
