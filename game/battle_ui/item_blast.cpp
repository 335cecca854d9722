/*
 * One age drives the whole flash: process advances it, asks for a repaint and frees the node at
 * the end, while draw derives radii and opacity from it.
 */
#include "game/battle_ui/item_blast.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace game::battle_ui {

ItemBlast::ItemBlast() : engine::Node2D("ItemBlast") {
    tint = BOMB_TINT;
    set_z_index(DRAW_LEVEL);
}

void ItemBlast::process(double dt_sec) {
    age_ += dt_sec;
    queue_redraw();
    if (age_ >= DURATION) queue_free();
}

void ItemBlast::draw(engine::Canvas& canvas) {
    // The last step can carry the age past DURATION, which would make the opacity negative.
    const double f = std::clamp(fade(), 0.0, 1.0);
    if (f <= 0.0) return;
    engine::Color disc = tint;
    disc.a = 0.6 * f;
    canvas.draw_circle({}, disc_radius(), disc, true, 1.0, 64);
    engine::Color ring = tint.lerp_to(engine::Color::white(), 0.5);
    ring.a = f;
    canvas.draw_circle({}, ring_radius(), ring, false, 8.0, 64);
}

}  // namespace game::battle_ui
