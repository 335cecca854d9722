/*
 * Plays out a creature's death as a short-lived node built from a snapshot of its sprite. spawn
 * copies the frame, flips, scale and palette, scatters the bits, hands the node to the battle
 * scene and poses it at age 0. From then on process advances the age and passes it to seek, which
 * asks DeathPose::at for the pose and writes it to the body and the material. draw paints the
 * shadow, ring and bits from that same age, so one number drives the whole picture.
 */
#include "game/battle/mob_death_fx.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <numbers>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "game/battle/mob_death_pose.h"
#include "game/services/creature_library.h"
#include "game/services/services.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec2;

// Where the bits fly is only for the eye; each effect scatters them from a seed of its
// own, taken from where the creature fell, so two deaths side by side differ.
std::uint64_t bits_seed(Vec2 at, std::string_view kind) {
    std::uint64_t h = 0xdea7bb175ULL ^ std::hash<std::string_view>{}(kind);
    // The raw bits of x and then y are folded in, so the order counts and even a tiny shift in
    // position changes what is mixed.
    for (const double v : {at.x, at.y}) h = (h ^ std::bit_cast<std::uint64_t>(v)) * 0x100000001b3ULL;
    return h;
}

}  // namespace

MobDeathFx::MobDeathFx() : engine::Node2D("MobDeathFx") {
    body_ = &add_child<engine::Sprite>("Body");
    set_z_index(Z_INDEX);
}

MobDeathFx::~MobDeathFx() = default;

// Every refusal comes before the node is made, so a nullptr leaves nothing behind in the scene. On
// success the scene owns the effect; the returned pointer is borrowed and must not be kept past
// the effect's end.
MobDeathFx* MobDeathFx::spawn(const engine::AnimatedSprite& sprite, std::string_view kind, double extra_seconds) {
    engine::SceneTree* tree = sprite.tree();
    engine::Node* battle = tree ? tree->current_scene() : nullptr;
    CreatureLibrary* library = find_service<CreatureLibrary>(sprite);
    if (!sprite.frames() || !battle || !library) return nullptr;
    const engine::TextureRegion frame = sprite.current_frame();
    if (!frame.texture) return nullptr;

    auto fx = std::make_unique<MobDeathFx>();
    MobDeathFx& e = *fx;
    // Extra time slows the effect's clock and leaves its steps alone: 1.15 extra seconds give 1.15
    // / 2.3 = 0.5, so the show runs 2.3 s. Negative extras count as 0.
    e.playback_speed_ = LIFETIME / (LIFETIME + std::max(0.0, extra_seconds));
    const mob_death_profiles::DeathProfile row = mob_death_profiles::profile(kind);
    e.style_ = row.style;
    e.tint_ = Color::hex(row.tint);
    e.facing_ = sprite.flip_h() ? -1.0 : 1.0;

    e.body_->set_region(frame);
    e.body_->set_flip_h(sprite.flip_h());
    e.body_->set_flip_v(sprite.flip_v());
    e.body_->set_centered(sprite.centered());
    e.body_->set_offset(sprite.offset());
    const engine::Transform2D g = sprite.global_transform();
    e.start_scale_ = g.scale();

    e.material_ = engine::material_for(sprite, SHADER);
    // A recoloured creature keeps its palette while dissolving, and the tint moves 45 % toward
    // that colour. This has to come before edge_color is set, or the dissolving edge would keep
    // the unmixed tint.
    if (const engine::MaterialPtr& own = sprite.material()) {
        const auto palette = own->get("palette_color");
        if (palette && std::holds_alternative<Color>(*palette)) {
            const Color pc = std::get<Color>(*palette);
            e.material_->set("palette_color", pc);
            e.material_->set("palette_strength", own->get_float("palette_strength"));
            e.tint_ = e.tint_.lerp_to(pc.with_alpha(1.0), 0.45);
        }
    }
    e.material_->set("edge_color", e.tint_);
    e.body_->set_material(e.material_);

    engine::Random& rng = e.bit_random_;
    rng.set_seed(bits_seed(g.origin, kind));
    for (int i = 0; i < BIT_COUNT; ++i) {
        // The angles run evenly from -pi to 0, which with y pointing down is the upper half
        // circle: 18 bits, pi / 17 or about 10.6 degrees apart.
        const double angle = -std::numbers::pi + static_cast<double>(i) / (BIT_COUNT - 1) * std::numbers::pi;
        // Braces fix the draw order as speed, radius, spin; changing it gives other bits for the
        // same seed.
        e.bits_[static_cast<std::size_t>(i)] = Bit{Vec2::from_angle(angle) * rng.range_real(35.0, 100.0),
                                                   rng.range_real(1.5, 4.0), rng.range_real(-5.0, 5.0)};
    }
    battle->add_child_node(std::move(fx));
    e.add_to_group(std::string(GROUP));
    // The origin goes 28 px below the sprite, which cancels DeathPose::BODY_ORIGIN (0, -28), so at
    // age 0 the body covers the sprite without a jump.
    e.set_global_position(sprite.global_position() + Vec2{0.0, 28.0});
    e.seek(0.0);
    library->keep_death_effect(e, MAX_ACTIVE);
    return &e;
}

