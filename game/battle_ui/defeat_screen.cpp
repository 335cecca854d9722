/*
 * Builds the defeat card in code when the node first enters the tree, then takes its figures
 * through set_progress. The build leaves handles to the labels and the button, and set_progress
 * skips a label whose handle is empty, so figures given before the build are lost. The button runs
 * return_to_camp, which asks the screen switcher for the home base and gives the button back if
 * the change is refused.
 */
#include "game/battle_ui/defeat_screen.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/data/balance.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/palette.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

namespace game {

DefeatScreen::DefeatScreen() : engine::Node("DefeatScreen") {
    set_process_mode(engine::ProcessMode::Always);
    layer_ = add_child<engine::CanvasLayer>(LAYER, "Layer");
}

void DefeatScreen::on_enter_tree() {
    set_name("DefeatScreen");
    // Entering the tree a second time must not build again, or a second shade and card would be
    // stacked on the first.
    if (built_) return;
    built_ = true;
    build();
}

void DefeatScreen::build() {
    auto& shade = layer_->add_child<engine::ColorRect>(engine::Color{0.025, 0.018, 0.025, 0.78}, "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& centre = layer_->add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    centre.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& card = centre.add_child<engine::PanelContainer>("Card");
    // The width is at least 680 px, of which the 56 px side margins leave 568 for the column; a
    // height of 0 lets the content decide.
    card.set_custom_minimum_size({680, 0});
    auto face = field_guide_style::box(palette::DEFEAT_FACE, palette::DEFEAT_RIM, 3, 16);
    face->set_content_margin(engine::Side::Left, 56);
    face->set_content_margin(engine::Side::Right, 56);
    face->set_content_margin(engine::Side::Top, 42);
    face->set_content_margin(engine::Side::Bottom, 42);
    face->shadow_color = {0, 0, 0, 0.6};
    face->shadow_size = 24;
    card.add_theme_stylebox_override("panel", face);
    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", 22);

    fantasy_ui::card_line(column, "Heading", "THE DEFENSE HAS FALLEN", 24, palette::DEFEAT_HEADING);
    fantasy_ui::card_line(column, "Title", "Defeat", 76, palette::DEFEAT_TITLE);
    progress_label_ = fantasy_ui::card_line(column, "ProgressLabel", "", 28, palette::GOLD_RIM);
    refund_label_ = fantasy_ui::card_line(column, "RefundLabel", "", 28, palette::GOLD_RIM);
    salvage_note_ = fantasy_ui::card_line(column, "SalvageNote", std::string(SALVAGE_WAITS), 26, palette::DEFEAT_NOTE);
    // The note about gold brought in runs longer than the card is wide.
    salvage_note_->set_autowrap(engine::Autowrap::Word);
    fantasy_ui::card_line(column, "Advice", "Regroup at camp and try again.", 28, palette::DEFEAT_NOTE);
    auto& gap = column.add_child<engine::Control>("Gap");
    gap.set_custom_minimum_size({0, 12});
    gap.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& back = column.add_child<engine::Button>("Return to Camp", "ReturnToCamp");
    field_guide_style::button(back, 32);
    back.add_theme_stylebox_override("normal",
                                     field_guide_style::box(palette::DEFEAT_BUTTON, palette::DEFEAT_BUTTON_RIM, 2, 8));
    back.set_custom_minimum_size({0, 82});
    back.set_focus_mode(engine::FocusMode::All);
    back.pressed.connect([this] { return_to_camp(); }, this);
    return_button_ = back;
    // The card is still entering the tree; its button can take the focus once it is in.
    call_deferred([this] {
        if (return_button_) return_button_->grab_focus();
    });
}

void DefeatScreen::set_progress(int stage, int wave, int total, int salvage, int carried_in) {
    if (progress_label_) progress_label_->set_text(fmt::format("Stage {}  ·  Wave {} of {}", stage, wave, total));
    // Rounds instead of truncating, because a ratio such as 0.29 times 100 comes out just below 29
    // and would be shown as 28.
    const int percent = static_cast<int>(std::lround(balance::DEFEAT_REFUND_RATIO * 100));
    if (refund_label_)
        refund_label_->set_text(fmt::format("Salvaged for your next attempt ({}%): {} gold", percent, salvage));
    if (!salvage_note_) return;
    // Gold brought in takes precedence, whatever the salvage. With none brought in, a salvage of 0
    // gives the "nothing" text, while 120 leaves the note as build() wrote it. That text is not
    // restored here, so the method counts on being called once.
    if (carried_in > 0)
        salvage_note_->set_text(fmt::format(
            "It will be waiting when you return to this stage. The {} gold you brought in is not salvaged again.",
            carried_in));
    else if (salvage <= 0)
        salvage_note_->set_text(std::string(NOTHING_SALVAGED));
}

void DefeatScreen::return_to_camp() {
    // The disabled flag also marks a request in progress, so a second press before the screen
    // changes is dropped.
    if (!return_button_ || return_button_->disabled()) return;
    return_button_->set_disabled(true);
    ScreenSwitcher* switcher = screens.get();
    // A missing switcher is turned into an ordinary refusal, so both kinds of failure share the
    // recovery below.
    const ScreenChange change = switcher ? switcher->change_to_screen(screen_names::HOME_BASE)
                                         : ScreenChange{ScreenRefusal::OutsideTree, "no screen switcher is running"};
    // Once accepted, the button stays disabled while the card waits to be replaced; a refusal
    // enables it again so the player can retry.
    if (change.accepted()) return;
    return_button_->set_disabled(false);
    spdlog::warn("DefeatCard: Unable to return to camp: {}", change.detail);
}

}  // namespace game
