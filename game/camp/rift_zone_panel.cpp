/*
 * Paints a slowly turning spiral around an eye and puts one button beneath it that calls the
 * function given at construction. The button is built on the first entry into the tree; after that
 * process() only advances the angle and asks for a redraw. The panel itself ignores the pointer,
 * so the button is what takes the press.
 */
#include "game/camp/rift_zone_panel.h"

#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "game/camp/camp_look.h"
#include "game/kit/field_guide_style.h"

namespace game {

RiftZonePanel::RiftZonePanel(std::function<void()> enter) : engine::Control("RiftZone"), on_enter_(std::move(enter)) {}

void RiftZonePanel::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not add a second button.
    if (built_) return;
    built_ = true;
    set_name("RiftZone");
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto& enter = add_child<engine::Button>("ENTER THE RIFT", "EnterRift");
    field_guide_style::plank_button(enter, 30);
    enter.set_custom_minimum_size({360, 84});
    enter.set_rect({SIZE.x / 2 - 180, SIZE.y * 0.62, 360, 84});
    enter.pressed.connect(
        [this] {
            if (on_enter_) on_enter_();
        },
        this);
    enter_ = enter;
}

void RiftZonePanel::process(double dt_sec) {
    if (!camp_look(*this).motion) return;
    t_ += dt_sec;
    queue_redraw();
}

void RiftZonePanel::draw(engine::Canvas& canvas) {
    // Art-specific: the Maelstrom's void, behind its arms and in its eye.
    constexpr engine::Color VOID = engine::Color::hex(0x0b0814);
    canvas.draw_rect({{}, size()}, VOID);
    const engine::Vec2 eye{size().x / 2, size().y * 0.4};
    for (int arm = 0; arm < 5; ++arm) {
        std::vector<engine::Vec2> pts;
        for (int i = 0; i < 60; ++i) {
            const double r = 30 + i * 7.5;
            // The arms start 72 degrees apart, and each winds 59 * 0.09 = 5.3 radians from radius
            // 30 out to 472.5.
            const double a = arm * 2 * std::numbers::pi / 5 + i * 0.09 + t_ * 0.25;
            // Flattening y to 0.62 makes the spiral look tilted away.
            pts.push_back(eye + engine::Vec2{std::cos(a) * r, std::sin(a) * r * 0.62});
        }
        canvas.draw_polyline(pts, engine::Color{0.45, 0.25, 0.75, 0.45}, 18, true);
        canvas.draw_polyline(pts, engine::Color{0.75, 0.55, 1.0, 0.5}, 4, true);
    }
    canvas.draw_circle(eye, 46, engine::Color{0.9, 0.8, 1.0, 0.9});
    // Covers the middle of the pale disc, leaving a ring from 22 to 46.
    canvas.draw_circle(eye, 22, VOID);
}

}  // namespace game
