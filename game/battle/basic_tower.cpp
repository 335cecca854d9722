#include "game/battle/basic_tower.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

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
#include "game/data/run_modifiers.h"
#include "game/services/services.h"
#include "game/services/skill_manager.h"

namespace game {

namespace {

bool about_equal(double a, double b) { return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)}); }

std::string percent_phrase(const char* fmt, double factor) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, balance::nearest_int((factor - 1.0) * 100.0));
    return buf;
}

}  // namespace

const char* BasicTower::target_mode_name(int mode) {
    switch (mode) {
        case 0:
            return "First in Range";
        case 1:
            return "Highest HP";
        case 2:
            return "First";
        case 3:
            return "Last";
        case 4:
            return "Lowest HP";
        default:
            return "\u2014";
    }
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
    const RunModifiers* m = run_mods.get();
    return m ? m->mult(key) : 1.0;
}

double BasicTower::tower_factor(std::string_view stat) const {
    const RunModifiers* m = run_mods.get();
    return m ? m->tower_mult(tower_id, stat) : 1.0;
}

double BasicTower::effective_damage() const { return damage * tower_factor("damage"); }

double BasicTower::interval_with(double base_interval) const {
    const double divisor = (1.0 + rally_bonus) * overcharge_rate;
    const double v = base_interval * tower_factor("attack_interval") * site_interval_mult / divisor;
    return std::max(MIN_INTERVAL, std::isfinite(v) ? v : MIN_INTERVAL);
}

double BasicTower::effective_interval() const { return interval_with(attack_interval); }

double BasicTower::dps() const {
    const double volley = (tower_id == "basic_tower" && upgrade_level >= MAX_UPGRADE_LEVEL) ? 1.5 : 1.0;
    return effective_damage() * volley / effective_interval();
}

double BasicTower::get_range_radius() const {
    const CollisionShape* s = shape_.get();
    if (!s) return 0.0;
    const double authored =
        authored_shape_.kind == engine::ShapeKind::Circle ? authored_shape_.radius_px : authored_shape_.size_px.x * 0.5;
    return authored * shape_scale_ * std::abs(s->scale().x) * std::abs(scale().x);
}

std::string BasicTower::tower_name() const {
    if (!display_name.empty()) return display_name;
    std::string out = tower_id;
    bool start = true;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
            start = true;
        } else if (start) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            start = false;
        }
    }
    return out;
}

bool BasicTower::can_upgrade() const { return upgrade_level < std::min(rank_cap, MAX_UPGRADE_LEVEL); }

int BasicTower::upgrade_cost() const {
    if (!can_upgrade()) return 0;
    const int base = UPGRADE_COSTS[std::clamp(upgrade_level - 1, 0, 3)];
    return std::max(1, balance::nearest_int(base * mult("economy.upgrade_cost")));
}

bool BasicTower::apply_upgrade() {
    if (!can_upgrade()) return false;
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

std::optional<TowerPreview> BasicTower::preview_stats() const {
    if (!can_upgrade()) return std::nullopt;
    const bool to_five = upgrade_level + 1 == MAX_UPGRADE_LEVEL;
    const bool sniper_five = to_five && tower_id == "sniper_tower";
    TowerPreview p;
    p.damage = damage * UPGRADE_DAMAGE_STEP * (sniper_five ? SNIPER_MASTERY_DAMAGE : 1.0) * tower_factor("damage");
    p.range = get_range_radius() * UPGRADE_RANGE_STEP * (sniper_five ? SNIPER_MASTERY_RANGE : 1.0);
    const double next = interval_with(std::max(attack_interval * UPGRADE_INTERVAL_STEP, MIN_INTERVAL));
    p.rate = 1.0 / next;
    p.dps = p.damage * ((to_five && tower_id == "basic_tower") ? 1.5 : 1.0) / next;
    return p;
}

std::string BasicTower::rank_cap_note() const {
    if (upgrade_level >= MAX_UPGRADE_LEVEL || can_upgrade()) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "Rank %d unlocks at stage %d", upgrade_level + 1,
                  balance::rank_unlock_stage(upgrade_level + 1));
    return buf;
}

int BasicTower::sell_value(int invested) const {
    return static_cast<int>(std::floor(invested * SELL_REFUND_RATIO * mult("economy.sell_refund") + 1e-9));
}

