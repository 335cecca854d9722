/*
 * Carries a creature from entry to its single end, by death or by reaching the end of the road.
 * on_ready fixes the kind, scales the stats and picks the look; process then runs the timers,
 * moves the path follower and copies its position. Slow, snare and freeze meet in movement_pace
 * and refresh_look, which set walking speed and tint. Damage passes through mark and resistance,
 * then the shield, then health. The resolved flag is shared by die and escape, so whichever comes
 * first blocks the other.
 */
#include "game/battle/basic_enemy.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "game/battle/collision_shape.h"
#include "game/battle/filled_rect.h"
#include "game/battle/ice_encasement.h"
#include "game/battle/mob_death_fx.h"
#include "game/data/mob_palettes.h"
#include "game/data/mob_stats.h"
#include "game/services/creature_library.h"
#include "game/services/services.h"

namespace game {

namespace {

// Sideways movement up to this size leaves the facing alone, so a vertical stretch of road does
// not make the sprite flicker between left and right.
constexpr double MOVE_FACING_EPSILON_PX = 0.01;

}  // namespace

BasicEnemy::BasicEnemy(std::string name) : engine::Area2D(std::move(name)) {
    // A creature is only noticed (by the towers' reach, blasts and patches) and watches nothing
    // itself: a crowded road would otherwise test every creature against its neighbours each frame.
    set_monitoring(false);
}

BasicEnemy::~BasicEnemy() = default;

IceEncasement* BasicEnemy::ice() const { return ice_.get(); }

// Takes the first child of each wanted type and keeps references already found, so both
// apply_appearance and on_ready can call it.
void BasicEnemy::find_parts() {
    if (!sprite_)
        for (const auto& c : children())
            if (auto* s = dynamic_cast<engine::AnimatedSprite*>(c.get())) {
                sprite_ = s;
                break;
            }
    if (!shape_)
        for (const auto& c : children())
            if (auto* s = dynamic_cast<CollisionShape*>(c.get())) {
                shape_ = s;
                break;
            }
    if (!health_bar_) health_bar_ = dynamic_cast<engine::Node2D*>(get_node("HealthBar"));
    if (!fill_) fill_ = dynamic_cast<FilledRect*>(get_node("HealthBar/Fill"));
}

void BasicEnemy::apply_appearance(FramesPtr frames) {
    if (!frames || !frames->has_animation("walk")) {
        spdlog::warn("BasicEnemy: the skin needs a walk animation.");
        return;
    }
    find_parts();
    if (auto* s = sprite_.get()) {
        s->set_frames(std::move(frames));
        s->set_scale({SKIN_SCALE, SKIN_SCALE});
        s->play("walk");
    }
    if (auto* shape = shape_.get()) {
        shape->set_position({});
        shape->sync_to_parent();
    }
    if (auto* bar = health_bar_.get()) bar->set_position(HEALTH_BAR_POSITION);
}

void BasicEnemy::on_ready() {
    find_parts();
    engine::AnimatedSprite* s = sprite_.get();
    CreatureLibrary* library = find_service<CreatureLibrary>(*this);
    // 1-2: the kind and its factors.
    if (mob_id.empty() && s && library) mob_id = library->frame_sets().kind_of(s->frames());
    const mob_stats::Profile kind = mob_stats::profile(mob_id);
    // The factors are multiplied into the public fields themselves, so running this twice on one
    // enemy would apply them twice.
    max_health *= kind.health_multiplier;
    speed *= kind.speed_multiplier;
    // Resistances combine by multiplying what gets through: 0.2 of its own and 0.25 from the kind
    // give 1 - 0.8 * 0.75 = 0.4. The cap of 0.9 lets at least a tenth of the damage through.
    damage_resistance = std::clamp(1.0 - (1.0 - damage_resistance) * (1.0 - kind.damage_resistance), 0.0, 0.9);
    // 3
    current_health = max_health;
    // Uses max_health after scaling: a ratio of 0.5 on 20 health gives a shield of 10. A negative
    // ratio counts as none.
    shield_health = max_health * std::max(shield_ratio, 0.0);
    shield_was_up_ = shield_health > 0.0;
    // 4: the frame set decides the look, whatever the scene set as the kind.
    if (s) {
        const std::string look_kind = library ? library->frame_sets().kind_of(s->frames()) : std::string();
        if (mob_palettes::find(look_kind)) {
            MobVariations& looks = library->looks();
            // Only -1 draws a variant; a number set beforehand is kept. The result is stored, so
            // the material and the frames below use the same variant.
            if (appearance_variant == -1) appearance_variant = looks.next_variant(look_kind);
            s->set_material(looks.material_for(look_kind, appearance_variant));
            s->set_frames(looks.frames_for(look_kind, appearance_variant, s->frames()));
            if (s->frames() && s->frames()->has_animation("walk")) s->play("walk");
        }
        // refresh_look mixes each tint from this stored colour, so repeated slows do not pile tint
        // upon tint.
        base_tint_ = s->modulate();
    }
    // 5
    health_bar_ = dynamic_cast<engine::Node2D*>(get_node("HealthBar"));
    fill_ = dynamic_cast<FilledRect*>(get_node("HealthBar/Fill"));
    if (!health_bar_ || !fill_) {
        spdlog::warn("BasicEnemy: missing HealthBar/Fill; no health bar will be drawn.");
        // Both references are dropped even if just one part is missing, so later code sees either
        // a whole bar or none.
        health_bar_.reset();
        fill_.reset();
    }
    refresh_health_bar();
    badges_were_shown_ = badges_shown();
    queue_redraw();
}

void BasicEnemy::on_exit_tree() {
    engine::Area2D::on_exit_tree();
    // The follower is a separate node that would otherwise stay behind on the road; the check
    // avoids queueing it twice.
    if (auto* follower = path_follow.get(); follower && !follower->is_queued_for_deletion()) follower->queue_free();
}

void BasicEnemy::process(double dt_sec) {
    // 1: held for the Nuclear Bomb.
    if (nuclear_death_pending) return;
    // 2: mark
    const bool was_marked = mark_left > 0.0;
    mark_left = std::max(0.0, mark_left - dt_sec);
    if (mark_left <= 0.0) mark_bonus = 0.0;
    // The icon bobs with the time left, so it is redrawn each marked frame. Testing the state from
    // before the countdown adds one last redraw that removes the icon.
    if (was_marked) queue_redraw();
    // 3: frost-hit window
    frost_window_ = std::max(0.0, frost_window_ - dt_sec);
    if (frost_window_ <= 0.0) frost_hits_ = 0;
    // 4: slow
    if (slow_time_left > 0.0) {
        slow_time_left -= dt_sec;
        if (slow_time_left <= 0.0) {
            slow_factor = 1.0;
            refresh_look();
        }
    }
    // 5: snare look
    const bool snared = snare_factor < 1.0 && !slow_immune;
    // snare_factor is a plain field written from outside, so a change is noticed by comparing it
    // with the state last shown.
    if (snared != snare_shown_) {
        snare_shown_ = snared;
        refresh_look();
    }
    // 6: a frozen enemy does nothing more, the frame it thaws included.
    if (freeze_time_left > 0.0) {
        freeze_time_left = std::max(0.0, freeze_time_left - dt_sec);
        // Runs after the countdown, so on the thawing frame it already restores the walk speed and
        // tint. Mark and slow timers ran above and keep counting during a freeze.
        refresh_look();
        if (freeze_time_left <= 0.0) thaw();
        return;
    }
    // 7
    engine::PathFollower* follower = path_follow.get();
    if (!follower) return;
    // 8: move
    const double pace = movement_pace();
    const double x_before = global_position().x;
    follower->move_by(speed * pace * dt_sec);
    set_global_position(follower->global_position());
    // 9: regeneration near the end of the road
    if (regen_near_end > 0.0 && follower->progress_ratio() >= REGEN_FROM && current_health < max_health) {
        // Heals a share of max_health per second: with 100 health, a rate of 0.05 and a 0.1 s
        // frame, 0.5 is added, stopping at the maximum.
        current_health = std::min(max_health, current_health + max_health * regen_near_end * dt_sec);
        refresh_health_bar();
    }
    // 10: walk speed and facing
    if (auto* s = sprite_.get()) {
        s->set_speed_scale(pace);
        const double moved_x = global_position().x - x_before;
        if (std::abs(moved_x) > MOVE_FACING_EPSILON_PX) s->set_flip_h(moved_x < 0.0);
    }
    // 11
    if (follower->progress_ratio() >= 1.0) escape();
}

// Slow and snare multiply, but stacking cannot push the pace under the floor: 0.5 and 0.4 give
// 0.25, not 0.2. A single stronger effect still counts in full: 0.2 with 0.9 gives 0.2.
double BasicEnemy::movement_pace() const {
    if (slow_immune) return 1.0;
    const double s = slow_factor;
    const double n = snare_factor;
    return std::min(std::min(s, n), std::max(s * n, STACKED_SLOW_FLOOR));
}

double BasicEnemy::damage_after_resistance(double amount) const {
    if (resolved) return 0.0;
    // A hit of 10 with a mark bonus of 0.5 and a resistance of 0.2 becomes 10 * 1.5 * 0.8 = 12.
    // Negative amounts count as 0.
    return std::max(0.0, amount) * (1.0 + mark_bonus) * (1.0 - std::clamp(damage_resistance, 0.0, 0.9));
}

void BasicEnemy::take_damage(double amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (resolved || nuclear_death_pending || !(amount > 0.0)) return;
    double dealt = damage_after_resistance(amount);
    // The shield absorbs damage already changed by mark and resistance, and the rest carries over
    // in the same hit: 12 against a shield of 5 takes 7 from health.
    if (shield_health > 0.0) {
        const double absorbed = std::min(shield_health, dealt);
        shield_health -= absorbed;
        dealt -= absorbed;
        if (shield_health <= 0.0) {
            shield_health = 0.0;
            queue_redraw();
        }
    }
    current_health -= dealt;
    refresh_health_bar();
    if (current_health <= 0.0) die();
}

void BasicEnemy::apply_slow(double factor, double duration_sec) {
    if (slow_immune) return;
    // The stronger factor and the longer time are kept separately: 0.5 with 1 s left, hit by 0.8
    // for 3 s, becomes 0.5 for 3 s. A slow that has run out counts as 1.
    const double in_force = slow_time_left > 0.0 ? slow_factor : 1.0;
    slow_factor = std::clamp(std::min(in_force, factor), 0.05, 1.0);
    slow_time_left = std::max(slow_time_left, duration_sec);
    refresh_look();
}

void BasicEnemy::apply_freeze(double duration_sec) {
    // Clearing the count means that after thawing it takes two new frost hits to freeze again.
    frost_hits_ = 0;
    frost_window_ = 0.0;
    freeze_time_left = std::max(freeze_time_left, duration_sec);
    refresh_look();
    raise_ice();
}

void BasicEnemy::apply_frost_hit(double freeze_scale) {
    // Hits on an already frozen enemy are not counted, so frost hits cannot prolong a freeze.
    if (resolved || nuclear_death_pending || is_frozen()) return;
    ++frost_hits_;
    frost_window_ = FROST_HIT_WINDOW;
    // The first hit just opens the window and the second within it freezes: a scale of 0.5 gives 1
    // s. A scale of 0 starts the count over instead.
    if (frost_hits_ < 2) return;
    if (freeze_scale > 0.0)
        apply_freeze(FROST_FREEZE_SECONDS * freeze_scale);
    else
        frost_hits_ = 0;
}

void BasicEnemy::apply_mark(double bonus, double duration_sec) {
    // Bonus and time are raised independently: 0.2 for 5 s followed by 0.5 for 1 s leaves 0.5 for
    // 5 s.
    mark_bonus = std::max(mark_bonus, bonus);
    mark_left = std::max(mark_left, duration_sec);
    queue_redraw();
}

void BasicEnemy::prepare_nuclear_death() { nuclear_death_pending = true; }

void BasicEnemy::finish_nuclear_death() {
    // Cleared first: take_damage ignores an enemy whose nuclear death is still pending.
    nuclear_death_pending = false;
    // Set before the damage, because die passes it on to the death effect during that call.
    death_extra_seconds = NUCLEAR_EXTRA_SECONDS;
    take_damage(NUCLEAR_DAMAGE);
}

void BasicEnemy::refresh_look() {
    engine::AnimatedSprite* s = sprite_.get();
    if (!s) return;
    s->set_speed_scale(is_frozen() ? 0.0 : movement_pace());
    const bool chilled = slow_time_left > 0.0 || is_frozen();
    const bool snared = snare_factor < 1.0 && !slow_immune;
    engine::Color tint = base_tint_;
    if (chilled && snared)
        tint = base_tint_.lerp_to(SLOW_TINT.lerp_to(SNARE_TINT, 0.5), 0.65);
    else if (chilled)
        tint = base_tint_.lerp_to(SLOW_TINT, 0.65);
    else if (snared)
        tint = base_tint_.lerp_to(SNARE_TINT, 0.55);
    s->set_modulate(tint);
}

void BasicEnemy::raise_ice() {
    // A freeze renewed while the ice stands keeps the same block.
    if (ice_) return;
    engine::AnimatedSprite* s = sprite_.get();
    if (!s) return;
    auto& ice = add_child<IceEncasement>();
    ice.set_name("IceEncasement");
    // Below the health bar in drawing order, so the bar stays on top.
    if (auto* bar = health_bar_.get(); bar && bar->parent() == this) move_child(ice, bar->index_in_parent());
    ice.fit_to(*s);
    ice_ = &ice;
}

void BasicEnemy::thaw() {
    if (auto* ice = ice_.get()) ice->shatter();
    // Forgotten at once, so the next freeze builds new ice even if the shattered piece is still
    // around.
    ice_.reset();
}

void BasicEnemy::die() {
    if (resolved) return;
    // Set before any signal goes out, so a listener that deals damage or calls escape again finds
    // the enemy already finished.
    resolved = true;
    engine::AnimatedSprite* s = sprite_.get();
    if (!is_boss() && s) MobDeathFx::spawn(*s, mob_id, death_extra_seconds);
    // Emitted before leave_battle, while the follower and sprite that supply the position and
    // frames are still there. Children are announced with a health ratio of 0.5.
    if (split_children > 0 && path_follow && s)
        split_requested.emit(path_follow->progress_px(), 0.5, split_children, s->frames());
    killed.emit(*this);
    died.emit(reward_currency);
    leave_battle();
}

void BasicEnemy::escape() {
    if (resolved) return;
    resolved = true;
    reached_end.emit();
    leave_battle();
}

void BasicEnemy::leave_battle() {
    // queue_free defers the removal, so the enemy still exists while its signals are being
    // handled.
    if (!is_queued_for_deletion()) queue_free();
}

bool BasicEnemy::health_bar_shown() const {
    const engine::Node2D* bar = health_bar_.get();
    return bar && bar->visible();
}

void BasicEnemy::refresh_health_bar() {
    engine::Node2D* bar = health_bar_.get();
    FilledRect* fill = fill_.get();
    if (!bar || !fill) return;
    // A maximum of 0 or less shows as full, avoiding a division by zero. At 25 of 100 the ratio is
    // 0.25: a fill 10 px wide in the low colour.
    const double ratio = max_health <= 0.0 ? 1.0 : std::clamp(current_health / max_health, 0.0, 1.0);
    bar->set_visible(always_show_health_bar || ratio < 1.0);
    fill->set_size({HEALTH_BAR_WIDTH * ratio, fill->size().y});
    fill->set_color(ratio > 0.6 ? HEALTH_BAR_HIGH : ratio > 0.3 ? HEALTH_BAR_MID : HEALTH_BAR_LOW);
}

engine::Vec2 BasicEnemy::bar_anchor() const {
    const engine::Node2D* bar = health_bar_.get();
    return bar ? bar->position() : HEALTH_BAR_POSITION;
}

bool BasicEnemy::badges_shown() const { return shield_health > 0.0 || regen_near_end > 0.0 || slow_immune; }

}  // namespace game
