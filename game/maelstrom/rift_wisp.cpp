/*
 * Carries a clickable area along a path: process() advances the follower, moves the node to its
 * point and grows the trail that draw() turns into a ribbon. The run ends once, either by
 * collect() paying out or by the path running out and the wisp fading; both set done_, which shuts
 * out the other. setup() must come before the node enters the tree, because on_enter_tree()
 * already reads the touch flag and the follower.
 */
#include "game/maelstrom/rift_wisp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/geom/path_follower.h"
#include "engine/input/input_events.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "game/maelstrom/rift_shard_cache.h"

namespace game {

using engine::Vec2;

RiftWisp::RiftWisp() : engine::Area2D(NAME) {
    make_pickup_area(*this);
    sprite_ = &add_child<engine::Sprite>("Sprite");
}

RiftWisp::~RiftWisp() = default;

void RiftWisp::setup(Battle& battle, engine::PathFollower& follower, int shards, double px_per_sec, bool touch) {
    battle_ = &battle;
    follower_ = engine::NodeRef<engine::PathFollower>(follower);
    value_ = shards;
    speed_ = px_per_sec;
    touch_ = touch;
}

// The node's position is relative to its parent, so the follower's global point is converted into
// the parent's space. With the follower gone the wisp stays where it is.
Vec2 RiftWisp::follower_point() const {
    const engine::PathFollower* f = follower_.get();
    if (!f) return position();
    const auto* holder = dynamic_cast<const engine::CanvasItem*>(parent());
    return holder ? holder->to_local(f->global_position()) : f->global_position();
}

void RiftWisp::on_enter_tree() {
    engine::Area2D::on_enter_tree();
    // A second entry must not add another hit circle or connect the press handler twice.
    if (entered_) return;
    entered_ = true;
    add_circle(touch_ ? TOUCH_HIT_RADIUS : HIT_RADIUS);
    if (engine::TextureCache* pictures = engine::context_of(*this).textures) {
        engine::TexturePtr art = pictures->load(ART, engine::TextureCache::Hold::Strong,
                                                static_cast<int>(SPRITE_SIZE * 2), static_cast<int>(SPRITE_SIZE * 2));
        if (art) {
            art->set_filter(engine::TextureFilter::Linear);
            sprite_->set_texture(art);
            // Scales by the width the texture really has: 192 gives 96 / 192 = 0.5. The floor of 1
            // keeps a zero width from dividing by zero.
            sprite_scale_ = SPRITE_SIZE / std::max(1.0, static_cast<double>(art->width()));
            sprite_->set_scale({sprite_scale_, sprite_scale_});
        }
    }
    set_position(follower_point());
    input_event.connect(
        [this](engine::InputEvent& ev) {
            const auto* press = ev.as<engine::MouseButtonEvent>();
            if (!press || !press->pressed || press->button != engine::MouseButton::Left) return;
            if (collect()) ev.set_handled();
        },
        this);
}

void RiftWisp::on_exit_tree() {
    if (engine::PathFollower* f = follower_.get(); f && !f->is_queued_for_deletion()) f->queue_free();
    engine::Area2D::on_exit_tree();
}

void RiftWisp::process(double dt_sec) {
    // A negative clock means no escape is under way. From zero up only the fade runs, so at 0.175
    // of 0.35 seconds the opacity is 0.5.
    if (escape_clock_ >= 0.0) {
        escape_clock_ += dt_sec;
        set_modulate({1, 1, 1, std::clamp(1.0 - escape_clock_ / ESCAPE_SEC, 0.0, 1.0)});
        if (escape_clock_ >= ESCAPE_SEC && !is_queued_for_deletion()) queue_free();
        return;
    }
    if (done_) return;
    time_sec_ += dt_sec;
    engine::PathFollower* f = follower_.get();
    if (f) f->move_by(speed_ * dt_sec);
    const Vec2 now = follower_point();
    // Points are at least 7 apart, oldest first, and at most 22 are kept. At 260 px per second and
    // 60 frames a second a frame covers about 4.3, so on a straight run every second frame adds
    // one.
    if (trail_.empty() || trail_.back().distance_to(now) >= TRAIL_STEP) {
        trail_.push_back(now);
        if (trail_.size() > TRAIL) trail_.erase(trail_.begin(), trail_.end() - static_cast<long>(TRAIL));
    }
    set_position(now);
    sprite_->set_rotation(sprite_->rotation() + SPIN * dt_sec);
    const double breathe = sprite_scale_ * (1.0 + 0.04 * std::sin(time_sec_ * 6.0));
    sprite_->set_scale({breathe, breathe});
    queue_redraw();
    // A lost follower counts as the end of the road too, so the wisp cannot hang in place for
    // good.
    if (!f || f->progress_px() >= f->road_length_px() - 1e-6) {
        // Out at the arm's end: it stops taking presses and fades away.
        done_ = true;
        set_pickable(false);
        escape_clock_ = 0.0;
    }
}

bool RiftWisp::collect() {
    // done_ is set before paying, so a second press, or one during the fade, returns false and
    // pays nothing.
    if (done_ || is_queued_for_deletion()) return false;
    done_ = true;
    set_pickable(false);
    pay_pickup(*this, battle_, value_);
    queue_free();
    return true;
}

void RiftWisp::draw(engine::Canvas& canvas) {
    const std::size_t n = trail_.size();
    if (n >= 3) {
        const Vec2 here = position();
        std::vector<Vec2> left, right;
        std::vector<double> ts;
        for (std::size_t i = 0; i < n; ++i) {
            const Vec2 d = i == 0       ? trail_[1] - trail_[0]
                           : i == n - 1 ? trail_[i] - trail_[i - 1]
                                        : trail_[i + 1] - trail_[i - 1];
            // Nearly equal neighbours give no usable direction; skipping the point avoids dividing
            // by almost zero and keeps left, right and ts equally long.
            if (d.length() < 0.01) continue;
            const double t = static_cast<double>(i) / static_cast<double>(n - 1);
            const Vec2 normal = Vec2{-d.y, d.x} / d.length();
            // Half the width grows from 1.5 at the oldest point through 5 at t = 0.5 to 15.5 at
            // the newest.
            const double half = 1.5 + 14.0 * t * t;
            const Vec2 p = trail_[i] - here;
            left.push_back(p + normal * half);
            right.push_back(p - normal * half);
            ts.push_back(t);
        }
        // One quad per step, its ends in their points' colours, so the ribbon fades smoothly.
        const auto glow = [](double t) { return engine::Color{GLOW.r, GLOW.g, GLOW.b, 0.05 + 0.5 * t * t}; };
        for (std::size_t i = 1; i < left.size(); ++i) {
            const Vec2 quad[] = {left[i - 1], left[i], right[i], right[i - 1]};
            const engine::Color colours[] = {glow(ts[i - 1]), glow(ts[i]), glow(ts[i]), glow(ts[i - 1])};
            canvas.draw_polygon(quad, colours);
        }
    }
    const double flicker = 0.92 + 0.08 * std::sin(time_sec_ * 23.0);
    for (int i = 0; i < HALO_STEPS; ++i) {
        const double radius = 66.0 - (66.0 - 30.0) * i / (HALO_STEPS - 1);
        canvas.draw_circle({}, radius * flicker, {GLOW.r, GLOW.g, GLOW.b, 0.035});
    }
}

}  // namespace game