void BasicTower::set_target_mode(TargetMode mode) {
    target_mode = static_cast<int>(mode);
    choose_target();
}

void BasicTower::cycle_target_mode(int direction) {
    int at = 0;
    for (int i = 0; i < 5; ++i)
        if (static_cast<int>(TARGET_MODE_ORDER[i]) == target_mode) at = i;
    const int step = direction < 0 ? -1 : 1;
    set_target_mode(TARGET_MODE_ORDER[((at + step) % 5 + 5) % 5]);
}

void BasicTower::set_selected(bool on) {
    if (on == is_selected) return;
    is_selected = on;
    redraw();
}

void BasicTower::set_rally_bonus(double bonus) {
    rally_bonus = bonus > 0.0 ? bonus : 0.0;
    retime();
}

void BasicTower::set_site_interval_mult(double factor) {
    const double f = std::max(MIN_INTERVAL, factor);
    if (about_equal(f, site_interval_mult)) return;
    site_interval_mult = f;
    retime();
}

bool BasicTower::can_overcharge() const {
    return run_mods.get() != nullptr && overcharge_left <= 0.0 && overcharge_down_left <= 0.0;
}

int BasicTower::overcharge_cost(int invested) const {
    const double scaled = invested * balance::RIFT_OVERCHARGE_COST_RATIO * mult("overcharge.cost");
    return std::max(balance::RIFT_OVERCHARGE_MIN_COST, balance::nearest_int(scaled));
}

void BasicTower::start_overcharge() {
    if (!can_overcharge()) return;
    overcharge_rate = std::max(1.0, balance::RIFT_OVERCHARGE_RATE * mult("overcharge.rate"));
    overcharge_left = balance::RIFT_OVERCHARGE_SECONDS * mult("overcharge.duration");
    set_tint(OVERCHARGE_TINT);
    pop();
    retime();
}

void BasicTower::advance_overcharge(double dt_sec) {
    if (overcharge_left > 0.0) {
        overcharge_left = std::max(0.0, overcharge_left - dt_sec);
        if (overcharge_left > 0.0) return;
        overcharge_rate = 1.0;
        const RunModifiers* m = run_mods.get();
        overcharge_down_left = (m && m->flag("overcharge.no_downtime"))
                                   ? 0.0
                                   : balance::RIFT_OVERCHARGE_DOWNTIME * mult("overcharge.downtime");
        set_tint(overcharge_down_left > 0.0 ? DARK_TINT : engine::Color::white());
        retime();
    } else if (overcharge_down_left > 0.0) {
        overcharge_down_left = std::max(0.0, overcharge_down_left - dt_sec);
        if (overcharge_down_left > 0.0) return;
        set_tint(engine::Color::white());
        retime();
    }
}

std::string BasicTower::mastery_description() const {
    if (tower_id == "basic_tower") return "Third archer: +1 arrow / volley at half damage";
    if (tower_id == "cannon_tower") return "3 clusters: 25% damage each";
    if (tower_id == "sniper_tower") return "+25% damage, +20% range";
    if (tower_id == "frost_tower") {
        const double seconds = 2.0 * mult("special.freeze_seconds");
        if (!(seconds > 0.0)) return "Freeze sealed in the Maelstrom";
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", seconds);
        std::string s = buf;
        if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
        return "2 hits: freeze " + s + "s, switch targets";
    }
    return {};
}

double BasicTower::attunement() const {
    const RunModifiers* m = run_mods.get();
    return m ? m->rule_tower_mult(tower_id, "damage") : 1.0;
}

