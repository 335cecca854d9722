// The tower of every kind. A tower scene sets the kind (`tower_id`), base damage,
// interval, projectile, speed, range shape and picture; the tower watches the enemies
// inside its range, picks one by its target mode (`pick_target`) and fires at each tick of
// its "AttackTimer" (game time). It ranks up within the stage's cap, folds in the talents on
// entry and the run modifiers all the time, and can surge (overcharge). What it reports to the
// tower card, with its sale and surge prices, is its `TowerReport`'s. It never touches the
// battle's currency, nor keeps what was paid for it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/timer.h"
#include "engine/geom/area_2d.h"
#include "engine/render/sprite_frames.h"
#include "game/battle/tower_targeting.h"

namespace engine {
class Tween;
}

namespace game {

class CannonAim;
class CollisionShape;
class MasteryArcher;
class RunModifiers;
class SkillManager;
class TowerStatBadge;

// A battle scene that knows its stage number (the tower's damage growth and rank cap).
class StageNumberSource {
public:
    virtual ~StageNumberSource() = default;
    virtual int level_number() const = 0;
};

// The projectile a tower fires: made fresh for each shot.
struct ProjectileScene {
    std::string path;
    std::function<std::unique_ptr<engine::Node>()> make;
    explicit operator bool() const { return static_cast<bool>(make); }
};

class BasicTower : public engine::Area2D {
public:
    // ---- rules --------------------------------------------------------------
    static constexpr int MAX_UPGRADE_LEVEL = 5;
    static constexpr int UPGRADE_COSTS[4] = {150, 250, 400, 600};
    static constexpr double UPGRADE_DAMAGE_STEP = 1.35;
    static constexpr double UPGRADE_INTERVAL_STEP = 0.88;
    static constexpr double UPGRADE_RANGE_STEP = 1.12;
    static constexpr double SNIPER_MASTERY_DAMAGE = 1.25;
    static constexpr double SNIPER_MASTERY_RANGE = 1.2;
    static constexpr double BASIC_MASTERY_ARROW_DAMAGE = 0.5;
    static constexpr double MIN_INTERVAL = 0.05;
    static std::string select_sound_family(const std::string& tower_id);  // "" for an unknown kind
    // Two of the tower's numbers are the same within a millionth of the larger.
    static bool about_equal(double a, double b);
    // Overlap layers: enemies sit on layer 1, towers on 2, plots on 4.
    static constexpr std::uint32_t ENEMY_LAYER = 1u;
    static constexpr std::uint32_t TOWER_LAYER = 2u;

    // ---- looks and sounds -----------------------------------------------------------
    static constexpr engine::Color RANGE_FILL{1.0, 0.93, 0.72, 0.07};
    static constexpr engine::Color RANGE_RING{1.0, 0.86, 0.45, 0.55};
    static constexpr engine::Color OVERCHARGE_TINT{1.5, 1.25, 0.75};
    static constexpr engine::Color DARK_TINT{0.35, 0.35, 0.5};
    static constexpr int SHOT_SOUND_TAKES = 4;
    static constexpr double SHOT_SOUND_DB = -6.0;
    static constexpr int SHOT_SOUND_POLYPHONY = 3;
    static constexpr double POP_SCALE = 1.3;
    static constexpr double POP_SECONDS = 0.28;
    static constexpr engine::Vec2 MASTERY_ARCHER_AT{0.0, -240.0};
    static constexpr engine::Vec2 MASTERY_ARROW_OFFSET{12.0, -10.0};
    static std::string shot_sound_stem(const std::string& tower_id);  // "" for an unknown kind
    // The picture-drawn kinds' muzzle points in picture coordinates (the sheet's pixels, the
    // tower's foot at the origin).
    static engine::Vec2 muzzle_point_for(const std::string& tower_id);

    explicit BasicTower(std::string name = "BasicTower");
    ~BasicTower() override;

    // ---- settings (the tower scene) -------------------------------------------------
    std::string tower_id = "basic_tower";
    double damage = 5.0;
    double attack_interval = 1.0;
    ProjectileScene projectile_scene;
    double projectile_speed = 400.0;
    int target_mode = static_cast<int>(TargetMode::FurthestAlong);  // a TargetMode number
    std::string display_name;
    double click_radius = 42.0;
    bool show_stat_badge = true;
    double badge_drop = 0.0;
    // The width of the view (screen px) its badge keeps inside, handed to the badge when the
    // tower enters; later changes go to stat_badge()->set_view_width_px.
    double badge_view_width_px = 1920.0;

