/*
 * Builds the battle's HUD readouts in code, refreshes them from the battle's state and animates
 * the plates that come and go. build_status makes the bar that hang_favour_chip and
 * update_lives_label work on, and build_nameplate parks the nameplate and perhaps a rank toast
 * above the screen until play_intro brings them in. Nodes are owned by the tree and kept here as
 * weak handles, so each is tested before use. The animations run in real time, and with motion off
 * the plates only fade or switch at once.
 */
#include "game/stage/stage_hud.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/auto_wave_toggle.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_chip.h"

namespace game {

namespace {

// Works byte by byte. The unsigned char parameter matters because std::toupper is undefined for
// the negative values a plain char can hold, and letters encoded in several bytes are not reliably
// raised.
std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Labels ignore the mouse so that a click on the text reaches what lies beneath it.
engine::Label& plain_label(engine::Node& parent, std::string name, std::string text = {}) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

}  // namespace

StageHud::StageHud(Battle& battle, engine::Control& hud) : battle_(battle), hud_(hud) {}

// ---- the status bar ------------------------------------------------------------------------

void StageHud::build_status(UiSettings* ui) {
    auto bar = std::make_unique<battle_ui::BattleStatusBar>();
    bar->set_name("Hud");
    bar->set_mouse_filter(engine::MouseFilter::Ignore);
    bar->set_anchors_preset(engine::LayoutPreset::TopRight);
    bar->set_h_grow(engine::GrowDirection::Begin);
    // Left and right share one offset, as do top and bottom, so the bar starts with no size of its
    // own, takes the size of its contents and grows leftwards from 36 pixels inside the right
    // edge.
    bar->set_offset(engine::Side::Left, -36.0);
    bar->set_offset(engine::Side::Right, -36.0);
    bar->set_offset(engine::Side::Top, 20.0);
    bar->set_offset(engine::Side::Bottom, 20.0);
    bar->add_theme_constant_override("separation", 16);
    battle_ui::BattleStatusBar& status = *add_made(hud_, std::move(bar));
    status_bar_ = engine::NodeRef<battle_ui::BattleStatusBar>(status);

    auto& plate = status.add_child<engine::MarginContainer>("WavePlate");
    plate.set_mouse_filter(engine::MouseFilter::Ignore);
    plate.add_theme_constant_override("margin_left", 12);
    plate.add_theme_constant_override("margin_right", 12);
    auto& readout = plate.add_child<engine::VBoxContainer>("Readout");
    readout.set_mouse_filter(engine::MouseFilter::Ignore);
    readout.add_theme_constant_override("separation", 0);
    wave_detail_ = engine::NodeRef<engine::Label>(plain_label(readout, "StageDetail", "BATTLE PROGRESS"));
    engine::Label& wave = plain_label(readout, "WaveLabel");
    fantasy_ui::heading(wave, 30);
    wave_label_ = engine::NodeRef<engine::Label>(wave);

    {
        auto meter = std::make_unique<battle_ui::LivesMeter>();
        meter->settings = ui;
        meter->show_background = false;
        battle_ui::LivesMeter& shown = *add_made(status, std::move(meter));
        // setup takes the starting lives as well as the current ones, so the meter knows its full
        // count; later changes arrive through update_lives_label.
        shown.setup(battle_.state().starting_lives, battle_.state().lives);
        lives_meter_ = engine::NodeRef<battle_ui::LivesMeter>(shown);
    }
    {
        auto purse = std::make_unique<battle_ui::GoldPurse>();
        purse->set_name("GoldPurse");
        purse->battle = &battle_;
        purse->show_background = false;
        // The purse keeps processing while the tree is paused, unlike nodes that follow the pause.
        purse->set_process_mode(engine::ProcessMode::Always);
        purse_ = engine::NodeRef<battle_ui::GoldPurse>(*add_made(status, std::move(purse)));
    }
    if (battle_.rules().currency() == BattleCurrency::RiftShards) {
        auto& caption = status.add_child<engine::VBoxContainer>("ShardCaption");
        plain_label(caption, "Title", "RIFT SHARDS");
        plain_label(caption, "Note", "Resets each descent");
    }
}

void StageHud::hang_favour_chip(const BattleFavour& favour) {
    // The chip hangs on the status bar, so build_status has to come first; without the bar the
    // favour is silently not shown.
    if (!status_bar_) return;
    // The HUD chip in the campaign's own look: the menu kit's ink and gold, plain theme text.
    std::unique_ptr<engine::PanelContainer> chip = make_chip();
    chip->set_name("FavourChip");
    chip->add_theme_stylebox_override("panel", chip_frame(field_guide_style::INK, field_guide_style::GOLD));
    chip->set_v_size_flags(engine::size_flags::FILL);
    chip->set_mouse_filter(engine::MouseFilter::Stop);
    chip->set_tooltip_text(favour.description);
    // Strips the chip's own font size and colour so that the theme's apply, and skips a path the
    // chip does not have. It refers to the chip by reference, so its calls must come before the
    // chip is moved into the bar.
    const auto plain = [&chip](const char* path, const std::string& text) {
        if (auto* label = chip->get_node_as<engine::Label>(path)) {
            label->remove_theme_override("font_size");
            label->remove_theme_override("font_color");
            label->set_text(text);
        }
    };
    if (auto* readout = chip->get_node_as<engine::Control>("Readout")) readout->remove_theme_override("separation");
    plain("Readout/Caption", "FAVOUR");
    plain("Readout/Names", favour.name);
    engine::PanelContainer& shown = *add_made(*status_bar_, std::move(chip));
    favour_chip_ = engine::NodeRef<engine::Control>(shown);
    // add_made appends, so the chip is moved to the front of the bar, ahead of the wave plate.
    status_bar_->move_child(shown, 0);
    shown.show();
}

void StageHud::update_lives_label() {
    if (lives_meter_) lives_meter_->set_lives(battle_.state().lives);
    if (wave_label_) {
        // A boss already queued for deletion can still be reachable, so it is ruled out and the
        // label returns to the wave count. Before the first wave the index is 0 and is shown as 1:
        // with five waves, "Wave 01 / 05".
        wave_label_->set_text(battle_.active_boss() && !battle_.active_boss()->is_queued_for_deletion()
                                  ? std::string("ZONE BOSS")
                                  : fmt::format("Wave {:02d} / {:02d}", std::max(battle_.state().wave_index, 1),
                                                battle_.state().total_waves));
    }
    if (wave_detail_)
        wave_detail_->set_text(battle_.state().salvage_carried_in > 0 && battle_.state().wave_index == 0
                                   ? fmt::format("SALVAGE  +{} GOLD", battle_.state().salvage_carried_in)
                                   : std::string("BATTLE PROGRESS"));
}

// ---- the nameplate and the rank toast ------------------------------------------------------

void StageHud::build_nameplate(std::string_view zone, std::string_view title) {
    engine::Control* hud = &hud_;
    std::unique_ptr<engine::Node> title_node;
    // A title label already in the HUD is reused: remove_child hands over its ownership, so it can
    // move into the plate further down.
    if (auto* scene_title = hud->find<engine::Label>("MapTitle", false)) title_node = hud->remove_child(*scene_title);
    // The cast gives null both when no title was found and when the node is no label, so one test
    // covers both, and the static_cast below relies on it.
    if (!dynamic_cast<engine::Label*>(title_node.get())) title_node = std::make_unique<engine::Label>("", "MapTitle");
    auto* title_label = static_cast<engine::Label*>(title_node.get());
    title_label->set_text(std::string(title));
    title_label->set_mouse_filter(engine::MouseFilter::Ignore);
    // Drops any minimum size the reused label brought along, which would otherwise stretch the
    // plate.
    title_label->set_custom_minimum_size({});
    fantasy_ui::heading(*title_label, 34);

    auto made = std::make_unique<battle_ui::BattleWavePlate>();
    made->set_name("MapNameplate");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_custom_minimum_size({0.0, 72.0});
    // A parking place above the screen's top edge; play_intro sets the real position.
    made->set_position({24.0, -180.0});
    battle_ui::BattleWavePlate& plate = *add_made(*hud, std::move(made));
    nameplate_ = engine::NodeRef<battle_ui::BattleWavePlate>(plate);
    auto& content = plate.add_child<engine::VBoxContainer>("Content");
    content.set_mouse_filter(engine::MouseFilter::Ignore);
    plain_label(content, "ZoneLabel",
                fmt::format("STAGE {:02d}  /  {}", battle_.settings().level_number, capitals(std::string(zone))));
    // Added after ZoneLabel so that the title stands under the stage line. Only ownership moves
    // here, and title_label was pointing at the same node all along.
    content.add_child_node(std::move(title_node));
    if (battle_.state().salvage_carried_in > 0)
        plain_label(content, "SalvageLabel",
                    fmt::format("SALVAGE  +{} GOLD FROM YOUR LAST STAND", battle_.state().salvage_carried_in));
    make_rank_toast();
}

void StageHud::make_rank_toast() {
    // Shard battles and replays get no toast, and neither does stage 1, which has no earlier stage
    // to compare with in the step below.
    if (battle_.rules().currency() == BattleCurrency::RiftShards || battle_.state().is_replay ||
        battle_.settings().level_number <= 1)
        return;
    const int rank = balance::rank_cap(battle_.settings().level_number);
    // The toast appears only where the cap rises. If the cap were 2 on one stage and 3 on the
    // next, the second would announce rank 3, and a following stage still at 3 would announce
    // nothing.
    if (rank <= balance::rank_cap(battle_.settings().level_number - 1)) return;
    auto made = std::make_unique<battle_ui::BattleWavePlate>();
    made->set_name("RankUnlockToast");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_custom_minimum_size({0.0, 64.0});
    made->set_position({24.0, -180.0});
    battle_ui::BattleWavePlate& toast = *add_made(hud_, std::move(made));
    rank_toast_ = engine::NodeRef<battle_ui::BattleWavePlate>(toast);
    auto& content = toast.add_child<engine::VBoxContainer>("Content");
    content.set_mouse_filter(engine::MouseFilter::Ignore);
    engine::Label& heading = plain_label(content, "RankLabel", fmt::format("RANK {} UPGRADES UNLOCKED", rank));
    fantasy_ui::heading(heading, 30);
    heading.set_horizontal_alignment(engine::HAlign::Center);
    plain_label(content, "NoteLabel", fmt::format("EVERY TOWER ON THIS ROAD CAN NOW BE RAISED TO RANK {}", rank))
        .set_horizontal_alignment(engine::HAlign::Center);
}

void StageHud::play_intro(bool motion, const std::function<void(std::string_view cue)>& play_cue) {
    // Centres the plate under the top edge and makes it fully transparent, ready for the fade. A
    // plate 400 wide gets side offsets of -200 and 200; with a top of 126 and a height of 72 its
    // bottom lands at 198. The pivot goes to the middle so that scaling works evenly from the
    // centre. It reads the plate's present size, so layout should have happened before.
    const auto place = [](engine::Control& plate, double top) {
        const double w = plate.size().x;
        plate.set_anchors_preset(engine::LayoutPreset::CenterTop);
        const double h = plate.size().y;
        plate.set_offset(engine::Side::Left, -w / 2.0);
        plate.set_offset(engine::Side::Right, w / 2.0);
        plate.set_offset(engine::Side::Top, top);
        plate.set_offset(engine::Side::Bottom, top + h);
        plate.set_pivot_offset(plate.size() * 0.5);
        plate.set_modulate(engine::Color(1.0, 1.0, 1.0, 0.0));
    };
    // Returns the tweener so that a caller can still choose its curve. The lambdas copy the plate
    // pointer, not the local variable, because they run after play_intro has returned.
    const auto fade = [](engine::Tween& tween, engine::Control* plate, double to, double sec) {
        return &tween.tween_property<engine::Color>(
            plate, [plate] { return plate->modulate(); }, [plate](engine::Color c) { plate->set_modulate(c); },
            engine::Color(1.0, 1.0, 1.0, to), sec);
    };
    // Stands in for the height when there is no nameplate, so the toast below still gets a place.
    double plate_height = 72.0;
    if (battle_ui::BattleWavePlate* plate = nameplate_.get()) {
        plate_height = plate->size().y;
        place(*plate, 126.0);
        engine::Tween& tween = plate->create_tween();
        tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
        // Slide, growth and fade start together here. After the switch back to sequence, the plate
        // holds for 2.4 seconds and fades for 0.8, about 3.95 seconds in all with motion and 3.5
        // without.
        tween.set_parallel(true);
        if (motion) {
            // Starts wholly above the screen: a plate 72 high begins at y = -102 and drops to 126.
            // This must follow place, which sets the resting offsets.
            plate->set_position({plate->position().x, -(plate->size().y + 30.0)});
            plate->set_scale({0.94, 0.94});
            tween
                .tween_property<engine::Vec2>(
                    plate, [plate] { return plate->position(); }, [plate](engine::Vec2 p) { plate->set_position(p); },
                    {plate->position().x, 126.0}, 0.75)
                .set_trans(engine::Trans::Back)
                .set_ease(engine::Ease::Out);
            tween
                .tween_property<engine::Vec2>(
                    plate, [plate] { return plate->scale(); }, [plate](engine::Vec2 s) { plate->set_scale(s); },
                    {1.0, 1.0}, 0.75)
                .set_trans(engine::Trans::Back)
                .set_ease(engine::Ease::Out);
        }
        fade(tween, plate, 1.0, 0.3);
        tween.set_parallel(false);
        tween.tween_interval(2.4);
        fade(tween, plate, 0.0, 0.8)->set_trans(engine::Trans::Sine).set_ease(engine::Ease::InOut);
        tween.tween_callback([plate] { plate->hide(); }, plate);
    }
    if (battle_ui::BattleWavePlate* toast = rank_toast_.get()) {
        // Rests 14 pixels below the nameplate: with a height of 72 that is 126 + 72 + 14 = 212,
        // and with motion the toast starts its drop at 186.
        const double rest = 126.0 + plate_height + 14.0;
        place(*toast, rest);
        engine::Tween& tween = toast->create_tween();
        tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
        // Lets the nameplate settle first. The cue sounds as the toast starts to appear, not when
        // play_intro is called.
        tween.tween_interval(0.9);
        tween.tween_callback(
            [play_cue] {
                if (play_cue) play_cue("tower_upgraded");
            },
            toast);
        tween.set_parallel(true);
        if (motion) {
            toast->set_position({toast->position().x, rest - 26.0});
            toast->set_scale({0.94, 0.94});
            tween
                .tween_property<engine::Vec2>(
                    toast, [toast] { return toast->position(); }, [toast](engine::Vec2 p) { toast->set_position(p); },
                    {toast->position().x, rest}, 0.6)
                .set_trans(engine::Trans::Back)
                .set_ease(engine::Ease::Out);
            tween
                .tween_property<engine::Vec2>(
                    toast, [toast] { return toast->scale(); }, [toast](engine::Vec2 s) { toast->set_scale(s); },
                    {1.0, 1.0}, 0.6)
                .set_trans(engine::Trans::Back)
                .set_ease(engine::Ease::Out);
        }
        fade(tween, toast, 1.0, 0.3);
        tween.set_parallel(false);
        tween.tween_interval(4.2);
        fade(tween, toast, 0.0, 0.8);
        // The toast is freed once it has faded, which empties rank_toast_, whereas the nameplate
        // is only hidden and stays in the tree.
        tween.tween_callback([toast] { toast->queue_free(); }, toast);
    }
}

// ---- the Start Wave plate ------------------------------------------------------------------

void StageHud::show_start_plate(engine::Button* button, battle_ui::AutoWaveToggle* toggle, bool shown, bool motion) {
    // Stored before the early returns, because the callback at the end of a hide reads it to learn
    // what was asked last.
    start_plate_shown_ = shown;
    if (toggle) toggle->set_compact(!shown);
    if (!button) return;
    // Without motion, or outside the tree where there is nothing to animate, the end state is set
    // at once. Scale and colour are reset too, since an earlier hide leaves the button small and
    // transparent.
    if (!motion || !button->is_inside_tree()) {
        button->set_scale({1.0, 1.0});
        button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
        button->set_visible(shown);
        return;
    }
    button->set_pivot_offset(button->size() * 0.5);
    if (!shown) {
        // An already hidden button needs no second shrink.
        if (!button->visible()) return;
        engine::Tween& tween = button->create_tween();
        tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
        tween.set_parallel(true);
        tween
            .tween_property<engine::Vec2>(
                button, [button] { return button->scale(); }, [button](engine::Vec2 s) { button->set_scale(s); },
                {0.55, 0.55}, 0.18)
            .set_trans(engine::Trans::Back)
            .set_ease(engine::Ease::In);
        tween.tween_property<engine::Color>(
            button, [button] { return button->modulate(); }, [button](engine::Color c) { button->set_modulate(c); },
            engine::Color(1.0, 1.0, 1.0, 0.0), 0.18);
        tween.set_parallel(false);
        tween.tween_callback(
            [this, button] {
                // Read when the shrink ends, not when it starts, so a request to show the button
                // made within those 0.18 seconds keeps it from being hidden.
                if (!start_plate_shown_) button->hide();
            },
            button);
        return;
    }
    // Read before show(), which would make it true in every case.
    const bool was_visible = button->visible();
    button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
    button->show();
    // Only a button that was hidden starts from the small size; one already on screen grows from
    // its current scale without a jump.
    if (!was_visible) button->set_scale({0.55, 0.55});
    engine::Tween& tween = button->create_tween();
    tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
    tween
        .tween_property<engine::Vec2>(
            button, [button] { return button->scale(); }, [button](engine::Vec2 s) { button->set_scale(s); },
            {1.0, 1.0}, 0.2)
        .set_trans(engine::Trans::Back)
        .set_ease(engine::Ease::Out);
}

}  // namespace game