std::string BasicTower::attunement_text() const {
    const RunModifiers* m = run_mods.get();
    if (!m || !m->has_rules()) return {};
    std::vector<std::string> parts;
    const double d = m->rule_tower_mult(tower_id, "damage");
    if (!about_equal(d, 1.0)) parts.push_back(percent_phrase("%+d%% damage", d));
    const double i = m->rule_tower_mult(tower_id, "attack_interval");
    if (!about_equal(i, 1.0)) {
        const int r = balance::nearest_int((1.0 / std::max(i, 0.01) - 1.0) * 100.0);
        char buf[64];
        std::snprintf(buf, sizeof buf, "fires %d%% %s", std::abs(r), r >= 0 ? "faster" : "slower");
        parts.emplace_back(buf);
    }
    const double range = m->rule_tower_mult(tower_id, "range");
    if (!about_equal(range, 1.0)) parts.push_back(percent_phrase("%+d%% range", range));
    const double s = m->rule_tower_mult(tower_id, "projectile_speed");
    if (!about_equal(s, 1.0)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s fly %d%% %s", tower_id == "cannon_tower" ? "shells" : "shots",
                      std::abs(balance::nearest_int((s - 1.0) * 100.0)), s >= 1.0 ? "faster" : "slower");
        parts.emplace_back(buf);
    }
    char buf[64];
    if (tower_id == "basic_tower") {
        const int jumps = static_cast<int>(std::trunc(m->rule_add("special.basic_chain")));
        if (jumps > 0) {
            std::snprintf(buf, sizeof buf, "arrows jump to %d more", jumps);
            parts.emplace_back(buf);
        }
    } else if (tower_id == "sniper_tower") {
        const int pierces = static_cast<int>(std::trunc(m->rule_add("special.sniper_pierce")));
        if (pierces > 0) {
            std::snprintf(buf, sizeof buf, "bolts pierce %d more", pierces);
            parts.emplace_back(buf);
        }
    } else if (tower_id == "frost_tower") {
        const double strength = m->rule_mult("enemy.slow_strength");
        if (!about_equal(strength, 1.0)) parts.push_back(percent_phrase("slow %+d%%", strength));
        const double length = m->rule_mult("enemy.slow_duration");
        if (!about_equal(length, 1.0)) parts.push_back(percent_phrase("slow time %+d%%", length));
        const double reach = m->rule_mult("special.chill_radius");
        if (!about_equal(reach, 1.0)) parts.push_back(percent_phrase("chill reach %+d%%", reach));
        const double burst = m->rule_add("special.chill_damage");
        if (burst > 0.0) {
            std::snprintf(buf, sizeof buf, "burst hurts for %d%%", balance::nearest_int(burst * 100.0));
            parts.emplace_back(buf);
        }
    }
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

TowerStats BasicTower::get_stats(int invested) const {
    TowerStats s;
    s.name = tower_name();
    s.level = upgrade_level;
    s.max_level = MAX_UPGRADE_LEVEL;
    s.rank_cap = rank_cap;
    s.rank_cap_note = rank_cap_note();
    s.upgrade_cost = upgrade_cost();
    s.sell_value = sell_value(invested);
    s.damage = effective_damage();
    s.rate = 1.0 / effective_interval();
    s.dps = dps();
    s.range = get_range_radius();
    s.targeting = target_mode_name(target_mode);
    s.projectile_speed = projectile_speed;
    s.mastery = mastery_description();
    s.attunement = attunement();
    s.attunement_text = attunement_text();
    s.can_overcharge = can_overcharge();
    s.overcharge_cost = overcharge_cost(invested);
    s.overcharge_left = overcharge_left;
    s.overcharge_down_left = overcharge_down_left;
    s.auto_overcharge = auto_overcharge;
    return s;
}

// ---- entering the battle --------------------------------------------------------------

int BasicTower::stage_number() const {
    const engine::Node* scene = tree() ? tree()->current_scene() : nullptr;
    if (!scene) return 1;
    if (const auto* src = dynamic_cast<const StageNumberSource*>(scene)) return src->level_number();
    const auto v = scene->get_meta("level_number");
    return v.is_number_integer() ? v.get<int>() : 1;
}

