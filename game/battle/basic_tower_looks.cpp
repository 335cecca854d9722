// How a tower looks and sounds: the picture's animations, tier art, the pop, tints, the
// shot sound, the muzzle point, the range ring, the badge, the cannon turret and the
// third archer. Nothing here changes what the tower does in battle.
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/core/tween.h"
#include "engine/io/content.h"
#include "engine/render/canvas.h"
#include "game/battle/basic_tower.h"
#include "game/battle/cannon_aim.h"
#include "game/battle/collision_shape.h"
#include "game/battle/mastery_archer.h"
#include "game/battle/tower_stat_badge.h"
#include "game/services/creature_library.h"
#include "game/services/frame_sets.h"
#include "game/services/music_manager.h"
#include "game/services/services.h"

namespace game {

std::string BasicTower::shot_sound_stem(const std::string& id) {
    if (id == "basic_tower") return "arrow_pew";
    if (id == "frost_tower") return "frost_bring";
    if (id == "cannon_tower") return "cannon_boom";
    if (id == "sniper_tower") return "sniper_kapow";
    return {};
}

engine::Vec2 BasicTower::muzzle_point_for(const std::string& id) {
    if (id == "frost_tower") return {0.0, -275.0};
    if (id == "sniper_tower") return {80.0, -277.5};
    // The cannon falls through to this point too, but muzzle_position asks its turret first.
    return {62.5, -272.5};
}

void BasicTower::build_looks() {
    if (engine::AnimatedSprite* pic = picture_.get()) {
        pic->animation_finished.connect([this] { return_to_idle(); }, this);
        if (tower_id == "cannon_tower") {
            // The cannon's sheet is made fully transparent and the turret, its child, is shown in
            // its place. Self-modulation is used because set_tint overwrites the other modulation,
            // and a tint would otherwise bring the sheet back.
            pic->set_self_modulate({1.0, 1.0, 1.0, 0.0});
            cannon_ = &pic->add_child<CannonAim>();
        }
        if (pic->frames() && pic->frames()->has_animation("idle")) pic->play("idle");
    }
    badge_ = &add_child<TowerStatBadge>(*this, badge_view_width_px);
    const std::string stem = shot_sound_stem(tower_id);
    // The badge is already built by now, so an unknown kind is merely silent.
    if (stem.empty()) return;
    engine::AudioStreamRandomizer takes(engine::AudioStreamRandomizer::Order::InTurn);
    const engine::Content* content = engine::context_of(*this).content;
    for (int n = 1; n <= SHOT_SOUND_TAKES; ++n) {
        const std::string path = "assets/audio/towers/" + stem + "_" + std::to_string(n);
        // Takes are numbered from 1, as in arrow_pew_1 to arrow_pew_4. A missing one is warned
        // about and skipped, and the rest still play.
        if (auto stream = content ? load_packaged_audio(*content, path) : std::nullopt)
            takes.add_take(std::move(*stream));
        else
            spdlog::warn("Tower {}: missing shot sound {}", tower_name(), path);
    }
    // Without a single take no player is made, and play_shot_sound then does nothing.
    if (takes.take_count() == 0) return;
    auto& player = add_child<engine::AudioPlayer2D>("ShotSound");
    player.set_bus("SFX");
    player.set_volume_db(SHOT_SOUND_DB);
    player.set_max_polyphony(SHOT_SOUND_POLYPHONY);
    player.set_stream(std::move(takes));
    shot_sound_ = &player;
}

void BasicTower::play_attack_animation() {
    engine::AnimatedSprite* pic = picture_.get();
    if (!pic || !pic->frames()) return;
    const auto* attack = pic->frames()->animation("attack");
    // Written as a negated comparison so that a NaN rate is rejected along with zero, before the
    // division below.
    if (!attack || attack->frames.empty() || !(attack->fps > 0.0)) return;
    const double length = static_cast<double>(attack->frames.size()) / attack->fps;
    // Speeds the animation up to fit within 80% of the interval, and never slows it: 12 frames at
    // 10 fps last 1.2 s, so at an interval of 1.0 they play at 1.5 times the speed.
    pic->set_speed_scale(std::max(1.0, length / std::max(0.8 * effective_interval(), 0.01)));
    pic->play("attack");
    // Rewinds, so a shot during a running attack animation starts it again.
    pic->set_frame(0);
}

void BasicTower::return_to_idle() {
    engine::AnimatedSprite* pic = picture_.get();
    if (!pic) return;
    // Undoes the speed-up of the attack, which would otherwise carry over into the idle animation.
    pic->set_speed_scale(1.0);
    if (pic->frames() && pic->frames()->has_animation("idle")) pic->play("idle");
}

void BasicTower::play_shot_sound() {
    if (engine::AudioPlayer2D* p = shot_sound_.get()) p->play();
}

void BasicTower::show_tier_art() {
    if (CannonAim* c = cannon_.get()) {
        c->set_tier(upgrade_level);
        return;
    }
    engine::AnimatedSprite* pic = picture_.get();
    if (!pic) return;
    FramesPtr next;
    CreatureLibrary* library = find_service<CreatureLibrary>(*this);
    if (upgrade_level <= 1) {
        next = base_frames_;
    } else {
        std::string stem = tower_id;
        // Drops the six characters of "_tower": a frost_tower at level 3 looks for
        // assets/towers/frost_frames_t3.
        if (stem.size() > 6 && stem.ends_with("_tower")) stem.resize(stem.size() - 6);
        char path[128];
        std::snprintf(path, sizeof path, "assets/towers/%s_frames_t%d", stem.c_str(), upgrade_level);
        // A tier without its own set keeps the present art quietly; a set that exists but fails to
        // load is warned about below.
        if (!library || !library->frame_sets().exists(path)) return;
        next = library->frame_sets().load(path, true);
        if (!next) {
            spdlog::warn("Tower {}: no tier art at {}.", tower_name(), path);
            return;
        }
    }
    if (!next) return;
    // Animation, frame and playing state are read before the swap, so the new art continues where
    // the old stood.
    const std::string anim = pic->animation();
    const int frame = pic->frame();
    const bool playing = pic->is_playing();
    pic->set_frames(next);
    if (next->has_animation(anim)) {
        pic->set_animation(anim);
        // The new set may be shorter: frame 7 of an animation that now has 5 frames becomes frame
        // 4.
        pic->set_frame(std::min(frame, std::max(0, next->frame_count(anim) - 1)));
        if (playing) pic->play(anim);
    }
}

void BasicTower::pop() {
    engine::AnimatedSprite* pic = picture_.get();
    if (!pic) return;
    // The running tween is stopped first, or two would write the scale together. Starting from the
    // rest scale also keeps quick pops from adding up.
    if (engine::Tween* t = pop_tween_.get()) t->kill();
    pic->set_scale(rest_scale_ * POP_SCALE);
    // Outside the tree no tween is started, so the picture goes straight back to its rest scale.
    if (!is_inside_tree()) {
        pic->set_scale(rest_scale_);
        return;
    }
    auto& tween = pic->create_tween();
    // The callbacks hold a node reference, not a bare pointer, and do nothing once the picture is
    // gone.
    engine::NodeRef<engine::AnimatedSprite> ref = pic;
    tween
        .tween_property<engine::Vec2>(
            pic,
            [ref] {
                return ref ? ref->scale() : engine::Vec2{1, 1};
            },
            [ref](engine::Vec2 s) {
                if (ref) ref->set_scale(s);
            },
            rest_scale_, POP_SECONDS)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
    pop_tween_ = &tween;
}

void BasicTower::set_tint(const engine::Color& c) {
    if (engine::AnimatedSprite* pic = picture_.get()) pic->set_modulate(c);
}

void BasicTower::add_mastery_archer() {
    // An archer already present is kept, so a second call adds none.
    if (archer_) return;
    engine::AnimatedSprite* pic = picture_.get();
    // Hung on the picture where there is one, so the archer's place is in picture coordinates and
    // follows the picture's scale, pop included.
    engine::Node2D& parent = pic ? static_cast<engine::Node2D&>(*pic) : static_cast<engine::Node2D&>(*this);
    auto& archer = parent.add_child<MasteryArcher>();
    archer.set_position(MASTERY_ARCHER_AT);
    archer_ = &archer;
}

bool BasicTower::picture_mirrored() const {
    const engine::AnimatedSprite* pic = picture_.get();
    return pic && (pic->flip_h() || pic->scale().x < 0.0);
}

engine::Vec2 BasicTower::muzzle_position() const {
    if (const CannonAim* c = cannon_.get()) return c->muzzle_position();
    engine::Vec2 p = muzzle_point_for(tower_id);
    const engine::AnimatedSprite* pic = picture_.get();
    if (!pic) return global_position();
    // Only the flip is mirrored by hand; a negative scale is part of the transform that to_global
    // applies, and negating for it here would mirror twice.
    if (pic->flip_h()) p.x = -p.x;
    return pic->to_global(p);
}

void BasicTower::draw(engine::Canvas& canvas) {
    if (!is_selected) return;
    const CollisionShape* s = shape_.get();
    if (!s) return;
    const double authored =
        authored_shape_.kind == engine::ShapeKind::Circle ? authored_shape_.radius_px : authored_shape_.size_px.x * 0.5;
    // The tower's own scale is left out, unlike in get_range_radius, because drawing happens in
    // the tower's local coordinates and that scale is applied afterwards.
    const double r = authored * shape_scale_ * std::abs(s->scale().x);
    if (!(r > 0.0)) return;
    canvas.draw_circle({}, r, RANGE_FILL, true, 1.0, 64);
    canvas.draw_arc({}, r, 0.0, 2.0 * std::numbers::pi, 64, RANGE_RING, 1.5, true);
}

}  // namespace game
