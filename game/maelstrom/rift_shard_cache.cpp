/*
 * Runs a clickable pickup from its entry into the tree to its payout or expiry. setup() must come
 * first, because entering the tree fixes the hit circle from the touch flag. Each frame then
 * advances growth and age in real time, and drawing derives the pulse and fade from that age. A
 * click and the end of the window both set the same collected flag, so whichever comes first shuts
 * out the other.
 */
#include "game/maelstrom/rift_shard_cache.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/easing.h"
#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "game/battle/battle.h"
#include "game/battle/damage_number.h"
#include "game/services/find_service.h"
#include "game/services/ui_sound_manager.h"

namespace game {

namespace {

// The frame in which some cache of a tree was last taken: one cache per click.
struct LastTaken {
    // Only compared, never dereferenced, so a tree that is gone does no harm; it keeps equal frame
    // numbers of two trees apart.
    const engine::SceneTree* tree = nullptr;
    std::uint64_t frame = 0;
};
LastTaken last_taken;

}  // namespace

void make_pickup_area(engine::Area2D& area) {
    area.set_collision_layer(ShardCache::PICKUP_LAYER);
    area.set_collision_mask(0);
    area.set_monitoring(false);
    area.set_monitorable(false);
    area.set_pickable(true);
    area.set_z_index(ShardCache::DRAW_ORDER);
    area.set_z_as_relative(false);
}

void pay_pickup(engine::Area2D& pickup, Battle* battle, int shards) {
    // Without a battle the purse is skipped, but the number and the click still come.
    if (battle) battle->add_gold(shards);
    DamageNumber::pop(&pickup, pickup.global_position(), shards, DamageNumber::Kind::Shards);
    if (UISoundManager* sounds = find_service<UISoundManager>(pickup)) sounds->play_click();
}

ShardCache::ShardCache() : engine::Area2D(NAME) { make_pickup_area(*this); }

void ShardCache::setup(Battle& battle, int shards, double window_sec, bool touch) {
    battle_ = &battle;
    value_ = shards;
    window_sec_ = std::max(MIN_WINDOW_SEC, window_sec);
    touch_ = touch;
}

void ShardCache::on_enter_tree() {
    engine::Area2D::on_enter_tree();
    // Entering the tree a second time must not add another circle or connect the click handler
    // twice.
    if (entered_) return;
    entered_ = true;
    add_circle(touch_ ? TOUCH_HIT_RADIUS : HIT_RADIUS);
    set_scale({grow_, grow_});
    if (engine::TextureCache* pictures = engine::context_of(*this).textures) {
        art_ = pictures->load(ART, engine::TextureCache::Hold::Strong, static_cast<int>(ART_SIZE * 2),
                              static_cast<int>(ART_SIZE * 2));
        if (art_) art_->set_filter(engine::TextureFilter::Linear);
    }
    input_event.connect(
        [this](engine::InputEvent& ev) {
            const auto* press = ev.as<engine::MouseButtonEvent>();
            if (!press || !press->pressed || press->button != engine::MouseButton::Left) return;
            // A refused click is not marked as handled.
            if (collect()) ev.set_handled();
        },
        this);
}

double ShardCache::real_dt(double dt_sec) const {
    const double speed = tree() ? tree()->time_scale() : 1.0;
    // Undoes the battle speed: at time scale 2 a step of 0.032 s counts as 0.016 s. The floor
    // keeps a scale of zero from dividing by zero.
    return dt_sec / std::max(speed, 0.001);
}

void ShardCache::process(double dt_sec) {
    if (collected_) return;
    const double dt = real_dt(dt_sec);
    if (grow_clock_ < GROW_SEC) {
        grow_clock_ = std::min(GROW_SEC, grow_clock_ + dt);
        // The Back curve overshoots, so the scale briefly passes 1 before it settles there; the
        // capped clock makes the last step land on the end of the curve.
        grow_ = 0.4 + 0.6 * engine::ease(grow_clock_ / GROW_SEC, engine::Trans::Back, engine::Ease::Out);
        set_scale({grow_, grow_});
    }
    age_sec_ += dt;
    if (age_sec_ >= window_sec_) {
        // Expiry sets the flag too, so a click before the deletion pays nothing; collected() is
        // therefore also true for a cache that ran out.
        collected_ = true;
        queue_free();
        return;
    }
    queue_redraw();
}

double ShardCache::opacity() const {
    const double left = window_sec_ - age_sec_;
    // With a 4 s window, age 3.75 leaves 0.25 s and gives opacity 0.25. A window of 0.5 s starts
    // at half opacity.
    return left >= FADE_SEC ? 1.0 : std::clamp(left / FADE_SEC, 0.0, 1.0);
}

bool ShardCache::collect() {
    if (collected_ || is_queued_for_deletion()) return false;
    const engine::SceneTree* here = tree();
    const std::uint64_t frame = here ? here->frame_count() : 0;
    // Where caches overlap, one click could reach several; the first takes the frame and the
    // others stay for a later click. Outside a tree this limit does not apply.
    if (here && last_taken.tree == here && last_taken.frame == frame) return false;
    last_taken = {here, frame};
    collected_ = true;
    pay_pickup(*this, battle_, value_);
    queue_free();
    return true;
}

void ShardCache::draw(engine::Canvas& canvas) {
    // The pulse runs from 0 to 1, which moves the halo radius between 34 and 39 and lifts the
    // picture by 4 to 7.
    const double pulse = 0.5 + 0.5 * std::sin(age_sec_ * 6.0);
    const double fade = opacity();
    const double radius = HALO_RADIUS + 5.0 * pulse;
    canvas.draw_circle({}, radius, {HALO.r, HALO.g, HALO.b, (0.1 + 0.08 * pulse) * fade});
    canvas.draw_circle({}, radius, {HALO.r, HALO.g, HALO.b, 0.45 * fade}, false, 2.0, 40);
    if (!art_) return;
    // The bob and tilt are applied on top of the current transform, which is put back afterwards
    // so that later drawing is not shifted.
    const engine::Transform2D saved = canvas.transform();
    canvas.set_transform(saved *
                         engine::Transform2D::make({0, -(4.0 + 3.0 * pulse)}, std::sin(age_sec_ * 2.0) * 0.1, {1, 1}));
    canvas.draw_texture_rect(art_, {{-ART_SIZE / 2, -ART_SIZE / 2}, {ART_SIZE, ART_SIZE}}, {}, {1, 1, 1, fade});
    canvas.set_transform(saved);
}

}  // namespace game
