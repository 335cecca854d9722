/*
 * Runs a tower's battle rules from entry to shot. Entry finds the child nodes, folds talents and
 * stage growth into the base numbers, then starts the attack timer. Each frame advances the
 * overcharge and refreshes the aim, while each timer tick picks a target again and launches a
 * projectile carrying the damage of that moment. Upgrades change the base numbers for good,
 * whereas rally, site, overcharge and run modifiers are multiplied in on reading, so whatever
 * changes the interval also has to call retime for the running timer to follow.
 */
#include "game/battle/basic_tower.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/cannon_aim.h"
#include "game/battle/collision_shape.h"
#include "game/battle/combat_target.h"
#include "game/battle/frost_projectile.h"
#include "game/battle/mastery_archer.h"
#include "game/battle/splash_projectile.h"
#include "game/battle/tower_stat_badge.h"
#include "game/data/balance.h"
#include "game/data/balance_rift.h"
#include "game/data/id_words.h"
#include "game/data/run_modifiers.h"
#include "game/services/services.h"
#include "game/services/skill_manager.h"

namespace game {

bool BasicTower::about_equal(double a, double b) {
    // The floor of 1.0 makes the tolerance an absolute 1e-6 for small values, so comparing with
    // zero works too.
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

std::string BasicTower::select_sound_family(const std::string& id) {
    static const std::map<std::string, std::string> families = {
        {"basic_tower", "stone_light"}, {"frost_tower", "crystal"}, {"cannon_tower", "iron"}, {"sniper_tower", "wood"}};
    auto it = families.find(id);
    return it == families.end() ? std::string() : it->second;
}

BasicTower::BasicTower(std::string name) : engine::Area2D(std::move(name)) {
    set_collision_layer(TOWER_LAYER);
    set_collision_mask(ENEMY_LAYER);
    set_monitorable(false);
    set_pickable(true);
}

BasicTower::~BasicTower() = default;

// ---- numbers ------------------------------------------------------------------------

double BasicTower::mult(std::string_view key) const {
    // Without run modifiers the factor is a neutral 1.0, so callers multiply without checking.
    const RunModifiers* m = run_mods.get();
    return m ? m->mult(key) : 1.0;
}

double BasicTower::tower_factor(std::string_view stat) const {
    const RunModifiers* m = run_mods.get();
    return m ? m->tower_mult(tower_id, stat) : 1.0;
}

double BasicTower::effective_damage() const { return damage * tower_factor("damage"); }

double BasicTower::interval_with(double base_interval) const {
    // Rally and overcharge raise the rate, so they divide: a base of 1.0 with a rally of 0.25 and
    // an overcharge rate of 2 gives 1 / 2.5 = 0.4 seconds.
    const double divisor = (1.0 + rally_bonus) * overcharge_rate;
    const double v = base_interval * tower_factor("attack_interval") * site_interval_mult / divisor;
    // A division by zero or a NaN falls back to the floor, which keeps the timer and the division
    // in dps valid.
    return std::max(MIN_INTERVAL, std::isfinite(v) ? v : MIN_INTERVAL);
}

double BasicTower::effective_interval() const { return interval_with(attack_interval); }

double BasicTower::dps() const {
    // At the top level the basic tower adds the archer's arrow at half damage, hence 1 + 0.5.
    const double volley = (tower_id == "basic_tower" && upgrade_level >= MAX_UPGRADE_LEVEL) ? 1.5 : 1.0;
    return effective_damage() * volley / effective_interval();
}

double BasicTower::get_range_radius() const {
    const CollisionShape* s = shape_.get();
    if (!s) return 0.0;
    // Measured from the authored shape times the accumulated scale; a shape that is not a circle
    // counts half its width.
    const double authored =
        authored_shape_.kind == engine::ShapeKind::Circle ? authored_shape_.radius_px : authored_shape_.size_px.x * 0.5;
    return authored * shape_scale_ * std::abs(s->scale().x) * std::abs(scale().x);
}

std::string BasicTower::tower_name() const {
    if (!display_name.empty()) return display_name;
    return capitalised_words(tower_id);
}

bool BasicTower::can_upgrade() const { return upgrade_level < std::min(rank_cap, MAX_UPGRADE_LEVEL); }

int BasicTower::upgrade_cost() const {
    if (!can_upgrade()) return 0;
    // The cost is indexed by the level being left: level 1 pays 150 and level 4 pays 600.
    const int base = UPGRADE_COSTS[std::clamp(upgrade_level - 1, 0, 3)];
    return std::max(1, balance::nearest_int(base * mult("economy.upgrade_cost")));
}

bool BasicTower::apply_upgrade() {
    if (!can_upgrade()) return false;
    // The level rises first, since the mastery test and the tier art below read the new one. These
    // steps multiply the stored numbers and cannot be undone: damage 10 becomes 13.5, and a sniper
    // reaching level 5 gains 1.35 * 1.25 = 1.6875 in that one step.
    ++upgrade_level;
    damage *= UPGRADE_DAMAGE_STEP;
    attack_interval = std::max(attack_interval * UPGRADE_INTERVAL_STEP, MIN_INTERVAL);
    retime();
    scale_range(UPGRADE_RANGE_STEP);
    if (upgrade_level == MAX_UPGRADE_LEVEL) {
        if (tower_id == "sniper_tower") {
            damage *= SNIPER_MASTERY_DAMAGE;
            scale_range(SNIPER_MASTERY_RANGE);
        } else if (tower_id == "basic_tower") {
            add_mastery_archer();
        }
    }
    show_tier_art();
    pop();
    redraw();
    upgraded.emit(*this);
    return true;
}

void BasicTower::set_target_mode(TargetMode mode) {
    target_mode = static_cast<int>(mode);
    // Picks at once, so aim_target answers for the new mode before the next frame.
    choose_target();
}

void BasicTower::cycle_target_mode(int direction) { set_target_mode(next_target_mode(target_mode, direction)); }

void BasicTower::set_selected(bool on) {
    if (on == is_selected) return;
    is_selected = on;
    redraw();
}

void BasicTower::set_rally_bonus(double bonus) {
    // Negative and NaN bonuses both become 0, so a rally cannot slow the tower.
    rally_bonus = bonus > 0.0 ? bonus : 0.0;
    retime();
}

void BasicTower::set_site_interval_mult(double factor) {
    const double f = std::max(MIN_INTERVAL, factor);
    // An unchanged factor returns early, so repeated calls do not restart the timer.
    if (about_equal(f, site_interval_mult)) return;
    site_interval_mult = f;
    retime();
}

bool BasicTower::can_overcharge() const {
    return run_mods.get() != nullptr && overcharge_left <= 0.0 && overcharge_down_left <= 0.0;
}

void BasicTower::start_overcharge() {
    if (!can_overcharge()) return;
    // Held to at least 1, so a modifier cannot turn the surge into a slowdown.
    overcharge_rate = std::max(1.0, balance::RIFT_OVERCHARGE_RATE * mult("overcharge.rate"));
    overcharge_left = balance::RIFT_OVERCHARGE_SECONDS * mult("overcharge.duration");
    set_tint(OVERCHARGE_TINT);
    pop();
    retime();
}

void BasicTower::advance_overcharge(double dt_sec) {
    // Two phases in turn: the surge, then the downtime. Time left over in the frame that ends the
    // surge is not carried on: with 0.01 s left and a 0.016 s frame, the downtime still begins at
    // its full length.
    if (overcharge_left > 0.0) {
        overcharge_left = std::max(0.0, overcharge_left - dt_sec);
        if (overcharge_left > 0.0) return;
        overcharge_rate = 1.0;
        const RunModifiers* m = run_mods.get();
        // With the flag set the downtime is 0, so the tint goes straight back to white and the
        // tower can surge again at once.
        overcharge_down_left = (m && m->flag("overcharge.no_downtime"))
                                   ? 0.0
                                   : balance::RIFT_OVERCHARGE_DOWNTIME * mult("overcharge.downtime");
        set_tint(overcharge_down_left > 0.0 ? DARK_TINT : engine::Color::white());
        // The rate was reset above, so the timer has to be stretched back to the normal interval.
        retime();
    } else if (overcharge_down_left > 0.0) {
        overcharge_down_left = std::max(0.0, overcharge_down_left - dt_sec);
        if (overcharge_down_left > 0.0) return;
        set_tint(engine::Color::white());
        retime();
    }
}

// ---- entering the battle --------------------------------------------------------------

int BasicTower::stage_number() const {
    const engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    if (!scene) return 1;
    // A scene that implements the interface is asked first, then its "level_number" metadata if
    // that is an integer; otherwise the stage counts as 1.
    if (const auto* src = dynamic_cast<const StageNumberSource*>(scene)) return src->level_number();
    const auto v = scene->get_meta("level_number");
    return v.is_number_integer() ? v.get<int>() : 1;
}

void BasicTower::apply_talents_and_stage() {
    // Results are written back into the base fields, so a second call would apply the talents and
    // the stage growth twice.
    if (const SkillManager* skills = find_service<SkillManager>(*this)) {
        damage = skills->apply_stat(tower_id, "damage", damage);
        attack_interval = std::max(skills->apply_stat(tower_id, "attack_interval", attack_interval), MIN_INTERVAL);
        projectile_speed = skills->apply_stat(tower_id, "projectile_speed", projectile_speed);
        // The skills are asked about a base of 1.0, so the answer is itself the factor for the
        // range shape.
        const double range = skills->apply_stat(tower_id, "range", 1.0);
        if (!about_equal(range, 1.0)) {
            if (shape_)
                scale_range(range);
            else
                spdlog::warn("Tower {}: no range shape; its range skills were ignored.", tower_name());
        }
    }
    const int stage = stage_number();
    damage *= balance::tower_damage_scale(stage);
    // At least 1 and at most 5, whatever the stage table gives.
    rank_cap = std::clamp(balance::rank_cap(stage), 1, MAX_UPGRADE_LEVEL);
}

void BasicTower::on_ready() {
    for (const auto& c : children()) {
        // The timer is matched by name, while the picture and the shape are the first children of
        // their type.
        if (!timer_ && c->name() == "AttackTimer") timer_ = dynamic_cast<engine::Timer*>(c.get());
        if (!picture_) picture_ = dynamic_cast<engine::AnimatedSprite*>(c.get());
        if (!shape_) shape_ = dynamic_cast<CollisionShape*>(c.get());
    }
    if (!timer_) timer_ = &add_child<engine::Timer>(1.0);
    timer_->set_name("AttackTimer");
    timer_->set_one_shot(false);
    // Kept before any scaling, because scale_range rebuilds the shape from this copy each time.
    if (shape_) authored_shape_ = shape_->shape();
    if (picture_) {
        base_frames_ = picture_->frames();
        rest_scale_ = picture_->scale();
    }
    area_entered.connect([this](engine::Area2D& a) { on_area_entered(a); }, this);
    area_exited.connect([this](engine::Area2D& a) { on_area_exited(a); }, this);

    build_looks();              // 1 (the picture and the turret) and 4 (badge, shot sound)
    apply_talents_and_stage();  // 2, 3
    if (const std::string cue = select_sound_family(tower_id); !cue.empty()) set_meta("sfx", cue);
    input_event.connect(
        [this](engine::InputEvent& ev) {
            auto* press = ev.as<engine::MouseButtonEvent>();
            if (!press || !press->pressed || press->button != engine::MouseButton::Left) return;
            if (handle_press(press->position)) ev.set_handled();
        },
        this);
    // Set after the talents, so the first wait already uses the final interval.
    timer_->set_wait_time(effective_interval());  // 5
    timer_->timeout.connect([this] { fire(); }, this);
    timer_->start();
    // The change signal is connected only here, so run_mods has to be set before the tower enters
    // for later changes to reach it.
    if (RunModifiers* m = run_mods.get()) m->changed.connect([this] { on_mods_changed(); }, this);  // 6
    apply_mod_range();                                                                              // 7
    entered_ = true;
    redraw();
}

bool BasicTower::handle_press(engine::Vec2 field_point) {
    // Compared in the tower's own coordinates, so a scaled tower has a click area scaled with it.
    const engine::Vec2 local = to_local(field_point);
    if (local.length() > click_radius) return false;
    tower_clicked.emit(*this);
    return true;
}

void BasicTower::redraw() {
    queue_redraw();
    if (TowerStatBadge* b = badge_.get()) b->queue_redraw();
}

// ---- timing and range ------------------------------------------------------------------

void BasicTower::retime() {
    engine::Timer* t = timer_.get();
    if (t) {
        // Keeps the share of the wait already served: going from 1.0 to 0.5 seconds with 0.6 left
        // leaves 0.3. The old wait must be read before it is overwritten below, and the 0.001
        // floor keeps the restart above zero.
        const double next = effective_interval();
        const double old = t->wait_time_sec();
        if (!t->is_stopped() && old > 0.0) {
            const double left = std::max(0.001, t->time_left_sec() * next / old);
            t->start(left);
        }
        t->set_wait_time(next);
    }
    redraw();
}

void BasicTower::scale_range(double factor) {
    CollisionShape* s = shape_.get();
    if (!s) return;
    // Factors accumulate here and are applied to the authored shape, not to the current one: two
    // upgrades give 1.12 * 1.12 = 1.2544 times the original. The offset grows too, so an
    // off-centre shape keeps its proportions.
    shape_scale_ *= factor;
    engine::AreaShape shape = authored_shape_;
    shape.radius_px *= shape_scale_;
    shape.size_px = shape.size_px * shape_scale_;
    shape.offset = shape.offset * shape_scale_;
    s->set_shape(shape);
    redraw();
}

void BasicTower::apply_mod_range() {
    if (!shape_) return;
    const double wanted = tower_factor("range");
    if (about_equal(wanted, mod_range_applied_)) return;
    // Only the change since the last call is applied: from 1.2 to 1.5 the shape grows by 1.25.
    // Upgrade and talent scaling stay in place.
    scale_range(wanted / mod_range_applied_);
    mod_range_applied_ = wanted;
}

void BasicTower::on_mods_changed() {
    retime();
    apply_mod_range();
}

// ---- targets and firing ------------------------------------------------------------------

void BasicTower::on_area_entered(engine::Area2D& area) {
    // Eligibility is tested on entry, and an area refused here is not added until it enters again.
    if (!Target(&area).can_take_damage()) return;
    for (const auto& e : enemies_in_range)
        if (e.get() == &area) return;
    enemies_in_range.emplace_back(&area);
}

void BasicTower::on_area_exited(engine::Area2D& area) {
    // References whose enemy is gone are swept out in the same pass.
    std::erase_if(enemies_in_range, [&area](const auto& e) { return e.get() == &area || !e.get(); });
}

bool BasicTower::skips_frozen() const { return tower_id == "frost_tower" && upgrade_level >= MAX_UPGRADE_LEVEL; }

engine::Area2D* BasicTower::choose_target() {
    engine::Area2D* best = pick_target(enemies_in_range, target_mode, skips_frozen());
    // Unlike drop_stale_and_pick, this stores the aim and leaves the list as it is.
    aim_ = best;
    return best;
}

engine::Area2D* BasicTower::drop_stale_and_pick() {
    // Asked of every enemy in range every frame: the stale ones go in the same walk.
    return drop_gone_and_pick(enemies_in_range, target_mode, skips_frozen());
}

void BasicTower::process(double dt_sec) {
    if (!entered_) return;
    // Runs before the target check, so a surge or downtime also passes with no enemy in range.
    advance_overcharge(dt_sec);
    engine::Area2D* a = drop_stale_and_pick();
    // The list can hold enemies while none is eligible; the aim then becomes null below.
    if (enemies_in_range.empty()) {
        aim_.reset();
        return;
    }
    aim_ = a;
    if (a && cannon_) cannon_->aim_at(a->global_position());
}

void BasicTower::fire() {
    // The timer keeps ticking through the downtime and its shots are simply dropped.
    if (overcharge_down_left > 0.0) return;
    // Picked afresh, since the enemy aimed at in the last frame may be gone by this tick.
    engine::Area2D* at = drop_stale_and_pick();
    if (enemies_in_range.empty()) return;
    aim_ = at;
    if (!at) return;
    if (!projectile_scene) {
        spdlog::warn("Tower {}: no projectile scene assigned", tower_name());
        return;
    }
    // The turret turns before the muzzle is read, because muzzle_position asks the turret for a
    // cannon.
    if (CannonAim* c = cannon_.get()) {
        c->aim_at(at->global_position());
        c->fire();
    }
    const engine::Vec2 from = muzzle_position();
    play_attack_animation();
    play_shot_sound();
    launch(*at, from, 1.0);
    if (tower_id == "basic_tower" && upgrade_level >= MAX_UPGRADE_LEVEL) {
        if (MasteryArcher* archer = archer_.get()) {
            // On a mirrored picture the sideways offset changes sign, from 12 to -12.
            const engine::Vec2 off{picture_mirrored() ? -MASTERY_ARROW_OFFSET.x : MASTERY_ARROW_OFFSET.x,
                                   MASTERY_ARROW_OFFSET.y};
            launch(*at, archer->global_position() + off, BASIC_MASTERY_ARROW_DAMAGE);
            archer->fire();
        }
    }
}

void BasicTower::launch(engine::Area2D& at, engine::Vec2 from, double share) {
    std::unique_ptr<engine::Node> made = projectile_scene.make();
    auto* shot = dynamic_cast<Projectile*>(made.get());
    // A node of another type is still owned by the local pointer and is destroyed on return.
    if (!shot) {
        spdlog::warn("Tower {}: the projectile scene {} is not a projectile", tower_name(), projectile_scene.path);
        return;
    }
    // Added to the scene, not to the tower, so a shot in flight does not depend on the tower
    // staying.
    engine::Node* scene = tree() && tree()->current_scene() ? tree()->current_scene() : parent();
    if (!scene) return;
    scene->add_child_node(std::move(made));
    shot->set_z_index(Projectile::DRAW_LAYER);
    // Placed once it has a parent, since a global position is resolved through the parent's
    // transform.
    shot->set_global_position(from);
    shot->set_rotation((at.global_position() - from).angle());
    shot->target = &at;
    // Copied at launch, so a later upgrade does not change a shot already flying.
    shot->damage = effective_damage() * share;
    shot->mastery_enabled = upgrade_level >= MAX_UPGRADE_LEVEL;
    shot->speed = projectile_speed * tower_factor("projectile_speed") * mult("projectile.speed");
    shot->run_mods = run_mods;
    shot->tower_id = tower_id;
    if (auto* shell = dynamic_cast<SplashProjectile*>(shot)) shell->remake = projectile_scene.make;
}

}  // namespace game
