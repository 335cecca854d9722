// The cannon tower's turning turret ("CannonAim", under the tower's picture): a stone
// base cut from the cannon sheet, the turret drawn in eight facings from a turntable
// atlas with the matte shader, a pivot at the mount that turns toward the aim, and a
// short muzzle flash at each shot. Each rank has its own turntable and base tint.
#pragma once

#include <array>
#include <string>

#include "engine/core/canvas_item.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace game {

class CannonAim : public engine::Node2D {
public:
    static constexpr const char* TURNTABLE = "assets/towers/cannon_turntable";
    static constexpr const char* TIER_TURNTABLE = "assets/towers/cannon_turntable_t%d";
    static constexpr const char* SHEET = "assets/towers/cannon_sheet";
    static constexpr const char* MATTE_SHADER = "resources/tower_matte";
    static constexpr engine::Rect2 BASE_REGION{{89.0, 400.0}, {415.0, 248.0}};
    static constexpr engine::Vec2 BASE_AT{0.0, -124.0};
    static constexpr engine::Vec2 MOUNT{0.0, -390.0};
    static constexpr double CELL = 418.0;
    static constexpr double FOOT_Y = 382.0;
    static constexpr double ART_SCALE = 1.24;
    static constexpr engine::Vec2 PLATFORM_FOOT{0.0, -130.0};
    static constexpr double FLASH_SECONDS = 0.065;
    static constexpr std::array<engine::Color, 5> TIER_BASE_TINTS = {
        engine::Color{1, 1, 1}, engine::Color{1, 1, 1}, engine::Color{0.82, 0.82, 0.85}, engine::Color{0.55, 0.56, 0.6},
        engine::Color{0.45, 0.44, 0.48}};
    static constexpr std::array<double, 8> CENTERS = {218, 210, 201, 218, 210, 201, 218, 210};
    static constexpr std::array<engine::Vec2, 8> MUZZLES = {
        engine::Vec2{373, 98}, engine::Vec2{317, 155}, engine::Vec2{225, 179}, engine::Vec2{123, 154},
        engine::Vec2{77, 115}, engine::Vec2{110, 60},  engine::Vec2{218, 37},  engine::Vec2{285, 58}};

    CannonAim();

    int facing_index = 0;
    double flash = 0.0;

    void aim_at(engine::Vec2 world_point);
    engine::Vec2 muzzle_position() const;
    void fire();
    void set_tier(int rank);

    // The facing an aim direction shows: its angle over 45 degrees, nearest, modulo 8.
    static int facing_for(engine::Vec2 direction);
    double pivot_angle() const { return pivot_angle_; }
    engine::Sprite* base() const { return base_; }
    engine::Sprite* turret() const { return turret_; }
    const engine::TexturePtr& atlas() const { return atlas_; }

    void draw(engine::Canvas& canvas) override;

protected:
    void on_enter_tree() override;
    void process(double dt_sec) override;

private:
    void show_facing(int i);
    // A picture through the tree's cache; null outside a tree, or when optional and missing.
    engine::TexturePtr picture(const std::string& path, bool optional = false) const;

    engine::Sprite* base_ = nullptr;
    engine::Sprite* turret_ = nullptr;
    engine::TexturePtr atlas_;
    double pivot_angle_ = 0.0;
    engine::Vec2 flash_at_;
    double flash_angle_ = 0.0;
    bool art_loaded_ = false;
};

}  // namespace game
