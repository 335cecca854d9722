// A zone boss: an enemy that walks, takes damage, slows and freezes like any other and
// adds its ability. Seven bosses act on an 8-second ability clock (a 1.5-second warning,
// then 3 seconds active), three act once at half health. It carries armour, asks for
// reinforcements (the driver places them), keeps a status line for the boss bar and draws
// a ring at its feet, pulsing while it warns, and a dome while armoured. The ability clock,
// the activation and every effect pause while the boss is frozen. Its speed is worked out
// from `base_speed` every frame.
#pragma once

#include <string>

#include "engine/core/signal.h"
#include "game/battle/basic_enemy.h"

namespace game {

class ZoneBoss : public BasicEnemy {
public:
    static constexpr double CYCLE_SECONDS = 8.0;
    static constexpr double ACTIVE_SECONDS = 3.0;
    static constexpr double WARN_FROM = 6.5;
    static constexpr double HALF_HEALTH = 0.5;
    static constexpr int TOLL_CASTS = 3;
    static constexpr double SPRITE_SIDE = 200.0;
    static constexpr engine::Vec2 SPRITE_POSITION{0.0, -55.0};
    static constexpr engine::Vec2 BAR_POSITION{0.0, -164.0};
    static constexpr double RING_RADIUS = 44.0;
    static constexpr double DOME_RADIUS = 76.0;
    static constexpr engine::Vec2 DOME_CENTRE{0.0, -54.0};

    explicit ZoneBoss(std::string name = "ZoneBoss");

    int boss_index = 0;
    std::string status_text;
    double ability_clock = 0.0;
    double active_left = 0.0;
    int phase = 0;
    bool half_triggered = false;
    int summon_casts = 0;
    double base_speed = 0.0;
    double damage_factor = 1.0;
    double motion_clock = 0.0;

    // (creature frame set, count, distance along the road in px)
    engine::Signal<std::string, int, double> reinforcements_requested;

    bool is_boss() const override { return true; }
    double damage_after_resistance(double amount) const override;

    // Whether the boss acts on the ability clock (else only at half health).
    bool periodic() const;
    bool active() const { return active_left > 0.0; }
    // Whether the warning before an activation is on (the pulsing ring).
    bool warning() const;
    double ring_radius() const;
    double ring_opacity() const;
    bool dome_shown() const { return damage_factor < 1.0; }
    // The boss's colour from the catalogue.
    engine::Color color() const;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double dt_sec) override;
    void refresh_look() override;

private:
    void take_frames();
    void update_ability(double dt_sec);
    void apply_rule(double dt_sec);
    void update_status();
    void heal(double share_per_sec, double dt_sec);
    void request(const char* skin, int count);
    void sync_walk();
    double progress() const;
};

}  // namespace game
