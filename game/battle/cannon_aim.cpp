#include "game/battle/cannon_aim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"

namespace game {

CannonAim::CannonAim() : engine::Node2D("CannonAim") {
    auto& base = add_child<engine::Sprite>("Base");
    base.set_position(BASE_AT);
    base_ = &base;
    auto& turret = add_child<engine::Sprite>("Turret");
    turret.set_position(PLATFORM_FOOT);
    turret.set_scale({ART_SCALE, ART_SCALE});
    turret_ = &turret;
    show_facing(0);
}

engine::TexturePtr CannonAim::picture(const std::string& path, bool optional) const {
    engine::TextureCache* cache = engine::context_of(*this).textures;
    if (!cache || (optional && !cache->exists(path))) return nullptr;
    return cache->load(path);
}

void CannonAim::on_enter_tree() {
    if (art_loaded_) return;
    art_loaded_ = true;
    if (auto sheet = picture(SHEET)) base_->set_region({sheet, BASE_REGION});
    if (engine::ShaderCache* shaders = engine::context_of(*this).shaders)
        turret_->set_material(shaders->material(MATTE_SHADER));
    if (!atlas_) atlas_ = picture(TURNTABLE);
    show_facing(facing_index);
}

int CannonAim::facing_for(engine::Vec2 d) {
    const double steps = std::round(d.angle() / (std::numbers::pi / 4.0));
    return ((static_cast<int>(steps) % 8) + 8) % 8;
}

void CannonAim::show_facing(int i) {
    facing_index = std::clamp(i, 0, 7);
    const double col = facing_index % 3, row = facing_index / 3;
    if (atlas_) turret_->set_region({atlas_, {{col * CELL, row * CELL}, {CELL, CELL}}});
    turret_->set_offset({CELL / 2.0 - CENTERS[static_cast<std::size_t>(facing_index)], CELL / 2.0 - FOOT_Y});
}

void CannonAim::aim_at(engine::Vec2 world_point) {
    const engine::Vec2 d = to_local(world_point) - MOUNT;
    if (d.length_squared() < 0.001) return;
    pivot_angle_ = d.angle();
    const int f = facing_for(d);
    if (f != facing_index) show_facing(f);
}

engine::Vec2 CannonAim::muzzle_position() const {
    const auto i = static_cast<std::size_t>(facing_index);
    const engine::Vec2 cell_offset = MUZZLES[i] - engine::Vec2{CENTERS[i], FOOT_Y};
    return to_global(PLATFORM_FOOT + cell_offset * ART_SCALE);
}

void CannonAim::fire() {
    flash = FLASH_SECONDS;
    const auto i = static_cast<std::size_t>(facing_index);
    flash_at_ = PLATFORM_FOOT + (MUZZLES[i] - engine::Vec2{CENTERS[i], FOOT_Y}) * ART_SCALE;
    flash_angle_ = pivot_angle_;
    queue_redraw();
}

void CannonAim::set_tier(int rank) {
    base_->set_modulate(TIER_BASE_TINTS[static_cast<std::size_t>(std::clamp(rank - 1, 0, 4))]);
    engine::TexturePtr next;
    if (rank <= 1) {
        next = picture(TURNTABLE);
    } else {
        char path[96];
        std::snprintf(path, sizeof path, TIER_TURNTABLE, rank);
        next = picture(path, true);
    }
    if (!next) return;
    atlas_ = std::move(next);
    show_facing(facing_index);
}

void CannonAim::process(double dt_sec) {
    if (flash <= 0.0) return;
    flash = std::max(0.0, flash - dt_sec);
    queue_redraw();
}

void CannonAim::draw(engine::Canvas& canvas) {
    if (flash <= 0.0) return;
    const double s = flash / FLASH_SECONDS;
    const engine::Transform2D keep = canvas.transform();
    canvas.set_transform(keep * engine::Transform2D::make(flash_at_, flash_angle_, {1.0, 1.0}));
    const engine::Vec2 star[4] = {
        {-4, 0}, engine::Vec2{18, -18} * s, engine::Vec2{65, 0} * s, engine::Vec2{18, 18} * s};
    canvas.draw_colored_polygon(star, {1.0, 0.45, 0.06, s});
    canvas.draw_circle({9, 0}, 10.0 * s, {1.0, 0.95, 0.65, s});
    canvas.set_transform(keep);
}

}  // namespace game
