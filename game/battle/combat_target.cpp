#include "game/battle/combat_target.h"

#include "engine/core/cached_cast.h"
#include "game/battle/basic_enemy.h"

namespace game {

Target::Target(engine::Area2D* area) : area_(area) {
    if (!area_) return;
    // Asked of every shot and reach each frame, of a few types: each type's answer is remembered.
    damageable_ = engine::cached_cast<Damageable>(area_);
    enemy_ = engine::cached_cast<BasicEnemy>(area_);
    if (!enemy_) custom_ = engine::cached_cast<CombatTarget>(area_);
}

bool Target::present() const {
    if (!area_ || area_->is_queued_for_deletion()) return false;
    return !(enemy_ && enemy_->resolved);
}

bool Target::has_health() const { return enemy_ || (custom_ && custom_->has_health()); }

double Target::current_health() const {
    if (enemy_) return enemy_->current_health;
    return custom_ && custom_->has_health() ? custom_->health_now() : 0.0;
}

double Target::max_health() const {
    if (enemy_) return enemy_->max_health;
    return custom_ && custom_->has_health() ? custom_->health_max() : 0.0;
}

std::optional<double> Target::path_fraction() const {
    if (enemy_) {
        if (auto* follower = enemy_->path_follow.get()) return follower->progress_ratio();
        return std::nullopt;
    }
    return custom_ ? custom_->road_progress() : std::nullopt;
}

bool Target::can_be_slowed() const { return enemy_ || (custom_ && custom_->can_be_slowed()); }

void Target::apply_slow(double factor, double duration_sec) const {
    if (enemy_)
        enemy_->apply_slow(factor, duration_sec);
    else if (custom_ && custom_->can_be_slowed())
        custom_->apply_slow(factor, duration_sec);
}

bool Target::is_frozen() const {
    if (enemy_) return enemy_->is_frozen();
    return custom_ && custom_->is_frozen();
}

bool Target::takes_frost_hits() const { return enemy_ || (custom_ && custom_->takes_frost_hits()); }

void Target::apply_frost_hit(double freeze_scale) const {
    if (enemy_)
        enemy_->apply_frost_hit(freeze_scale);
    else if (custom_ && custom_->takes_frost_hits())
        custom_->apply_frost_hit(freeze_scale);
}

bool Target::is_boss() const {
    if (enemy_) return enemy_->is_boss();
    return custom_ && custom_->is_boss();
}

double Target::damage_after_resistance(double amount) const {
    return damageable_ ? damageable_->damage_after_resistance(amount) : amount;
}

void Target::take_damage(double amount) const {
    if (damageable_) damageable_->take_damage(amount);
}

bool is_live_target(engine::Area2D* area) {
    const Target t(area);
    if (!t.present() || !t.can_take_damage()) return false;
    return !t.has_health() || t.current_health() > 0.0;
}

}  // namespace game
