/*
 * Draws an archer cut out of a shared tower sheet, with a bow painted over it. fire sets one
 * recoil value to full, process lets it run down to zero, and draw uses it to shift both figure
 * and bowstring. The bow is painted even when the sheet is unavailable.
 */
#include "game/battle/mastery_archer.h"

#include <algorithm>

#include "engine/core/runtime_context.h"
#include "engine/render/canvas.h"
#include "engine/render/texture_cache.h"

namespace game {

namespace {

// Art-specific: the drawn bow's gilded limb and its string, and how far the figure leans
// back at a shot. Lengths are the sheet's pixels, as the picture the archer stands in.
constexpr engine::Color BOW = engine::Color::hex(0xd6ac52);
constexpr engine::Color BOW_STRING = engine::Color::hex(0xdfd6b1);
constexpr double RECOIL_PX = 3.5;

}  // namespace

MasteryArcher::MasteryArcher() : engine::Node2D("MasteryArcher") {}

void MasteryArcher::on_enter_tree() {
    if (sheet_) return;
    if (engine::TextureCache* cache = engine::context_of(*this).textures) sheet_ = cache->load(SHEET);
    queue_redraw();
}

void MasteryArcher::fire() {
    // Set rather than added, so a shot during recoil restarts it at full.
    recoil_ = 1.0;
    queue_redraw();
}

void MasteryArcher::process(double dt_sec) {
    // At rest no redraw is requested, so an idle archer costs nothing here.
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
            // One outline serves twice: less ANCHOR it gives the position, divided by the sheet
            // size the texture coordinate. The first point, (192.5, 49.5), lands at (-7.5, -33.5)
            // at rest and at x = -11 in full recoil.
            points[i] = OUTLINE[i] - ANCHOR - engine::Vec2{RECOIL_PX * recoil_, 0.0};
            uvs[i] = {OUTLINE[i].x / size.x, OUTLINE[i].y / size.y};
        }
        const engine::Color white = engine::Color::white();
        canvas.draw_polygon(points, std::span<const engine::Color>(&white, 1), uvs, sheet_);
    }
    canvas.draw_arc({11, -10}, 20.0, -1.2, 1.2, 12, BOW, 2.0, true);
    // Only the lower end moves, from x = 18 at rest to 10 at full recoil.
    canvas.draw_line({18, -28.5}, {18 - 8 * recoil_, 8.5}, BOW_STRING, 0.75, true);
}

}  // namespace game
