#include "game/battle/cannon_burst.h"

#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"

namespace game {

void CannonBurst::process(double dt_sec) {
    age += dt_sec;
    if (age >= LIFETIME) {
        if (!is_queued_for_deletion()) queue_free();
        return;
    }
    queue_redraw();
}

void CannonBurst::draw(engine::Canvas& canvas) {
    if (age >= LIFETIME) return;
    const double t = age / LIFETIME;
    const double r = radius * (0.2 + 0.8 * t);
    const double fade = 1.0 - t;
    canvas.draw_circle({}, 0.65 * r, {1.0, 0.37, 0.06, 0.45 * fade});
    canvas.draw_arc({}, r, 0.0, 2.0 * std::numbers::pi, 40, {1.0, 0.72, 0.2, fade}, 4.0 * fade + 1.0, true);
    const engine::Color spoke{1.0, 0.9, 0.5, fade};
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4.0;
        const engine::Vec2 dir{std::cos(a), std::sin(a)};
        canvas.draw_line(dir * (0.65 * r), dir * r, spoke, 2.0, true);
    }
}

}  // namespace game
