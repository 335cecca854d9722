#include "game/progression/chronicle_plate.h"

#include <algorithm>

#include "engine/render/canvas.h"
#include "game/kit/field_guide_style.h"
#include "game/progression/chronicle_drawing.h"

namespace game {

ChroniclePortrait::ChroniclePortrait() : engine::Control("Portrait") { set_mouse_filter(engine::MouseFilter::Ignore); }

void ChroniclePortrait::show(engine::TextureRegion frame, engine::MaterialPtr material) {
    frame_ = std::move(frame);
    material_ = std::move(material);
    queue_redraw();
}

void ChroniclePortrait::clear() { show({}, nullptr); }

void ChroniclePortrait::set_seal_allowed(bool on) {
    seal_allowed_ = on;
    queue_redraw();
}

engine::Rect2 ChroniclePortrait::picture_rect() const {
    const engine::Vec2 art = frame_.rect().size;
    const engine::Vec2 room = size();
    if (art.x <= 0 || art.y <= 0 || room.x <= 0 || room.y <= 0) return {};
    const double scale = std::min(room.x / art.x, room.y / art.y);
    const engine::Vec2 shown = art * scale;
    return {(room - shown) * 0.5, shown};
}

void ChroniclePortrait::draw(engine::Canvas& canvas) {
    if (has_picture()) {
        const engine::Rect2 at = picture_rect();
        if (at.size.x <= 0) return;
        canvas.set_material(material_);
        canvas.draw_region(frame_, at);
        canvas.set_material(nullptr);
        return;
    }
    if (seal_allowed_) chronicle_drawing::draw_seal(canvas, {{}, size()}, field_guide_style::GOLD);
}

ChroniclePageTurn::ChroniclePageTurn() : engine::Control("PageTurn") { set_mouse_filter(engine::MouseFilter::Ignore); }

void ChroniclePageTurn::set_progress(double p) {
    progress_ = std::clamp(p, 0.0, 1.0);
    queue_redraw();
}

void ChroniclePageTurn::draw(engine::Canvas& canvas) { chronicle_drawing::draw_flap(canvas, size(), progress_); }

}  // namespace game