void MobDeathFx::process(double dt_sec) {
    age_ += dt_sec * playback_speed_;
    // Ending here, before seek, matters because seek clamps the age to LIFETIME.
    if (age_ >= LIFETIME) {
        if (!is_queued_for_deletion()) queue_free();
        return;
    }
    seek(age_);
}

// Depends on nothing but the given moment and the fields set by spawn, so it can jump forward or
// back. It needs material_, which spawn sets and the constructor does not.
void MobDeathFx::seek(double seconds) {
    age_ = std::clamp(seconds, 0.0, LIFETIME);
    const DeathPose p = DeathPose::at(style_, facing_, age_);
    body_->set_position(p.position);
    body_->set_rotation(p.rotation);
    body_->set_scale(start_scale_ * p.scale);
    body_->set_modulate(Color(1.0, 1.0, 1.0, p.opacity));
    material_->set("dissolve", p.dissolve);
    material_->set("flash", p.flash);
    body_->queue_redraw();
    queue_redraw();
}

void MobDeathFx::draw(engine::Canvas& canvas) {
    const double fade = 1.0 - smoothstep(0.35, LIFETIME, age_);
    const double ring = std::clamp(age_ / 0.3, 0.0, 1.0);
    const engine::Transform2D own = canvas.transform();
    // Squashing y to 0.32 lays the shadow and ring flat on the ground; the old transform is put
    // back before the bits, which are drawn unsquashed.
    canvas.set_transform(own * engine::Transform2D::make({}, 0.0, {1.0, 0.32}));
    canvas.draw_circle({}, 24.0, Color(0.06, 0.045, 0.03, 0.23 * fade));
    canvas.draw_arc({}, 8.0 + 35.0 * ring, 0.0, 2.0 * std::numbers::pi, 24, tint_.with_alpha(0.5 * (1.0 - ring)), 2.0);
    canvas.set_transform(own);

    const bool lift = DeathPose::bits_lift(style_);
    const bool chips = DeathPose::bits_are_chips(style_);
    const double k = lift ? -32.0 : 115.0;
    for (int i = 0; i < BIT_COUNT; ++i) {
        const Bit& b = bits_[static_cast<std::size_t>(i)];
        // Position comes straight from the age, with no stored motion. A falling bit with vertical
        // velocity -70 is at -18 - 35 + 28.75 = -24.25 after 0.5 s; after 1 s it would be at 27,
        // so the next line rests it at 2.
        Vec2 pos = Vec2{0.0, -18.0} + b.velocity * age_ + Vec2{0.0, k * age_ * age_};
        if (!lift) pos.y = std::min(pos.y, 2.0);
        // Bits shrink to 40 % of their radius by the end of the life.
        const double r = b.radius * (1.0 - 0.6 * age_ / LIFETIME);
        const Color c = (i % 3 == 0 ? tint_.lightened(0.3) : tint_).with_alpha(fade);
        if (chips) {
            const double turn = age_ * b.spin;
            const std::array<Vec2, 4> quad{pos + Vec2{-r, -r}.rotated(turn), pos + Vec2{r, -0.4 * r}.rotated(turn),
                                           pos + Vec2{0.5 * r, r}.rotated(turn),
                                           pos + Vec2{-0.8 * r, 0.5 * r}.rotated(turn)};
            canvas.draw_colored_polygon(quad, c);
        } else {
            canvas.draw_circle(pos, 2.0 * r, c.with_alpha(0.1 * fade));
            canvas.draw_circle(pos, r, c);
        }
    }
}

}  // namespace game
