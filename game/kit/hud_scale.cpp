/*
 * Stretches one container over the viewport, scaling it by the player's factor and dividing its
 * size by the same factor. It is fitted on tree entry, when the setting changes and when process()
 * finds a new viewport size.
 */
#include "game/kit/hud_scale.h"

#include "engine/ui/gui.h"
#include "game/kit/ui_settings.h"

namespace game {

engine::Transform2D screen_transform(const engine::CanvasItem& item) {
    const engine::CanvasLayer* layer = item.canvas_layer();
    // The layer's transform is applied last, after the item's own; an item without a layer needs
    // only its own.
    return layer ? layer->transform() * item.global_transform() : item.global_transform();
}

HudScale::HudScale(UiSettings& settings) : engine::Control("HudScale"), settings_(settings) {}

engine::Vec2 HudScale::viewport() const {
    const engine::Gui* g = gui();
    return g ? g->viewport_size() : parent_area_size();
}

void HudScale::on_enter_tree() {
    engine::Control::on_enter_tree();
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_anchors_preset(engine::LayoutPreset::TopLeft);
    set_position({});
    settings_.hud_scale_changed.connect([this](double) { fit(); }, this);
    fit();
}

void HudScale::fit() {
    const double f = settings_.effective_hud_scale();
    fitted_for_ = viewport();
    set_scale({f, f});
    set_position({});
    // With f = 1.25 a 1920 by 1080 viewport gives a size of 1536 by 864, which covers the full
    // viewport once scaled. f must not be 0.
    set_size(fitted_for_ / f);
}

void HudScale::process(double) {
    if (viewport() != fitted_for_) fit();
}

engine::Vec2 HudScale::to_local_point(const engine::CanvasItem& item, engine::Vec2 screen_point) {
    return screen_transform(item).affine_inverse().xform(screen_point);
}

engine::Vec2 HudScale::to_screen_point(const engine::CanvasItem& item, engine::Vec2 local_point) {
    return screen_transform(item).xform(local_point);
}

double HudScale::factor_of(const engine::CanvasItem& item) { return screen_transform(item).scale().x; }

}  // namespace game
