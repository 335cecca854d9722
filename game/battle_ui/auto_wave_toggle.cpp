/*
 * Holds the AUTO button, stores the player's choice before announcing it, and moves itself by
 * changing its left and right offsets. set_compact() either jumps or records a slide, which
 * process() then carries out frame by frame. The stored choice is read once, on first entering the
 * tree.
 */
#include "game/battle_ui/auto_wave_toggle.h"

#include <algorithm>

#include "engine/core/easing.h"
#include "game/battle_ui/auto_wave_button.h"
#include "game/services/settings_manager.h"

namespace game::battle_ui {

using engine::Side;
using engine::Vec2;

AutoWaveToggle::AutoWaveToggle() : engine::Control("AutoWaveToggle") {
    // The slide keeps the player's clock, not the battle's.
    set_real_time(true);
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_custom_minimum_size(MIN_SIZE);
    set_anchors_preset(engine::LayoutPreset::BottomRight);
    set_offset(Side::Top, TOP);
    set_offset(Side::Bottom, BOTTOM);
    apply_offsets(DOCKED);
    button_ = &add_child<AutoWaveButton>();
    button_->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
}

// Without settings, motion counts as on.
bool AutoWaveToggle::motion() const { return !settings || settings->motion_effects_enabled; }

void AutoWaveToggle::on_enter_tree() {
    engine::Control::on_enter_tree();
    // Entering the tree again must not connect the handler twice or reset the button.
    if (entered_) return;
    entered_ = true;
    // Done before the handler is connected, so loading the stored choice does not write it back or
    // emit auto_changed.
    button_->set_pressed(settings && settings->auto_start_waves, false);
    update_tooltip();
    button_->toggled.connect(
        [this](bool on) {
            if (settings) settings->set_auto_start_waves(on);
            update_tooltip();
            button_->queue_redraw();
            auto_changed.emit(on);
        },
        this);
}

void AutoWaveToggle::update_tooltip() {
    button_->set_tooltip_text(std::string(button_->is_pressed() ? TIP_ON : TIP_OFF));
}

Vec2 AutoWaveToggle::offsets() const { return {offset(Side::Left), offset(Side::Right)}; }

void AutoWaveToggle::apply_offsets(Vec2 lr) {
    set_offset(Side::Left, lr.x);
    set_offset(Side::Right, lr.y);
}

void AutoWaveToggle::set_compact(bool compact) {
    // The first call must get through even with `false`, which compact_ already holds before
    // anything is placed.
    if (placed_ && compact == compact_) return;
    const Vec2 to = compact ? COMPACT : DOCKED;
    // Ends a running slide, or process() would overwrite the offsets of a jump.
    slide_left_ = 0.0;
    const bool jump = !placed_ || !motion();
    placed_ = true;
    compact_ = compact;
    if (jump) {
        apply_offsets(to);
        return;
    }
    // Starting from the current offsets lets a slide reversed halfway continue from where it is.
    slide_from_ = offsets();
    slide_to_ = to;
    slide_left_ = SLIDE_SECONDS;
}

void AutoWaveToggle::process(double dt_sec) {
    if (slide_left_ <= 0.0) return;
    slide_left_ = std::max(0.0, slide_left_ - dt_sec);
    // With 0.06 s of 0.24 left, the linear share 0.75 eases to about 0.98; at zero left it is 1
    // and the target is met.
    const double k = engine::ease(1.0 - slide_left_ / SLIDE_SECONDS, engine::Trans::Cubic, engine::Ease::Out);
    apply_offsets(slide_from_ + (slide_to_ - slide_from_) * k);
}

}  // namespace game::battle_ui
