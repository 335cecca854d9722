/*
 * Shows one ice picture twice, as a tinted body and an additive sheen over it, and replaces a thaw
 * with flying shards. process advances the ages, pose derives scale and opacity from them, and
 * draw paints the shards. A negative shatter_age_ means the block is whole. fit_to should run once
 * the block is in the tree and before shatter, because it needs the picture's height and sets the
 * span that sizes the shards.
 */
#include "game/battle/ice_encasement.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "game/services/creature_library.h"
#include "game/services/services.h"

namespace game {

namespace {

using engine::Vec2;

// The shards' scatter is only for the eye; each block seeds its own generator from where
// it stood, so the battle's seeded draws do not depend on how many enemies thawed.
std::uint64_t shards_seed(Vec2 at) {
    // The exact bits of x and then y are mixed in, so a given spot repeats its scatter and
    // swapping the coordinates gives another seed.
    std::uint64_t h = 0x1ce5ba5eULL;
    for (const double v : {at.x, at.y}) h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
    return h;
}

}  // namespace

IceEncasement::IceEncasement(std::string name) : engine::Node2D(std::move(name)) {
    body_ = &add_child<engine::Sprite>("Body");
    body_->set_modulate(BODY_TINT);
    sheen_ = &add_child<engine::Sprite>("Sheen");
    sheen_->set_modulate(SHEEN_TINT);
    sheen_->set_blend_mode(engine::BlendMode::Add);
    pose();
}

void IceEncasement::on_enter_tree() {
    // Entering a tree again keeps the picture already held. Without one the sprites stay blank,
    // but the shards can still be drawn.
    if (body_->texture()) return;
    engine::TextureCache* pictures = engine::context_of(*this).textures;
    engine::TexturePtr picture = pictures ? pictures->load(PICTURE, engine::TextureCache::Hold::Strong) : nullptr;
    if (!picture) return;
    picture->set_filter(engine::TextureFilter::Linear);
    if (!picture->mipmaps()) picture->set_mipmaps(true);
    body_->set_texture(picture);
    sheen_->set_texture(picture);
    pose();
}

// Zero stands for no picture; base_scale then answers 1 instead of dividing by it.
double IceEncasement::picture_width() const {
    const auto& t = body_->texture();
    return t ? t->width() : 0.0;
}

void IceEncasement::fit_to(const engine::AnimatedSprite& sprite) {
    const engine::TextureRegion frame = sprite.current_frame();
    if (!sprite.frames() || !frame.texture) return;
    CreatureLibrary* library = find_service<CreatureLibrary>(*this);
    const engine::Rect2 painted = library ? library->painted_rects().of(frame) : PaintedRects::scan(frame);
    const Vec2 s{std::abs(sprite.scale().x), std::abs(sprite.scale().y)};
    const Vec2 body = painted.size * s;
    // The longer painted side sets the span: a body of 60 x 80 gives 80 * 1.3 = 104.
    span_ = std::max(body.x, body.y) * COVERAGE;
    // Offset of the painted part from the middle of the frame. The scale was made positive above,
    // so mirroring is applied only for flip_h.
    Vec2 centre = (painted.center() - frame.size() * 0.5) * s;
    if (sprite.flip_h()) centre.x = -centre.x;
    const double picture_h = body_->texture() ? body_->texture()->height() * base_scale() : span_;
    // Puts the picture's lower edge 3 px below the painted feet. With a body 80 tall centred at 0
    // and a picture 104 tall, the middle lands at 40 + 3 - 52 = -9 and the edge at 43. The height
    // must be taken after span_ is set, since base_scale depends on it.
    set_position(sprite.position() + Vec2{centre.x, centre.y + body.y / 2.0 + 3.0 - picture_h / 2.0});
    pose();
}

void IceEncasement::shatter() {
    if (shattering()) return;
    shatter_age_ = 0.0;
    // Moves the block from the enemy to the scene, so the burst does not follow the enemy or
    // vanish with it.
    if (tree() && tree()->current_scene() && parent() != tree()->current_scene())
        reparent(*tree()->current_scene(), true);
    engine::Random& rng = shard_random_;
    rng.set_seed(shards_seed(global_position()));
    shards_.clear();
    for (int i = 0; i < SHARD_COUNT; ++i) {
        // Each shard has a slot of 40 degrees and strays at most 10 either way, so neighbours stay
        // at least 20 degrees apart.
        const double angle = 2.0 * std::numbers::pi * (i + rng.range_real(-0.25, 0.25)) / SHARD_COUNT;
        const Vec2 dir = Vec2::from_angle(angle);
        Shard shard;
        shard.offset = dir * (span_ * rng.range_real(0.12, 0.3));
        // y grows downward, so the subtracted part throws the shards up before the pull in process
        // brings them down.
        shard.velocity = dir * rng.range_real(70.0, 160.0) - Vec2{0.0, rng.range_real(20.0, 90.0)};
        shard.spin = rng.range_real(-7.0, 7.0);
        shard.rotation = rng.range_real(0.0, 2.0 * std::numbers::pi);
        shard.size = span_ * rng.range_real(0.07, 0.14);
        shards_.push_back(shard);
    }
    pose();
}

void IceEncasement::process(double dt_sec) {
    age_ += dt_sec;
    if (shattering()) {
        shatter_age_ += dt_sec;
        for (Shard& shard : shards_) {
            shard.offset += shard.velocity * dt_sec;
            shard.velocity += Vec2{0.0, 420.0} * dt_sec;
            shard.rotation += shard.spin * dt_sec;
        }
        queue_redraw();
    }
    pose();
    if (shattering() && shatter_age_ >= SHATTER_TIME && !is_queued_for_deletion()) queue_free();
}

void IceEncasement::pose() {
    const double base = base_scale();
    if (shattering()) {
        const double t = std::clamp(shatter_age_ / SHATTER_TIME, 0.0, 1.0);
        const double fade = 1.0 - t;
        // Halfway through the burst the block is 1.11 times its size, with body opacity 0.4. The
        // sheen fades with the square and is down to about 0.14.
        const Vec2 scale{base * (1.0 + 0.22 * t), base * (1.0 + 0.22 * t)};
        body_->set_scale(scale);
        sheen_->set_scale(scale);
        body_->set_modulate(BODY_TINT.with_alpha(0.8 * fade));
        sheen_->set_modulate(SHEEN_TINT.with_alpha(0.55 * fade * fade));
        return;
    }
    const double t = std::clamp(age_ / GROW_TIME, 0.0, 1.0);
    const double eased = 1.0 - std::pow(1.0 - t, 3.0);
    const double overshoot = 1.0 + 0.12 * std::sin(std::numbers::pi * t);
    // Width starts at full size and height at 0.55 of it. Halfway, eased is 0.875 and overshoot
    // 1.12, so the height is already about 1.06; the sine then returns to zero and both settle at
    // base.
    const Vec2 scale{base * overshoot, base * (0.55 + 0.45 * eased) * overshoot};
    body_->set_scale(scale);
    sheen_->set_scale(scale);
    // Runs on the whole age, so the glint goes on after growth ends, between 0.35 and 0.55.
    sheen_->set_modulate(SHEEN_TINT.with_alpha(0.45 + 0.1 * std::sin(2.4 * age_)));
}

void IceEncasement::draw(engine::Canvas& canvas) {
    if (!shattering()) return;
    const double t = std::clamp(shatter_age_ / SHATTER_TIME, 0.0, 1.0);
    const double fade = 1.0 - t;
    const engine::Color fill{0.82, 0.94, 1.0, 0.75 * fade};
    const engine::Color edge{1.0, 1.0, 1.0, 0.9 * fade};
    for (const Shard& s : shards_) {
        // Three unequal radii and uneven angles make a jagged splinter that turns about its own
        // offset.
        const std::array<Vec2, 3> tri{s.offset + Vec2::from_angle(s.rotation) * s.size,
                                      s.offset + Vec2::from_angle(s.rotation + 2.3) * (s.size * 0.55),
                                      s.offset + Vec2::from_angle(s.rotation - 2.0) * (s.size * 0.7)};
        canvas.draw_colored_polygon(tri, fill);
        canvas.draw_polyline(tri, edge, 1.5, true, true);
    }
}

}  // namespace game
