// A dying creature's last moment: its last frame played out for 1.15 s in its kind's
// style (falling, toppling, crumbling, splatting, rising as a spirit...), dissolved by the
// death shader while a ring, a shadow and small bits fly. Lives in the battle scene's root
// so it outlives the enemy; at most 80 play at once in a tree (its CreatureLibrary counts
// them), and the 81st removes the oldest.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/canvas_item.h"
#include "engine/core/random.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "game/data/mob_death_profiles.h"

namespace game {

class MobDeathFx : public engine::Node2D {
public:
    static constexpr double LIFETIME = 1.15;
    static constexpr std::size_t MAX_ACTIVE = 80;
    static constexpr int BIT_COUNT = 18;
    static constexpr int Z_INDEX = 2;
    static constexpr std::string_view GROUP = "mob_death_effects";
    static constexpr std::string_view SHADER = "resources/mob_death";

    struct Bit {
        engine::Vec2 velocity;
        double radius = 0.0;
        double spin = 0.0;
    };

    // A new effect for the sprite's current frame, added to the battle scene; nullptr when
    // the sprite has no frame set, there is no battle scene to hold it or no creature
    // library in its tree to count it.
    static MobDeathFx* spawn(const engine::AnimatedSprite& sprite, std::string_view kind, double extra_seconds = 0.0);

    MobDeathFx();
    ~MobDeathFx() override;

    // Poses the effect at a moment of its life.
    void seek(double seconds);

    mob_death_profiles::DeathStyle style() const { return style_; }
    const engine::Color& tint() const { return tint_; }
    double facing() const { return facing_; }
    double age() const { return age_; }
    double playback_speed() const { return playback_speed_; }
    engine::Vec2 start_scale() const { return start_scale_; }
    engine::Sprite& body() const { return *body_; }
    const engine::MaterialPtr& material() const { return material_; }
    const std::array<Bit, BIT_COUNT>& bits() const { return bits_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void process(double dt_sec) override;

private:
    engine::Sprite* body_ = nullptr;
    engine::MaterialPtr material_;
    mob_death_profiles::DeathStyle style_ = mob_death_profiles::DeathStyle::Fall;
    engine::Color tint_;
    double facing_ = 1.0;
    engine::Vec2 start_scale_{1.0, 1.0};
    double age_ = 0.0;
    double playback_speed_ = 1.0;
    std::array<Bit, BIT_COUNT> bits_{};
    engine::Random bit_random_;
};

}  // namespace game
