/*
 * Shows a short notice when a descent is resumed, then fades it out and removes it without any
 * further call. The constructor builds the panel and its lines from heading_text and penalty_text;
 * on_ready measures and places the finished panel and starts the timed sequence that ends in its
 * deletion.
 */
#include "game/maelstrom/resume_notice.h"

#include <fmt/format.h>

#include "engine/core/tween.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_chip.h"

namespace game {

namespace {

constexpr engine::Color PLATE{0.03, 0.02, 0.06, 0.86};
constexpr engine::Color RIM = engine::Color::hex(0x6f9fb0);
constexpr engine::Color PENALTY = engine::Color::hex(0xe8798a);

engine::Label& centred(engine::Node& parent, std::string name, std::string text, int size, engine::Color color) {
    engine::Label& label = readout_line(parent, std::move(name), std::move(text), size, color);
    label.set_horizontal_alignment(engine::HAlign::Center);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

}  // namespace

std::string ResumeNotice::heading_text(int wave) {
    // wave counts from zero and is padded to two digits: 0 reads "WAVE 01" and 11 reads "WAVE 12".
    return fmt::format("DESCENT RESUMED  \u00b7  WAVE {:02d}", wave + 1);
}

std::string ResumeNotice::penalty_text(int penalty) {
    // No penalty gives an empty text. Otherwise 1 ends in "1 life lost" and 3 in "3 lives lost".
    if (penalty <= 0) return {};
    return fmt::format("The wave you left starts over  \u00b7  {} {} lost", penalty, penalty == 1 ? "life" : "lives");
}

ResumeNotice::ResumeNotice(int wave, int penalty) {
    set_name(NAME);
    set_mouse_filter(engine::MouseFilter::Ignore);
    set_process_mode(engine::ProcessMode::Always);
    auto plate = field_guide_style::box(PLATE, RIM, 2, 10);
    plate->set_content_margin(engine::Side::Left, 32);
    plate->set_content_margin(engine::Side::Right, 32);
    plate->set_content_margin(engine::Side::Top, 12);
    plate->set_content_margin(engine::Side::Bottom, 14);
    add_theme_stylebox_override("panel", plate);
    auto& column = add_child<engine::VBoxContainer>("Lines");
    column.set_mouse_filter(engine::MouseFilter::Ignore);
    column.add_theme_constant_override("separation", 4);
    fantasy_ui::heading(centred(column, "Heading", heading_text(wave), HEADING_SIZE, RIM), HEADING_SIZE);
    // Leaves the label out altogether when nothing was lost; an empty one would still add its row
    // and separation to the plate's height.
    if (penalty > 0) centred(column, "Penalty", penalty_text(penalty), PENALTY_SIZE, PENALTY);
}

// Measures here, when the lines are already in place, because the offsets below are derived from
// the minimum size. Left and right each take half the width, which centres the plate on its
// anchor.
void ResumeNotice::on_ready() {
    PanelContainer::on_ready();
    // Shrunk to its lines and centred, TOP_PX under the top edge.
    const engine::Vec2 size = combined_minimum_size();
    set_anchors_preset(engine::LayoutPreset::CenterTop);
    set_h_grow(engine::GrowDirection::Both);
    set_offset(engine::Side::Left, -size.x / 2.0);
    set_offset(engine::Side::Right, size.x / 2.0);
    set_offset(engine::Side::Top, TOP_PX);
    set_offset(engine::Side::Bottom, TOP_PX + size.y);
    ResumeNotice* self = this;
    engine::Tween& tween = create_tween();
    // Hold and fade keep to real time, whatever the battle speed.
    tween.set_ignore_time_scale();
    // The steps run one after another: hold at full opacity, fade to transparent, then delete.
    tween.tween_interval(HOLD_SECONDS);
    tween.tween_property<engine::Color>(
        self, [self] { return self->modulate(); }, [self](engine::Color c) { self->set_modulate(c); },
        engine::Color(1, 1, 1, 0), FADE_SECONDS);
    // Deletion is queued rather than immediate, so the notice is not destroyed inside its own
    // tween's callback.
    tween.tween_callback([self] { self->queue_free(); }, self);
}

}  // namespace game
