/*
 * Cycles the battle's speed from a single toggle button. A click fires toggled, which runs step();
 * step() picks the next speed and hands it to apply(), where the stored speed, pressed look,
 * caption, tooltip and the tree's time scale are all set together. With max_speed 3 the clicks go
 * 1, 2, 3, 1; with 2 they go 1, 2, 1.
 */
#include "game/battle_ui/battle_speed_button.h"

#include "engine/core/scene_tree.h"
#include "game/kit/battle_hud_style.h"

namespace game::battle_ui {

using engine::Side;

BattleSpeedButton::BattleSpeedButton() : engine::Button("", "SpeedButton") {}

std::string BattleSpeedButton::caption_for(int speed) {
    switch (speed) {
        case 2:
            return "\u25b6\u25b6  2\u00d7";
        case 3:
            return "\u25b6\u25b6\u25b6  3\u00d7";
        default:
            return "\u25b6  1\u00d7";
    }
}

// The text names what the next click does, so it must agree with step(). max_speed matters only at
// speed 2, where the next click either climbs to 3 or falls back to 1.
std::string BattleSpeedButton::tooltip_for(int speed, int max_speed) {
    switch (speed) {
        case 2:
            return max_speed >= 3 ? "Speed: 2\u00d7 \u2014 speed up to 3\u00d7"
                                  : "Speed: 2\u00d7 \u2014 return to normal speed";
        case 3:
            return "Speed: 3\u00d7 \u2014 return to normal speed";
        default:
            return "Speed: 1\u00d7 \u2014 speed up to 2\u00d7";
    }
}

void BattleSpeedButton::on_enter_tree() {
    engine::Button::on_enter_tree();
    // A second entry must not connect toggled again, or one click would take two steps.
    if (entered_) return;
    entered_ = true;
    set_toggle_mode(true);
    battle_hud_style::button(*this, 34, true);
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        // The boxes are cloned because the margins change here, and this comes after
        // battle_hud_style::button so that the clones start from its look.
        auto box = theme_stylebox(state)->clone();
        box->set_content_margin(Side::Left, 6);
        box->set_content_margin(Side::Right, 6);
        add_theme_stylebox_override(state, std::shared_ptr<const engine::StyleBox>(std::move(box)));
    }
    set_custom_minimum_size(MIN_SIZE);
    set_anchors_preset(engine::LayoutPreset::BottomRight);
    // The offsets span -194 to -24 and -104 to -24, which is 170 by 80, the same as MIN_SIZE.
    set_offset(Side::Left, LEFT);
    set_offset(Side::Right, RIGHT);
    set_offset(Side::Top, TOP);
    set_offset(Side::Bottom, BOTTOM);
    toggled.connect([this](bool) { step(); }, this);
    set_pressed(false, false);
    apply(1);
}

void BattleSpeedButton::on_exit_tree() {
    // The time scale belongs to the tree and would outlast the button.
    if (tree()) tree()->set_time_scale(1.0);
    engine::Button::on_exit_tree();
}

void BattleSpeedButton::step() {
    if (speed_ == 1) {
        apply(2);
    } else if (speed_ == 2 && max_speed >= 3) {
        apply(3);
    } else {
        apply(1);
    }
}

void BattleSpeedButton::apply(int speed) {
    speed_ = speed;
    // The look follows the speed: pressed above 1x, whatever the click did.
    set_pressed(speed_ > 1, false);
    set_text(caption_for(speed_));
    set_tooltip_text(tooltip_for(speed_, max_speed));
    if (tree()) tree()->set_time_scale(static_cast<double>(speed_));
}

}  // namespace game::battle_ui
