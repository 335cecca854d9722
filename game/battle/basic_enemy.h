// The walking enemy of every battle. One class serves all 18 creature kinds, told apart
// by the frame set it wears: the kind gives its health, speed and resistance factors,
// one of six looks and its death style. It walks its road at speed x pace, takes damage
// through its mark, resistance and shield, is slowed, snared, frozen and marked, and ends
// once: it dies (`killed`, then `died`) or reaches the end (`reached_end`), and leaves the
// battle at the end of that frame, taking its path follower with it. The zone boss
// extends it.
#pragma once

#include <string>

#include "engine/geom/area_2d.h"
#include "engine/geom/path_follower.h"
#include "engine/render/sprite_frames.h"
#include "game/battle/damageable.h"
#include "game/services/frame_sets.h"

namespace game {

class CollisionShape;
class FilledRect;
class IceEncasement;

class BasicEnemy : public engine::Area2D, public Damageable {
public:
    static constexpr engine::Color SLOW_TINT{0.45, 0.75, 1.0, 1.0};
    static constexpr engine::Color SNARE_TINT{0.6, 0.78, 0.3, 1.0};
    static constexpr double HEALTH_BAR_WIDTH = 40.0;
    static constexpr engine::Color HEALTH_BAR_HIGH{0.341, 0.816, 0.31};
    static constexpr engine::Color HEALTH_BAR_MID{0.925, 0.761, 0.2};
    static constexpr engine::Color HEALTH_BAR_LOW{0.851, 0.243, 0.2};
    static constexpr double STACKED_SLOW_FLOOR = 0.25;
    static constexpr double FROST_FREEZE_SECONDS = 2.0;
    static constexpr double FROST_HIT_WINDOW = 4.0;
    static constexpr double REGEN_FROM = 0.75;
    static constexpr engine::Color SHIELD_TINT{0.55, 0.95, 1.0};
    static constexpr engine::Color REGEN_TINT{0.75, 0.45, 1.0};
    static constexpr double SKIN_SCALE = 0.2;
    static constexpr engine::Vec2 HEALTH_BAR_POSITION{0.0, -48.0};
    static constexpr double NUCLEAR_DAMAGE = 1e30;
    static constexpr double NUCLEAR_EXTRA_SECONDS = 0.25;

    explicit BasicEnemy(std::string name = "BasicEnemy");
    ~BasicEnemy() override;

    // ---- fields the spawner, the scene and the endless battle set --------------
    double max_health = 10.0;
    double speed = 100.0;  // px per second at pace 1
    std::string mob_id;
    double damage_resistance = 0.0;  // 0..0.9
    int appearance_variant = -1;     // -1 draws from the kind's bag, 0 own look, 1..5 a variant
    bool always_show_health_bar = false;
    double current_health = 10.0;
    engine::NodeRef<engine::PathFollower> path_follow;
    int reward_currency = 25;
    double freeze_time_left = 0.0;
    bool resolved = false;
    bool nuclear_death_pending = false;
    double death_extra_seconds = 0.0;
    double slow_factor = 1.0;  // 0.05..1
    double slow_time_left = 0.0;
    double snare_factor = 1.0;  // written by the Vine Snare every frame
    double mark_bonus = 0.0;
    double mark_left = 0.0;
    bool slow_immune = false;
    double shield_ratio = 0.0;
    double shield_health = 0.0;
    double regen_near_end = 0.0;
    int split_children = 0;

    // ---- operations -------------------------------------------------------------
    // Gives the enemy a skin before entry; a set without "walk" is refused with a warning.
    void apply_appearance(FramesPtr frames);
    double damage_after_resistance(double amount) const override;
    void take_damage(double amount) override;
    void apply_slow(double factor, double duration_sec);
    double movement_pace() const;
    void apply_freeze(double duration_sec);
    void apply_frost_hit(double freeze_scale = 1.0);
    bool is_frozen() const { return freeze_time_left > 0.0; }
    void apply_mark(double bonus, double duration_sec);
    void prepare_nuclear_death();
    void finish_nuclear_death();

    // Whether this enemy is a boss (a boss can ask for reinforcements); bosses leave no
    // death effect.
    virtual bool is_boss() const { return false; }

    engine::AnimatedSprite* sprite() const { return sprite_.get(); }
    engine::Node2D* health_bar() const { return health_bar_.get(); }
    IceEncasement* ice() const;
    int frost_hits() const { return frost_hits_; }
    const engine::Color& base_tint() const { return base_tint_; }
    bool health_bar_shown() const;

    // Redraws the health bar from the health left.
    void refresh_health_bar();

    // ---- signals --------------------------------------------------------------
    engine::Signal<BasicEnemy&> killed;
    engine::Signal<int> died;  // the reward
    engine::Signal<> reached_end;
    // (follower progress px, health ratio, children, the parent's frame set)
    engine::Signal<double, double, int, FramesPtr> split_requested;

    void draw(engine::Canvas& canvas) override;
    // Reaches the end of the road: announced once, then gone (the developer menu's breach too).
    void escape();

protected:
    void on_ready() override;
    void on_exit_tree() override;
    void process(double dt_sec) override;

    // Walk speed and tint after any change of slow, snare or freeze.
    virtual void refresh_look();
    // The anchor of the prey icon and the badges: the health bar's position, or (0, -48).
    engine::Vec2 bar_anchor() const;

private:
    void find_parts();
    void die();
    void raise_ice();
    void thaw();
    void leave_battle();
    bool badges_shown() const;

    engine::NodeRef<engine::AnimatedSprite> sprite_;
    engine::NodeRef<CollisionShape> shape_;
    engine::NodeRef<engine::Node2D> health_bar_;
    engine::NodeRef<FilledRect> fill_;
    engine::NodeRef<IceEncasement> ice_;
    engine::Color base_tint_;
    int frost_hits_ = 0;
    double frost_window_ = 0.0;
    bool snare_shown_ = false;
    bool badges_were_shown_ = false;
    bool shield_was_up_ = false;
};

}  // namespace game
