#include "game/battle_ui/auto_wave_toggle.h"

#include "engine/core/easing.h"
#include "engine/render/canvas.h"
#include "game/kit/battle_hud_style.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"

namespace game {

using engine::Color;
using engine::Side;
using engine::Vec2;

AutoWaveToggle::AutoWaveToggle() : engine::Button("AUTO", "AutoWaveToggle") {
    // The clock of the slide is the player's, not the battle's.
    set_real_time(true);
}

bool AutoWaveToggle::motion() const { return !settings || settings->motion_effects_enabled; }

void AutoWaveToggle::on_enter_tree() {
    engine::Button::on_enter_tree();
    if (entered_) return;
    entered_ = true;
    if (!settings) settings = find_service<SettingsManager>(*this);
    set_toggle_mode(true);
    set_meta("mouse_cursor", "pointing_hand");
    battle_hud_style::button(*this, 28, true);
    // The check box sits 8 px inside the kit's left margin; the caption starts 12 px after it.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "disabled"}) {
        auto box = theme_stylebox(state)->clone();
        box->set_content_margin(Side::Left, CHECK_BOX.position.x + CHECK_BOX.size.x + 12);
        add_theme_stylebox_override(state, std::shared_ptr<const engine::StyleBox>(std::move(box)));
    }
    set_custom_minimum_size({210, 80});
    set_anchors_preset(engine::LayoutPreset::BottomRight);
    set_offset(Side::Top, TOP);
    set_offset(Side::Bottom, BOTTOM);
    apply_offsets(DOCKED);
    set_pressed(settings && settings->auto_start_waves, false);
    update_tooltip();
    toggled.connect(
        [this](bool on) {
            if (settings) settings->set_auto_start_waves(on);
            update_tooltip();
            queue_redraw();
            auto_changed.emit(on);
        },
        this);
}

void AutoWaveToggle::update_tooltip() { set_tooltip_text(std::string(is_pressed() ? TIP_ON : TIP_OFF)); }

void AutoWaveToggle::apply_offsets(Vec2 lr) {
    set_offset(Side::Left, lr.x);
    set_offset(Side::Right, lr.y);
}

void AutoWaveToggle::set_compact(bool compact) {
    if (placed_ && compact == compact_) return;
    const Vec2 to = compact ? COMPACT : DOCKED;
    slide_left_ = 0.0;
    const bool jump = !placed_ || !motion();
    placed_ = true;
    compact_ = compact;
    if (jump) {
        apply_offsets(to);
        return;
    }
    slide_from_ = {offset(Side::Left), offset(Side::Right)};
    slide_to_ = to;
    slide_left_ = SLIDE_SECONDS;
}

void AutoWaveToggle::process(double dt_sec) {
    if (slide_left_ <= 0.0) return;
    slide_left_ = std::max(0.0, slide_left_ - dt_sec);
    const double k = engine::ease(1.0 - slide_left_ / SLIDE_SECONDS, engine::Trans::Cubic, engine::Ease::Out);
    apply_offsets(slide_from_ + (slide_to_ - slide_from_) * k);
}

void AutoWaveToggle::draw(engine::Canvas& canvas) {
    engine::Button::draw(canvas);
    const bool on = is_pressed();
    canvas.draw_rect(CHECK_BOX, on ? Color::hex(0x7d5722) : Color::hex(0x241a14));
    canvas.draw_rect(CHECK_BOX, on ? Color::hex(0xf4c67c) : Color::hex(0x8a663f), false, 2.0);
    if (on) {
        const Vec2 o = CHECK_BOX.position;
        const Vec2 tick[] = {o + Vec2{7, 17}, o + Vec2{15, 25}, o + Vec2{29, 7}};
        canvas.draw_polyline(tick, CREAM, 4.0, true, false);
    }
}

}  // namespace game
