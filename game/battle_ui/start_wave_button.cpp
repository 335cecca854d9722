/*
 * Turns a plain button into the start-wave control by laying a painted face over it. `setup`
 * strips the button's own look and ties its hover, press and focus signals to a redraw;
 * `update_countdown` then stores the wave and time that `draw` shows. The button keeps the input
 * and its state is read afresh at each draw, while the static helpers turn numbers into captions
 * and the dial's share.
 */
#include "game/battle_ui/start_wave_button.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/gui.h"
#include "game/battle_ui/hud_paint.h"
#include "game/kit/battle_hud_style.h"

namespace game::battle_ui {

using engine::Color;
using engine::Side;
using engine::Vec2;

StartWaveButton::StartWaveButton(std::string name) : engine::Control(std::move(name)) {
    // The face covers the whole button, so it must let the pointer through for presses to reach
    // it.
    set_mouse_filter(engine::MouseFilter::Ignore);
}

StartWaveButton& StartWaveButton::install(engine::Button& target) {
    auto& face = target.add_child<StartWaveButton>();
    face.setup(target);
    return face;
}

void StartWaveButton::setup(engine::Button& target) {
    button_ = &target;
    // Text and style boxes are emptied because the face paints all of it; anything left would show
    // along with the face.
    target.set_text("");
    target.set_scale({1, 1});
    target.set_custom_minimum_size(SIZE);
    target.set_anchors_preset(engine::LayoutPreset::BottomRight);
    target.set_offset(Side::Left, LEFT);
    target.set_offset(Side::Right, RIGHT);
    target.set_offset(Side::Top, TOP);
    target.set_offset(Side::Bottom, BOTTOM);
    target.set_meta(engine::Gui::CURSOR_META, "pointing_hand");
    auto empty = std::make_shared<engine::StyleBoxEmpty>();
    for (const char* state : {"normal", "hover", "pressed", "disabled", "focus"})
        target.add_theme_stylebox_override(state, empty);
    // The face lives inside the button it draws; a face made elsewhere moves there.
    if (parent() && parent() != &target) target.add_child_node(parent()->remove_child(*this));
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    const auto redraw = [this] { queue_redraw(); };
    target.mouse_entered.connect(redraw, this);
    target.mouse_exited.connect(redraw, this);
    target.button_down.connect(redraw, this);
    target.button_up.connect(redraw, this);
    target.focus_entered.connect(redraw, this);
    target.focus_exited.connect(redraw, this);
    queue_redraw();
}

std::string StartWaveButton::progress_text(int wave, int total) {
    // A total of 0 means an endless battle: wave 3 reads "WAVE 03  ·  ENDLESS", and with a total
    // of 12 "WAVE 03 / 12".
    if (total == 0) return fmt::format("WAVE {:02d}  \u00b7  ENDLESS", wave);
    return fmt::format("WAVE {:02d} / {:02d}", wave, total);
}

// Rounds up, so 2.1 shows 3 and 0 appears only once the time is out. Negative time shows 0.
int StartWaveButton::shown_seconds(double seconds) { return std::max(0, static_cast<int>(std::ceil(seconds))); }

std::string StartWaveButton::tooltip_for(int wave, int total, double seconds) {
    const int s = shown_seconds(seconds);
    if (total == 0) return fmt::format("Start wave {} now (automatically in {}s)", wave, s);
    return fmt::format("Start wave {} of {} now (automatically in {}s)", wave, total, s);
}

double StartWaveButton::dial_fraction(double remaining, double duration) {
    // The floor of 0.01 prevents a division by zero, and the clamp keeps the arc within one turn:
    // 5 of 20 seconds gives 0.25.
    return std::clamp(remaining / std::max(duration, 0.01), 0.0, 1.0);
}

void StartWaveButton::update_countdown(int next_wave, int wave_count, double seconds, double full_duration) {
    wave_ = next_wave;
    total_ = wave_count;
    remaining_ = seconds;
    duration_ = full_duration;
    if (auto* b = button_.get()) b->set_tooltip_text(tooltip_for(wave_, total_, remaining_));
    queue_redraw();
}

void StartWaveButton::draw(engine::Canvas& canvas) {
    engine::Button* b = button_.get();
    if (!b) return;
    const bool hot = b->is_hovered() || b->has_focus();
    const bool down = b->is_held();
    const engine::Transform2D saved = canvas.transform();
    if (down) canvas.set_transform(saved * engine::Transform2D::translation({0, 3}));
    // Pressed wins over hover and focus, as a held button is usually hovered too.
    const Color tint = down ? battle_hud_style::PRESSED : hot ? battle_hud_style::HOT : Color::white();
    battle_hud_style::face(tint)->draw(canvas, {{0, 0}, {460, 106}});

    canvas.draw_circle({66, 49}, 29, DISC);
    canvas.draw_circle({66, 49}, 29, GOLD, false, 2.0);
    const Vec2 play[] = {{59, 35}, {59, 63}, {79, 49}};
    canvas.draw_colored_polygon(play, CREAM);

    hud_paint::text(canvas, hud_paint::font(*this, 30), "START WAVE", {112, 46}, CREAM, 4, TEXT_OUTLINE);
    hud_paint::text(canvas, hud_paint::font(*this, 20), progress_text(wave_, total_), {114, 74},
                    palette::HUD_SUBCAPTION, 4, TEXT_OUTLINE);

    const Vec2 dial{392, 49};
    canvas.draw_circle(dial, 32, DIAL);
    canvas.draw_circle(dial, 32, DIAL_RIM, false, 2.0);
    const double fraction = dial_fraction(remaining_, duration_);
    if (fraction > 0.0) {
        // Angle 0 points right and y grows downward, so the arc starts at the top and runs
        // clockwise: a fraction of 0.25 ends at three o'clock. Its colour depends on the seconds
        // left, not on the fraction.
        const double start = -std::numbers::pi / 2.0;
        canvas.draw_arc(dial, 32, start, start + fraction * 2.0 * std::numbers::pi, 64, arc_colour(remaining_), 3.0);
    }
    hud_paint::text_centred(canvas, hud_paint::font(*this, 27), std::to_string(shown_seconds(remaining_)), {392, 53},
                            CREAM, 4, TEXT_OUTLINE);
    hud_paint::text(canvas, hud_paint::font(*this, 12), "SEC", {380, 70}, GOLD, 4, TEXT_OUTLINE);

    if (b->has_focus()) {
        // The focus frame lies 5 px outside the 460 by 106 face, with each corner cut by 14 px.
        const double c = 14;
        const Vec2 frame[] = {{-5 + c, -5},   {465 - c, -5}, {465, -5 + c}, {465, 111 - c},
                              {465 - c, 111}, {-5 + c, 111}, {-5, 111 - c}, {-5, -5 + c}};
        canvas.draw_polyline(frame, CREAM, 2.0, true, true);
    }
    // Undoes the 3 px shift of the pressed state, so nothing drawn later on this canvas inherits
    // it.
    canvas.set_transform(saved);
}

}  // namespace game::battle_ui