    // ---- run state -------------------------------------------------------------------
    engine::NodeRef<RunModifiers> run_mods;
    int upgrade_level = 1;
    int rank_cap = 5;
    std::vector<engine::NodeRef<engine::Area2D>> enemies_in_range;
    bool is_selected = false;
    double rally_bonus = 0.0;
    double site_interval_mult = 1.0;
    double overcharge_left = 0.0;
    double overcharge_down_left = 0.0;
    double overcharge_rate = 1.0;
    bool auto_overcharge = false;

    // ---- operations (none charges currency) ----------------------------------------
    double effective_damage() const;
    double effective_interval() const;
    // The interval a base interval comes to with the rally, the site, the surge and the modifiers.
    double interval_with(double base_interval) const;
    // The run modifiers' factor on one of this kind's stats, and one of their plain factors.
    double tower_factor(std::string_view stat) const;
    double mult(std::string_view key) const;
    double dps() const;
    double get_range_radius() const;
    std::string tower_name() const;
    bool can_upgrade() const;
    int upgrade_cost() const;
    bool apply_upgrade();
    void cycle_target_mode(int direction);
    void set_target_mode(TargetMode mode);
    void set_selected(bool on);
    void set_rally_bonus(double bonus);
    void set_site_interval_mult(double factor);
    bool can_overcharge() const;
    void start_overcharge();

    // The enemy the tower would shoot now (none when nothing is eligible).
    engine::Area2D* choose_target();
    engine::Area2D* aim_target() const { return aim_.get(); }
    // A press at a field point: selects the tower when inside its click radius.
    bool handle_press(engine::Vec2 field_point);

    engine::Timer* attack_timer() const { return timer_.get(); }
    engine::AnimatedSprite* picture() const { return picture_.get(); }
    CannonAim* cannon_aim() const { return cannon_.get(); }
    MasteryArcher* mastery_archer() const { return archer_.get(); }
    TowerStatBadge* stat_badge() const { return badge_.get(); }
    engine::AudioPlayer2D* shot_sound() const { return shot_sound_.get(); }
    CollisionShape* range_shape() const { return shape_.get(); }
    double range_shape_scale() const { return shape_scale_; }
    // The world point the next shot leaves from.
    engine::Vec2 muzzle_position() const;
    bool picture_mirrored() const;

    engine::Signal<BasicTower&> tower_clicked;
    engine::Signal<BasicTower&> upgraded;

    void draw(engine::Canvas& canvas) override;

protected:
    void on_ready() override;
    void process(double dt_sec) override;

private:
    // Rules (basic_tower.cpp).
    void apply_talents_and_stage();
    int stage_number() const;
    void retime();
    // Redraws the tower and its badge.
    void redraw();
    void scale_range(double factor);
    void on_mods_changed();
    void apply_mod_range();
    void on_area_entered(engine::Area2D& area);
    void on_area_exited(engine::Area2D& area);
    bool skips_frozen() const;
    // Drops the stale enemies in range and picks the target as choose_target would, leaving aim_ alone.
    engine::Area2D* drop_stale_and_pick();
    void fire();
    void launch(engine::Area2D& at, engine::Vec2 from, double share);
    void advance_overcharge(double dt_sec);

    // Looks and sounds (basic_tower_looks.cpp).
    void build_looks();
    void play_attack_animation();
    void return_to_idle();
    void play_shot_sound();
    void show_tier_art();
    void pop();
    void set_tint(const engine::Color& c);
    void add_mastery_archer();

    engine::NodeRef<engine::Timer> timer_;
    engine::NodeRef<engine::AnimatedSprite> picture_;
    engine::NodeRef<CollisionShape> shape_;
    engine::NodeRef<CannonAim> cannon_;
    engine::NodeRef<MasteryArcher> archer_;
    engine::NodeRef<TowerStatBadge> badge_;
    engine::NodeRef<engine::AudioPlayer2D> shot_sound_;
    engine::NodeRef<engine::Area2D> aim_;
    engine::AreaShape authored_shape_;
    std::shared_ptr<const engine::SpriteFrames> base_frames_;
    engine::Vec2 rest_scale_{1.0, 1.0};
    engine::NodeRef<engine::Tween> pop_tween_;
    double shape_scale_ = 1.0;
    double mod_range_applied_ = 1.0;
    bool entered_ = false;
};

}  // namespace game
