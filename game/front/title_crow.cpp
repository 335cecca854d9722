/*
 * Animates the title's crow by working out its whole state from a clock. process() advances the
 * clock and calls pose_at(), which picks one of four polygons, bends the landing one and sets the
 * position, size and turn. place() then fits that to the parent's size. Nothing carries over
 * between frames but the clock, so pose_at() can be called for any moment, in any order.
 */
#include "game/front/title_crow.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_fit.h"
#include "engine/ui/control.h"
#include "game/front/title_crow_shape.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

void CrowPose::draw(engine::Canvas& canvas) {
    if (!sheet_) {
        engine::TextureCache* pictures = engine::context_of(*this).textures;
        // Loaded at the first draw, when the context can be reached; while it stays null, each
        // draw tries again.
        sheet_ = pictures ? pictures->load(TitleCrow::SHEET) : nullptr;
    }
    if (!sheet_ || vertices.size() < 3) return;
    const engine::Color white = engine::Color::white();
    canvas.draw_polygon(vertices, std::span<const engine::Color>(&white, 1), uvs, sheet_);
}

TitleCrow::TitleCrow() : engine::Node2D(NAME) {
    namespace shape = title_crow_shape;
    for (int i = 0; i < shape::POSES; ++i) {
        auto& pose = add_child<CrowPose>("FlightPose" + std::to_string(i));
        const shape::Point head = shape::HEAD_POINTS[static_cast<std::size_t>(i)];
        for (const shape::Point& p : shape::outline(i)) {
            pose.uvs.push_back({p.x / shape::SHEET_WIDTH, p.y / shape::SHEET_HEIGHT});
            // Measured from the pose's own head point, so the head lands on HEAD_OFFSET in all
            // poses and doesn't jump when they change.
            pose.vertices.push_back(engine::Vec2{p.x - head.x, p.y - head.y} * SHEET_SCALE + HEAD_OFFSET);
        }
        poses_[static_cast<std::size_t>(i)] = &pose;
    }
    // Must be copied before pose_at() runs, because that overwrites the landing pose's vertices.
    landing_ = poses_[3]->vertices;
    pose_at(0.0);
}

void TitleCrow::on_ready() { place(); }

// Eases from 0 at a to 1 at b with a level start and end; halfway gives 3 * 0.25 - 2 * 0.125 =
// 0.5. The early returns also keep a equal to b from dividing by zero.
double TitleCrow::smooth_step(double x, double a, double b) {
    if (x <= a) return 0.0;
    if (x >= b) return 1.0;
    const double v = (x - a) / (b - a);
    return 3 * v * v - 2 * v * v * v;
}

int TitleCrow::visible_pose() const {
    for (int i = 0; i < 4; ++i)
        if (poses_[static_cast<std::size_t>(i)]->visible()) return i;
    return -1;
}

void TitleCrow::pose_at(double clock_sec) {
    const double c = std::fmod(clock_sec, CYCLE_SEC);
    // Twelve poses a second, in turn: at c = 0.5, floor(6) % 4 shows pose 2.
    int shown = static_cast<int>(std::floor(12.0 * c)) % 4;
    fold_ = 0.0;
    double size = 1.0;
    double rotation = 0.0;
    engine::Vec2 at = PERCH;
    const bool away = c >= 18.0;
    auto lerp = [](engine::Vec2 a, engine::Vec2 b, double t) { return a + (b - a) * t; };
    if (c < 3.4) {
        const double u = c / 3.4;
        // Fast at first, slowing toward the perch: at u = 0.5, e is 0.75 and x is -240 + 500 *
        // 0.75 = 135. The sine lifts the path by up to 90 midway and is zero at the end, so the
        // crow still meets the perch.
        const double e = 1.0 - (1.0 - u) * (1.0 - u);
        at = lerp({-240, 240}, PERCH, e);
        at.y -= 90.0 * std::sin(std::numbers::pi * u);
        size = 0.65 + 0.35 * e;
        fold_ = smooth_step(c, 2.92, 3.4);
        if (c >= 2.92) shown = 3;
        rotation = -0.12 + (-0.32 + 0.12) * fold_;
    } else if (c < 14.0) {
        // Starts from the -0.32 that the landing ended on, with a slight sway.
        rotation = -0.32 + 0.004 * std::sin(1.3 * (c - 3.4));
        fold_ = 1.0;
        shown = 3;
    } else {
        // Clamped because this branch also runs from 18 to 22, when the crow is hidden.
        const double u = std::clamp((c - 14.0) / 4.0, 0.0, 1.0);
        fold_ = 1.0 - smooth_step(c, 14.0, 14.5);
        // The landing pose stays until its wing has unfolded; only then do the flight poses
        // resume.
        if (c < 14.5) shown = 3;
        at = lerp(PERCH, {1850, -220}, u * u);
        at.y -= 150.0 * std::sin(std::numbers::pi * u);
        size = 1.0 + (0.55 - 1.0) * u;
        rotation = -0.12 + (-0.32 + 0.12) * fold_;
    }
    picture_position_ = at;
    size_ = size;
    set_rotation(rotation);

    // The wing's upper edge tucks toward the back as the crow settles.
    std::vector<engine::Vec2> landing = landing_;
    for (int v = title_crow_shape::FIRST_WING; v <= title_crow_shape::LAST_WING; ++v) {
        engine::Vec2& p = landing[static_cast<std::size_t>(v)];
        // At full fold a vertex goes 78% of the way to TUCK_Y: -146.24 becomes -68.24. Working on
        // a fresh copy of landing_ keeps the tucks from adding up.
        const double tucked_y = p.y + (TUCK_Y - p.y) * 0.78;
        p.y += (tucked_y - p.y) * fold_;
    }
    poses_[3]->vertices = std::move(landing);
    for (int i = 0; i < 4; ++i) poses_[static_cast<std::size_t>(i)]->set_visible(!away && i == shown);
    place();
}

void TitleCrow::place() {
    // The background picture is 1920 x 1080; its control may be drawn larger or smaller.
    engine::Vec2 scale = {1, 1};
    // With no Control as parent, as during construction, or one without a size yet, the scale
    // stays 1. At half the design size the perch (260, 521) falls at (130, 260.5).
    if (const auto* picture = dynamic_cast<const engine::Control*>(parent()))
        if (picture->size().x > 0 && picture->size().y > 0) scale = picture->size() / engine::DESIGN_SIZE;
    set_position(picture_position_ * scale);
    set_scale(engine::Vec2{size_, size_} * scale);
}

void TitleCrow::process(double dt) {
    const bool moving = SettingsManager::effects_in(*this).motion;
    if (moving)
        clock_ += dt;
    else
        clock_ = STILL_SEC;
    pose_at(clock_);
    for (auto* pose : poses_) pose->queue_redraw();
}

}  // namespace game
