/*
 * Paints the iron face and the dividers behind a row of battle readouts. Both are worked out from
 * the current layout at each draw, so a resize has to queue a redraw.
 */
#include "game/battle_ui/battle_status_bar.h"

#include "engine/render/canvas.h"
#include "game/kit/battle_hud_style.h"

namespace game::battle_ui {

BattleStatusBar::BattleStatusBar() : engine::HBoxContainer("Hud") { set_mouse_filter(engine::MouseFilter::Ignore); }

void BattleStatusBar::on_resized() {
    engine::HBoxContainer::on_resized();
    queue_redraw();
}

std::vector<BattleStatusBar::Divider> BattleStatusBar::dividers() const {
    std::vector<Divider> out;
    for (const char* name : {"LivesMeter", "GoldPurse"}) {
        const auto* child = find<engine::Control>(name, false);
        if (!child) continue;
        // The line stands 8 px left of the child; in a bar 64 high it runs from 16 to 48.
        out.push_back({child->position().x - 8.0, 16.0, size().y - 16.0});
    }
    return out;
}

engine::Rect2 BattleStatusBar::face_rect() const {
    // A 400 by 60 bar gets a 460 by 84 face starting at (-30, -12).
    return {{-GROW_X, -GROW_Y}, {size().x + 2 * GROW_X, size().y + 2 * GROW_Y}};
}

void BattleStatusBar::draw(engine::Canvas& canvas) {
    battle_hud_style::face()->draw(canvas, face_rect());
    for (const Divider& d : dividers()) canvas.draw_line({d.x, d.top}, {d.x, d.bottom}, DIVIDER, 1.0, false);
}

}  // namespace game::battle_ui
