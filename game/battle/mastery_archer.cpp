#include "game/battle/mastery_archer.h"

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"

namespace game {

namespace {

// Art-specific: the drawn bow's gilded limb and its string.
constexpr engine::Color BOW = engine::Color::hex(0xd6ac52);
constexpr engine::Color BOW_STRING = engine::Color::hex(0xdfd6b1);

}  // namespace

MasteryArcher::MasteryArcher() : engine::Node2D("MasteryArcher") {}

void MasteryArcher::on_enter_tree() {
    if (sheet_) return;
    if (engine::TextureCache* cache = engine::context_of(*this).textures) sheet_ = cache->load(SHEET);
    queue_redraw();
}

void MasteryArcher::fire() {
    recoil_ = 1.0;
    queue_redraw();
}

void MasteryArcher::process(double dt_sec) {
    if (recoil_ <= 0.0) return;
    recoil_ = std::max(0.0, recoil_ - RECOIL_RATE * dt_sec);
    queue_redraw();
}

void MasteryArcher::draw(engine::Canvas& canvas) {
    if (sheet_ && sheet_->width() > 0 && sheet_->height() > 0) {
        std::array<engine::Vec2, OUTLINE.size()> points{};
        std::array<engine::Vec2, OUTLINE.size()> uvs{};
        const engine::Vec2 size{static_cast<double>(sheet_->width()), static_cast<double>(sheet_->height())};
        for (std::size_t i = 0; i < OUTLINE.size(); ++i) {
            points[i] = OUTLINE[i] - ANCHOR - engine::Vec2{7.0 * recoil_, 0.0};
            uvs[i] = {OUTLINE[i].x / size.x, OUTLINE[i].y / size.y};
        }
        const engine::Color white = engine::Color::white();
        canvas.draw_polygon(points, std::span<const engine::Color>(&white, 1), uvs, sheet_);
    }
    canvas.draw_arc({22, -20}, 40.0, -1.2, 1.2, 12, BOW, 4.0, true);
    canvas.draw_line({36, -57}, {36 - 16 * recoil_, 17}, BOW_STRING, 1.5, true);
}

}  // namespace game
