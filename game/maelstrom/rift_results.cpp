#include "game/maelstrom/rift_results.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/ui/box_container.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/slot_containers.h"
#include "engine/ui/style_box.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"

namespace game {

namespace {

constexpr int COLUMN_GAP = 18;
constexpr engine::Vec2 BUTTON_SIZE{300, 82};

engine::Label& add_row(engine::VBoxContainer& column, std::string name, std::string text, int size,
                       engine::Color colour) {
    engine::Label& label = fantasy_ui::card_line(column, std::move(name), std::move(text), size, colour);
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

engine::Button& add_button(engine::HBoxContainer& row, std::string name, std::string text) {
    auto& button = row.add_child<engine::Button>(std::move(text), std::move(name));
    field_guide_style::button(button, 30);
    button.set_custom_minimum_size(BUTTON_SIZE);
    button.set_focus_mode(engine::FocusMode::All);
    return button;
}

}  // namespace

RiftResults::RiftResults(ScreenContext context) : engine::Node("RiftResults"), Screen(*this, std::move(context)) {
    present_as(Presentation::OverBattle);
    set_process_mode(engine::ProcessMode::Always);
    layer_ = add_child<engine::CanvasLayer>(LAYER, "Layer");

    auto& shade = layer_->add_child<engine::ColorRect>(palette::RIFT_SHADE.with_alpha(0.80), "Shade");
    shade.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    auto& centre = layer_->add_child<engine::CenterContainer>("Centre");
    centre.set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    centre.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& card = centre.add_child<engine::PanelContainer>("Card");
    card.set_custom_minimum_size({760, 0});
    auto face = field_guide_style::box(palette::RIFT_SLATE, palette::RIFT_TEAL, 3, 16);
    face->set_content_margin(engine::Side::Left, 64);
    face->set_content_margin(engine::Side::Right, 64);
    face->set_content_margin(engine::Side::Top, 44);
    face->set_content_margin(engine::Side::Bottom, 44);
    face->shadow_color = {0, 0, 0, 0.7};
    face->shadow_size = 32;
    card.add_theme_stylebox_override("panel", face);
    card.set_modulate(engine::Color(1, 1, 1, 0));
    card_ = card;
    auto& column = card.add_child<engine::VBoxContainer>("Column");
    column.add_theme_constant_override("separation", COLUMN_GAP);
    column_ = column;
}

void RiftResults::set_tide(std::string title, int mark, bool new_mark, engine::Color accent) {
    has_tide_ = true;
    tide_title_ = std::move(title);
    tide_mark_ = mark;
    tide_new_mark_ = new_mark;
    tide_accent_ = accent;
}

void RiftResults::show_result(int waves, int best, bool new_best, int kill_shards, int starting_shards, int boons_taken,
                              int legacy_best) {
    engine::VBoxContainer& column = *column_;
    for (const auto& child : column.children()) child->queue_free();

    add_row(column, "Eyebrow", "THE MAELSTROM CLOSES", 24, palette::RIFT_TEAL);
    add_row(column, "Depth", fmt::format("Wave {}", std::max(waves, 0)), 76, palette::RIFT_TEXT);
    const std::string words = waves <= 0   ? std::string("The eye swallowed you before the first wave broke.")
                              : waves == 1 ? std::string("You held the eye for a single wave.")
                                           : fmt::format("You held the eye for {} waves.", waves);
    add_row(column, "DepthWords", words, 28, palette::RIFT_BLURB);
    if (new_best && waves > 0)
        add_row(column, "NewBest", "NEW DEEPEST DESCENT", 30, palette::RIFT_GOLD);
    else
        add_row(column, "Best", fmt::format("Deepest descent: wave {}", best), 26, palette::RIFT_TEXT);
    if (legacy_best > 0)
        add_row(column, "LegacyBest", fmt::format("Before the rebalance: wave {}", legacy_best), 22,
                palette::RIFT_GREY_BLUE);
    if (has_tide_) {
        if (tide_new_mark_ && waves > 0)
            add_row(column, "NewTidemark",
                    fmt::format("NEW TIDEMARK  \u00b7  {}  \u00b7  wave {}", tide_title_, tide_mark_), 24,
                    tide_accent_);
        else if (tide_mark_ > 0)
            add_row(column, "TideMark", fmt::format("{}  \u00b7  your mark: wave {}", tide_title_, tide_mark_), 22,
                    tide_accent_.darkened(0.15));
        else
            add_row(column, "TideMark", fmt::format("{}  \u00b7  no mark carved yet", tide_title_), 22,
                    tide_accent_.darkened(0.15));
    }
    auto& rule = column.add_child<engine::ColorRect>(palette::RIFT_TEAL.with_alpha(0.35), "Rule");
    rule.set_custom_minimum_size({0, 2});
    rule.set_mouse_filter(engine::MouseFilter::Ignore);
    add_row(column, "Shards", fmt::format("Rift Shards earned: {} \u00b7 Cleared when this run ends", kill_shards), 26,
            palette::RIFT_SHARDS);
    if (boons_taken > 0)
        add_row(column, "Boons", fmt::format("Boons taken: {} \u00b7 They fade with the run", boons_taken), 26,
                palette::RIFT_TEAL);
    add_row(column, "NextPurse", fmt::format("Next descent starts fresh with {} Rift Shards.", starting_shards), 24,
            palette::RIFT_GREY_BLUE);
    auto& gap = column.add_child<engine::Control>("Gap");
    gap.set_custom_minimum_size({0, 8});
    gap.set_mouse_filter(engine::MouseFilter::Ignore);

    auto& buttons = column.add_child<engine::HBoxContainer>("Buttons");
    buttons.set_alignment(engine::BoxAlignment::Center);
    buttons.add_theme_constant_override("separation", 18);
    engine::Button& descend = add_button(buttons, "DescendAgain", "Descend Again");
    descend.add_theme_stylebox_override("normal",
                                        field_guide_style::box(palette::RIFT_TEAL_FACE, palette::RIFT_TEAL, 2, 8));
    engine::Button& back = add_button(buttons, "ReturnToCamp", "Return to Camp");
    descend.pressed.connect([this] { leave_for(true); }, this);
    back.pressed.connect([this] { leave_for(false); }, this);
    descend_ = descend;
    return_ = back;
    // The card may still be joining the tree; the button takes the focus once it is in.
    call_deferred([this] {
        if (descend_) descend_->grab_focus();
    });
    shown_sec_ = 0.0;
}

void RiftResults::process(double dt_sec) {
    if (shown_sec_ < 0.0 || !card_) return;
    shown_sec_ = std::min(shown_sec_ + dt_sec, FADE_IN_SEC);
    card_->set_modulate(engine::Color(1, 1, 1, shown_sec_ / FADE_IN_SEC));
    if (shown_sec_ >= FADE_IN_SEC) shown_sec_ = -1.0;
}

engine::Label* RiftResults::row(std::string_view name) const {
    if (!column_) return nullptr;
    auto* label = column_->find<engine::Label>(name, false);
    return label && !label->is_queued_for_deletion() ? label : nullptr;
}

std::vector<std::string> RiftResults::texts() const {
    std::vector<std::string> out;
    if (!column_) return out;
    for (const auto& child : column_->children())
        if (auto* label = dynamic_cast<engine::Label*>(child.get()); label && !label->is_queued_for_deletion())
            out.push_back(label->text());
    return out;
}

void RiftResults::set_buttons_disabled(bool disabled) {
    if (descend_) descend_->set_disabled(disabled);
    if (return_) return_->set_disabled(disabled);
}

void RiftResults::leave_for(bool descend) {
    if (!descend_ || !return_ || descend_->disabled()) return;
    set_buttons_disabled(true);
    ScreenSwitcher* screens = context().screens.get();
    const ScreenChange change = !screens  ? ScreenChange{ScreenRefusal::OutsideTree, "no screen switcher is running"}
                                : descend ? screens->change_to_scene(RIFT_SCENE)
                                          : screens->change_to_screen(screen_names::HOME_BASE);
    if (change.accepted()) return;
    set_buttons_disabled(false);
    spdlog::warn("RiftResults: Unable to leave the rift: {}", change.detail);
}

}  // namespace game
