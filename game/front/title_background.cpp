/*
 * Draws the title picture over the whole control through the shader material, or a plain dusk fill
 * when the picture can't be had.
 */
#include "game/front/title_background.h"

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"

namespace game {

namespace {
// Art-specific: the title picture's dusk, shown where the picture is missing.
constexpr engine::Color DUSK = engine::Color::hex(0x1b1420);
}  // namespace

TitleBackground::TitleBackground() : engine::Control(NAME) {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
}

void TitleBackground::on_enter_tree() {
    engine::Control::on_enter_tree();
    // A material given through set_material() beforehand is kept, and entering the tree again
    // reuses the one already held.
    if (!material_) material_ = engine::material_for(*this, SHADER);
}

void TitleBackground::draw(engine::Canvas& canvas) {
    engine::TextureCache* pictures = engine::context_of(*this).textures;
    engine::TexturePtr picture = pictures ? pictures->load(PICTURE) : nullptr;
    if (!picture) {
        canvas.draw_rect({{}, size()}, DUSK);
        return;
    }
    canvas.set_material(material_);
    canvas.draw_texture_rect(picture, {{}, size()});
    // Cleared so that whatever the canvas draws next doesn't go through the title shader.
    canvas.set_material(nullptr);
}

}  // namespace game
