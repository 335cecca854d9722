/*
 * Paints each patch with opacity, size and turn worked out by look from its age and time left. The
 * patches are handed in from outside and nothing is counted down here; draw converts their world
 * points into this node's frame and leaves the canvas as it found it.
 */
#include "game/battle_ui/vine_patches.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "game/kit/ui_settings.h"

namespace game {

namespace {

// Eased step from 0 at e0 to 1 at e1, flat at both ends; the two must differ, as their distance is
// the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

}  // namespace

VinePatches::VinePatches(engine::Node2D& world, const UiSettings& settings)
    : engine::Node2D("VineGround"), world_(&world), settings_(settings) {
    set_z_index(0);
    set_z_as_relative(false);
    set_position({0.0, SORT_Y});
}

// At age 0.325 growth is 0.5; with 0.55 or more left, fade is 1, so opacity is 0.5 and the size
// 0.875 of full, 280 by 140.
VinePatches::Look VinePatches::look(const Patch& patch, bool motion) {
    const double growth = smoothstep(0.0, 0.65, patch.age);
    const double fade = smoothstep(0.0, 0.55, patch.left);
    Look l;
    // The untouched Look has opacity 0, which draw skips.
    if (growth * fade <= 0.001) return l;
    const double spread = 0.75 + 0.25 * growth;
    l.opacity = growth * fade;
    l.size = engine::Vec2{320.0, 160.0} * spread;
    l.turn = motion ? 0.003 * std::sin(1.8 * patch.age) : 0.0;
    return l;
}

void VinePatches::on_enter_tree() {
    const engine::RuntimeContext& ctx = engine::context_of(*this);
    // Loaded once and kept; without a picture draw falls back to a green disc.
    if (!picture_ && ctx.textures && ctx.textures->exists(PICTURE)) picture_ = ctx.textures->load(PICTURE);
}

void VinePatches::draw(engine::Canvas& canvas) {
    const engine::Node2D* world = world_.get();
    if (!world) return;
    const engine::RuntimeContext& ctx = engine::context_of(*this);
    engine::MaterialPtr material;
    // No parameters: the program cuts the picture's bare ground away by itself.
    if (ctx.shaders) material = ctx.shaders->material(SHADER);
    const bool motion = settings_.motion_effects_enabled();
    const engine::Transform2D kept = canvas.transform();
    const engine::MaterialPtr kept_material = canvas.material();
    for (const Patch& p : patches_) {
        const Look l = look(p, motion);
        if (l.opacity <= 0.0) continue;
        // This node stands at SORT_Y for sorting only; without the conversion the patches would
        // land that far too low.
        const engine::Vec2 centre = to_local(world->to_global(p.at));
        canvas.set_transform(kept * engine::Transform2D::make(centre, l.turn));
        canvas.set_material(material);
        const engine::Rect2 box{l.size * -0.5, l.size};
        const engine::Color tint{1.0, 1.0, 1.0, l.opacity};
        if (picture_)
            canvas.draw_texture_rect(picture_, box, {}, tint);
        else
            canvas.draw_circle({}, l.size.x / 2.0, engine::Color{0.2, 0.5, 0.15, 0.5 * l.opacity});
    }
    canvas.set_material(kept_material);
    canvas.set_transform(kept);
}

}  // namespace game