void BasicTower::apply_talents_and_stage() {
    if (const SkillManager* skills = find_service<SkillManager>(*this)) {
        damage = skills->apply_stat(tower_id, "damage", damage);
        attack_interval = std::max(skills->apply_stat(tower_id, "attack_interval", attack_interval), MIN_INTERVAL);
        projectile_speed = skills->apply_stat(tower_id, "projectile_speed", projectile_speed);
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
    rank_cap = std::clamp(balance::rank_cap(stage), 1, MAX_UPGRADE_LEVEL);
}

void BasicTower::on_ready() {
    for (const auto& c : children()) {
        if (!timer_ && c->name() == "AttackTimer") timer_ = dynamic_cast<engine::Timer*>(c.get());
        if (!picture_) picture_ = dynamic_cast<engine::AnimatedSprite*>(c.get());
        if (!shape_) shape_ = dynamic_cast<CollisionShape*>(c.get());
    }
    if (!timer_) timer_ = &add_child<engine::Timer>(1.0);
    timer_->set_name("AttackTimer");
    timer_->set_one_shot(false);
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
    timer_->set_wait_time(effective_interval());  // 5
    timer_->timeout.connect([this] { fire(); }, this);
    timer_->start();
    if (RunModifiers* m = run_mods.get()) m->changed.connect([this] { on_mods_changed(); }, this);  // 6
    apply_mod_range();                                                                              // 7
    entered_ = true;
    redraw();
}

bool BasicTower::handle_press(engine::Vec2 field_point) {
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
    scale_range(wanted / mod_range_applied_);
    mod_range_applied_ = wanted;
}

void BasicTower::on_mods_changed() {
    retime();
    apply_mod_range();
}

// ---- targets and firing ------------------------------------------------------------------

void BasicTower::on_area_entered(engine::Area2D& area) {
    if (!Target(&area).can_take_damage()) return;
    for (const auto& e : enemies_in_range)
        if (e.get() == &area) return;
    enemies_in_range.emplace_back(&area);
}

void BasicTower::on_area_exited(engine::Area2D& area) {
    std::erase_if(enemies_in_range, [&area](const auto& e) { return e.get() == &area || !e.get(); });
}

void BasicTower::drop_stale() {
    std::erase_if(enemies_in_range, [](const auto& e) { return !Target(e.get()).present(); });
}

engine::Area2D* BasicTower::choose_target() {
    engine::Area2D* best = nullptr;
    double best_value = 0.0;
    const bool skip_frozen = tower_id == "frost_tower" && upgrade_level >= MAX_UPGRADE_LEVEL;
    for (const auto& ref : enemies_in_range) {
        engine::Area2D* a = ref.get();
        const Target t(a);
        if (!t.present()) continue;
        if (t.has_health() && t.current_health() <= 0.0) continue;
        if (skip_frozen && t.is_frozen()) continue;
        double value = 0.0;
        switch (target_mode) {
            case 1:
                value = t.has_health() ? t.current_health() : 0.0;
                break;
            case 2:
                value = t.path_fraction().value_or(0.0);
                break;
            case 3:
                value = -t.path_fraction().value_or(0.0);
                break;
            case 4:
                value = t.has_health() ? -t.current_health() : 0.0;
                break;
            default:
                break;
        }
        if (!best || (target_mode != 0 && value > best_value)) {
            best = a;
            best_value = value;
        }
        if (target_mode == 0) break;
    }
    aim_ = best;
    return best;
}

void BasicTower::process(double dt_sec) {
    if (!entered_) return;
    advance_overcharge(dt_sec);
    drop_stale();
    if (enemies_in_range.empty()) {
        aim_.reset();
        return;
    }
    if (engine::Area2D* a = choose_target(); a && cannon_) cannon_->aim_at(a->global_position());
}

void BasicTower::fire() {
    if (overcharge_down_left > 0.0) return;
    drop_stale();
    if (enemies_in_range.empty()) return;
    engine::Area2D* at = choose_target();
    if (!at) return;
    if (!projectile_scene) {
        spdlog::warn("Tower {}: no projectile scene assigned", tower_name());
        return;
    }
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
    if (!shot) {
        spdlog::warn("Tower {}: the projectile scene {} is not a projectile", tower_name(), projectile_scene.path);
        return;
    }
    engine::Node* scene = tree() && tree()->current_scene() ? tree()->current_scene() : parent();
    if (!scene) return;
    scene->add_child_node(std::move(made));
    shot->set_z_index(Projectile::DRAW_LAYER);
    shot->set_global_position(from);
    shot->set_rotation((at.global_position() - from).angle());
    shot->target = &at;
    shot->damage = effective_damage() * share;
    shot->mastery_enabled = upgrade_level >= MAX_UPGRADE_LEVEL;
    shot->speed = projectile_speed * tower_factor("projectile_speed") * mult("projectile.speed");
    shot->run_mods = run_mods;
    shot->tower_id = tower_id;
    if (auto* shell = dynamic_cast<SplashProjectile*>(shot)) shell->remake = projectile_scene.make;
}

}  // namespace game
