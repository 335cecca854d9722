// The interface side of the stage driver: the HUD it builds around the stage scene, the wave
// texts, the clicks on the field, the back chain, the screens opened over a paused battle and
// the briefing.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/battle_tips.h"
#include "game/battle_ui/tower_portrait.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/escape_back.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_scale.h"
#include "game/services/services.h"
#include "game/services/ui_sound_manager.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

engine::Label& plain_label(engine::Node& parent, std::string name, std::string text = {}) {
    auto& label = parent.add_child<engine::Label>(std::move(text), std::move(name));
    label.set_mouse_filter(engine::MouseFilter::Ignore);
    return label;
}

template <class T>
T* add_made(engine::Node& parent, std::unique_ptr<T> made) {
    if (!made) return nullptr;
    T* raw = made.get();
    parent.add_child_node(std::move(made));
    return raw;
}

}  // namespace

// ---- the status bar and the nameplate ------------------------------------------------------

void StageScreen::build_hud() {
    engine::Control* hud = hud_layer();
    if (!hud) return;
    build_map_nameplate();
    for (const char* old : {"GoldLabel", "LivesLabel"})
        if (auto* label = hud->find_node(old, false)) label->queue_free();

    auto bar = std::make_unique<battle_ui::BattleStatusBar>();
    bar->set_name("Hud");
    bar->set_mouse_filter(engine::MouseFilter::Ignore);
    bar->set_anchors_preset(engine::LayoutPreset::TopRight);
    bar->set_h_grow(engine::GrowDirection::Begin);
    bar->set_offset(engine::Side::Left, -36.0);
    bar->set_offset(engine::Side::Right, -36.0);
    bar->set_offset(engine::Side::Top, 20.0);
    bar->set_offset(engine::Side::Bottom, 20.0);
    bar->add_theme_constant_override("separation", 16);
    battle_ui::BattleStatusBar& status = *add_made(*hud, std::move(bar));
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
        meter->settings = battle_services().ui_settings();
        meter->show_background = false;
        battle_ui::LivesMeter& shown = *add_made(status, std::move(meter));
        shown.setup(battle_->state().starting_lives, battle_->state().lives);
        lives_meter_ = engine::NodeRef<battle_ui::LivesMeter>(shown);
    }
    {
        auto purse = std::make_unique<battle_ui::GoldPurse>();
        purse->set_name("GoldPurse");
        purse->battle = battle_.get();
        purse->show_background = false;
        purse->set_process_mode(engine::ProcessMode::Always);
        purse_ = engine::NodeRef<battle_ui::GoldPurse>(*add_made(status, std::move(purse)));
    }
    if (pays_in_shards()) {
        auto& caption = status.add_child<engine::VBoxContainer>("ShardCaption");
        plain_label(caption, "Title", "RIFT SHARDS");
        plain_label(caption, "Note", "Resets each descent");
    }
    // The card keeps its place and size among the panel layouts; without them there is none.
    if (UiSettings* ui = battle_services().ui_settings()) {
        auto card = std::make_unique<battle_ui::TowerStatsPanel>(*ui, widgets.touch);
        card->set_name("TowerStatsPanel");
        card->battle = battle_.get();
        card->upgrade_requested.connect([this](BasicTower& t) { on_upgrade_requested(t); }, this);
        card->sell_requested.connect([this](BasicTower& t) { on_sell_requested(t); }, this);
        card->overcharge_requested.connect([this](BasicTower& t) { on_overcharge_requested(t); }, this);
        battle_ui::TowerStatsPanel& shown = *add_made(*hud, std::move(card));
        tower_stats_ = engine::NodeRef<battle_ui::TowerStatsPanel>(shown);
        if (RunModifiers* mods = battle_->run_mods())
            mods->changed.connect(
                [this] {
                    if (tower_stats_) tower_stats_->refresh();
                },
                this);
    }
}

void StageScreen::build_map_nameplate() {
    engine::Control* hud = hud_layer();
    if (!hud) return;
    std::unique_ptr<engine::Node> title_node;
    if (auto* scene_title = hud->find<engine::Label>("MapTitle", false)) title_node = hud->remove_child(*scene_title);
    if (!dynamic_cast<engine::Label*>(title_node.get())) title_node = std::make_unique<engine::Label>("", "MapTitle");
    auto* title_label = static_cast<engine::Label*>(title_node.get());
    title_label->set_text(title);
    title_label->set_mouse_filter(engine::MouseFilter::Ignore);
    title_label->set_custom_minimum_size({});
    fantasy_ui::heading(*title_label, 34);

    auto made = std::make_unique<battle_ui::BattleWavePlate>();
    made->set_name("MapNameplate");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_custom_minimum_size({0.0, 72.0});
    made->set_position({24.0, -180.0});
    battle_ui::BattleWavePlate& plate = *add_made(*hud, std::move(made));
    nameplate_ = engine::NodeRef<battle_ui::BattleWavePlate>(plate);
    auto& content = plate.add_child<engine::VBoxContainer>("Content");
    content.set_mouse_filter(engine::MouseFilter::Ignore);
    plain_label(content, "ZoneLabel",
                fmt::format("STAGE {:02d}  /  {}", battle_->settings().level_number, capitals(zone)));
    content.add_child_node(std::move(title_node));
    if (battle_->state().salvage_carried_in > 0)
        plain_label(content, "SalvageLabel",
                    fmt::format("SALVAGE  +{} GOLD FROM YOUR LAST STAND", battle_->state().salvage_carried_in));
    make_rank_toast();
    // The intro waits for the start-up to end and one frame more, for the plate's laid-out size.
    call_deferred([this] {
        engine::NodeRef<StageScreen> self(*this);
        start_task([](engine::NodeRef<StageScreen> me) -> engine::Task {
            co_await engine::wait_frames(1);
            if (me) me->play_nameplate_intro();
        }(self));
    });
}

void StageScreen::make_rank_toast() {
    if (pays_in_shards() || battle_->state().is_replay || battle_->settings().level_number <= 1) return;
    const int rank = balance::rank_cap(battle_->settings().level_number);
    if (rank <= balance::rank_cap(battle_->settings().level_number - 1)) return;
    auto made = std::make_unique<battle_ui::BattleWavePlate>();
    made->set_name("RankUnlockToast");
    made->set_mouse_filter(engine::MouseFilter::Ignore);
    made->set_custom_minimum_size({0.0, 64.0});
    made->set_position({24.0, -180.0});
    battle_ui::BattleWavePlate& toast = *add_made(*hud_layer(), std::move(made));
    rank_toast_ = engine::NodeRef<battle_ui::BattleWavePlate>(toast);
    auto& content = toast.add_child<engine::VBoxContainer>("Content");
    content.set_mouse_filter(engine::MouseFilter::Ignore);
    engine::Label& heading = plain_label(content, "RankLabel", fmt::format("RANK {} UPGRADES UNLOCKED", rank));
    fantasy_ui::heading(heading, 30);
    heading.set_horizontal_alignment(engine::HAlign::Center);
    plain_label(content, "NoteLabel", fmt::format("EVERY TOWER ON THIS ROAD CAN NOW BE RAISED TO RANK {}", rank))
        .set_horizontal_alignment(engine::HAlign::Center);
}

void StageScreen::play_nameplate_intro() {
    const bool motion = battle_services().motion_effects_enabled();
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
    const auto fade = [](engine::Tween& tween, engine::Control* plate, double to, double sec) {
        return &tween.tween_property<engine::Color>(
            plate, [plate] { return plate->modulate(); }, [plate](engine::Color c) { plate->set_modulate(c); },
            engine::Color(1.0, 1.0, 1.0, to), sec);
    };
    double plate_height = 72.0;
    if (battle_ui::BattleWavePlate* plate = nameplate_.get()) {
        plate_height = plate->size().y;
        place(*plate, 126.0);
        engine::Tween& tween = plate->create_tween();
        tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
        tween.set_parallel(true);
        if (motion) {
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
        const double rest = 126.0 + plate_height + 14.0;
        place(*toast, rest);
        engine::Tween& tween = toast->create_tween();
        tween.set_ignore_time_scale();  // real time: a faster battle does not hurry it
        tween.tween_interval(0.9);
        tween.tween_callback(
            [toast] {
                if (auto* cues = find_service<UISoundManager>(*toast)) cues->play("tower_upgraded");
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
        tween.tween_callback([toast] { toast->queue_free(); }, toast);
    }
}

void StageScreen::hang_favour_chip(const BattleFavour& favour) {
    if (!status_bar_) return;
    auto chip = std::make_unique<engine::PanelContainer>("FavourChip");
    chip->add_theme_stylebox_override("panel",
                                      field_guide_style::box(field_guide_style::INK, field_guide_style::GOLD, 2, 10));
    chip->set_tooltip_text(favour.description);
    auto& readout = chip->add_child<engine::VBoxContainer>("Readout");
    readout.set_mouse_filter(engine::MouseFilter::Ignore);
    plain_label(readout, "Caption", "FAVOUR");
    plain_label(readout, "Names", favour.name);
    engine::PanelContainer& shown = *add_made(*status_bar_, std::move(chip));
    favour_chip_ = engine::NodeRef<engine::Control>(shown);
    status_bar_->move_child(shown, 0);
    shown.show();
}

// ---- the wave widgets and the controls -----------------------------------------------------

void StageScreen::build_wave_widgets() {
    engine::Control* hud = hud_layer();
    if (!hud) return;
    {
        auto bar = std::make_unique<battle_ui::BossHealthBar>();
        bar->set_name("BossHealthBar");
        bar->hide();
        boss_hud_ = engine::NodeRef<battle_ui::BossHealthBar>(*add_made(*hud, std::move(bar)));
    }
    if (auto* placeholder = hud->find_node("TowerMenu", false)) hud->remove_child(*placeholder);
    {
        auto menu = std::make_unique<battle_ui::TowerBuyMenu>();
        if (widgets.content && widgets.loader)
            menu->portrait_reader = [content = widgets.content, loader = widgets.loader](const std::string& scene) {
                return battle_ui::tower_portrait(*content, *loader, scene);
            };
        menu->set_name("TowerMenu");
        menu->battle = battle_.get();
        menu->purchase_requested.connect([this](int index) { on_tower_option_pressed(index); }, this);
        menu->dismissed.connect([this] { close_tower_menu(); }, this);
        battle_ui::TowerBuyMenu& shown = *add_made(*hud, std::move(menu));
        shown.setup(battle_->tower_options());
        shown.hide();
        tower_menu_ = engine::NodeRef<battle_ui::TowerBuyMenu>(shown);
    }
    if (start_wave_button_) {
        auto& face = start_wave_button_->add_child<battle_ui::StartWaveButton>();
        face.setup(*start_wave_button_);
        start_face_ = engine::NodeRef<battle_ui::StartWaveButton>(face);
    }
    {
        auto speed = std::make_unique<battle_ui::BattleSpeedButton>();
        speed->set_name("SpeedButton");
        speed->max_speed = battle_->rules().max_speed();
        speed_button_ = engine::NodeRef<battle_ui::BattleSpeedButton>(*add_made(*hud, std::move(speed)));
    }
    {
        auto toggle = std::make_unique<battle_ui::AutoWaveToggle>();
        toggle->set_name("AutoWaveToggle");
        toggle->auto_changed.connect([this](bool) { battle_->rearm_break(); }, this);
        auto_toggle_ = engine::NodeRef<battle_ui::AutoWaveToggle>(*add_made(*hud, std::move(toggle)));
    }
}

void StageScreen::make_controls() {
    engine::Control* hud = hud_layer();
    if (!hud) return;
    UiSettings* ui = battle_services().ui_settings();
    field_ = std::make_unique<StageField>(*this);
    if (ui && battle_->rules().offers_supplies()) {
        auto& drawer = hud->add_child<battle_ui::BattleItems>(*ui, widgets.shop);
        drawer.setup(*field_);
        items_ = engine::NodeRef<battle_ui::BattleItems>(drawer);
    }
    auto& back = hud->add_child<engine::Button>("\u2190  Back to Map", "BackToMapButton");
    back.set_tooltip_text("Leave this battle and return to the stage map");
    back.pressed.connect([this] { back_to_map(); }, this);
    auto& settings_button = hud->add_child<engine::Button>("Settings", "SettingsButton");
    settings_button.set_tooltip_text("Pause the battle and open settings");
    settings_button.pressed.connect(
        [this] {
            if (!widgets.settings_screen) return;
            engine::Control* screen = open_battle_screen(widgets.settings_screen(), "SettingsButton");
            if (!screen) return;
            if (auto* button = screen->get_node_as<engine::Control>("VBoxContainer/BackButton"))
                button->grab_focus();
            else if (auto* plain = screen->find<engine::Control>("BackButton"))
                plain->grab_focus();
        },
        this);
    if (ui) {
        auto& shown = add_child<battle_ui::PlayerAbilities>(*ui, widgets.skills);
        shown.supplies = items_;
        shown.setup(*field_);
        abilities_ = engine::NodeRef<battle_ui::PlayerAbilities>(shown);
        battle_->ability_effect = [this](std::string_view id, engine::Vec2 at) {
            return abilities_ && abilities_->cast(id, at);
        };
    }
    if (ui && DesktopHotkeys::enabled(*this)) add_child<DesktopHotkeys>(*ui).set_name("DesktopHotkeys");
    menu_host_ = std::make_unique<StageMenuHost>(*this, widgets.side_screen);
    auto& menu = add_child<BattleMenu>();
    menu.setup(*menu_host_);
    battle_menu_ = engine::NodeRef<BattleMenu>(menu);
    if (battle_->rules().offers_briefing()) {
        tips_host_ = std::make_unique<StageTipsHost>(*this);
        add_child<BattleTips>().setup(*tips_host_);
    }
}

void StageScreen::update_lives_label() {
    if (lives_meter_) lives_meter_->set_lives(battle_->state().lives);
    if (wave_label_) {
        wave_label_->set_text(battle_->active_boss() && !battle_->active_boss()->is_queued_for_deletion()
                                  ? std::string("ZONE BOSS")
                                  : fmt::format("Wave {:02d} / {:02d}", std::max(battle_->state().wave_index, 1),
                                                battle_->state().total_waves));
    }
    if (wave_detail_)
        wave_detail_->set_text(battle_->state().salvage_carried_in > 0 && battle_->state().wave_index == 0
                                   ? fmt::format("SALVAGE  +{} GOLD", battle_->state().salvage_carried_in)
                                   : std::string("BATTLE PROGRESS"));
}

// ---- the Start Wave plate ------------------------------------------------------------------

void StageScreen::show_start_wave_plate(bool shown) {
    start_plate_shown_ = shown;
    if (auto_toggle_) auto_toggle_->set_compact(!shown);
    engine::Button* button = start_wave_button_.get();
    if (!button) return;
    if (!battle_services().motion_effects_enabled() || !button->is_inside_tree()) {
        button->set_scale({1.0, 1.0});
        button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
        button->set_visible(shown);
        return;
    }
    button->set_pivot_offset(button->size() * 0.5);
    if (!shown) {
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
                if (!start_plate_shown_) button->hide();
            },
            button);
        return;
    }
    const bool was_visible = button->visible();
    button->set_modulate(engine::Color(1.0, 1.0, 1.0, 1.0));
    button->show();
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

// ---- clicks --------------------------------------------------------------------------------

void StageScreen::on_plot_clicked(TowerPlot& plot) {
    if (battle_->state().level_over) return;
    close_tower_stats();
    selected_plot_ = engine::NodeRef<TowerPlot>(plot);
    if (tower_menu_ && hud_layer()) {
        const engine::Vec2 on_screen = screen_transform(*this).xform(plot.position());
        tower_menu_->show_for(HudScale::to_local_point(*hud_layer(), on_screen));
    }
}

void StageScreen::close_tower_menu() {
    if (tower_menu_) tower_menu_->hide();
    selected_plot_ = {};
}

void StageScreen::on_tower_clicked(BasicTower& tower) {
    if (battle_->state().level_over) return;
    if (tower_menu_) tower_menu_->hide();
    selected_plot_ = {};
    if (selected_tower_.get() == &tower) {
        close_tower_stats();
        return;
    }
    close_tower_stats();
    selected_tower_ = engine::NodeRef<BasicTower>(tower);
    tower.set_selected(true);
    if (tower_stats_) tower_stats_->show_for(&tower);
}

void StageScreen::close_tower_stats() {
    if (BasicTower* tower = selected_tower_.get()) tower->set_selected(false);
    selected_tower_ = {};
    if (tower_stats_) tower_stats_->hide_panel();
}

// ---- the back chain ------------------------------------------------------------------------

void StageScreen::request_back() {
    if (engine::CanvasLayer* layer = battle_settings_.get()) {
        for (std::size_t i = layer->child_count(); i-- > 0;) {
            auto* control = dynamic_cast<engine::Control*>(layer->child(i));
            if (!control || !control->visible()) continue;
            if (auto* screen = dynamic_cast<RequestsBack*>(control)) {
                screen->request_back();
            } else {
                for (const auto& child : control->children())
                    if (auto* esc = dynamic_cast<EscapeBack*>(child.get())) esc->request_back();
            }
            break;
        }
        return;
    }
    if (StageDialogue* briefing = stage_dialogue()) {
        briefing->dismiss();
        return;
    }
    if (battle_services().dismiss_active_tip()) return;
    if (find_node("RiftBoonLedger", false) || find_node("RiftBoonPicker", false)) return;
    if (battle_menu_ && battle_menu_->is_open()) {
        battle_menu_->dismiss();
        return;
    }
    if (battle_->state().level_over || battle_->state().nuclear_pending || (tree() && tree()->paused())) return;
    if (item_confirmation_visible()) return;
    if (items_ && items_->targeting()) {
        items_->cancel_target();
    } else if (abilities_ && abilities_->overlay() && abilities_->overlay()->visible()) {
        abilities_->cancel_target();
    } else if (abilities_ && abilities_->ability_menu() && abilities_->ability_menu()->visible()) {
        abilities_->close_menu();
    } else if (items_ && items_->item_list() && items_->item_list()->visible()) {
        items_->toggle_items();
    } else if ((tower_menu_ && tower_menu_->visible()) || (tower_stats_ && tower_stats_->visible())) {
        close_tower_menu();
        close_tower_stats();
    } else if (battle_menu_) {
        battle_menu_->open();
    }
}

void StageScreen::back_to_map() {
    if (battle_->state().level_over || battle_->state().nuclear_pending) return;
    if (battle_menu_) battle_menu_->confirm_return();
}

// ---- screens over the paused battle --------------------------------------------------------

engine::Control* StageScreen::open_battle_screen(BattleOverlayScreen screen, std::string_view return_button) {
    if (!screen || battle_->state().level_over || battle_->state().nuclear_pending || battle_settings_ || !tree())
        return nullptr;
    if (battle_menu_ && battle_menu_->is_open())
        battle_menu_->close();
    else if (tree()->paused())
        return nullptr;
    close_tower_menu();
    close_tower_stats();
    auto& layer = add_child<engine::CanvasLayer>(30, "BattleSettings");
    layer.set_process_mode(engine::ProcessMode::Always);
    battle_settings_ = engine::NodeRef<engine::CanvasLayer>(layer);
    const std::string button = return_button.empty() ? std::string("SettingsButton") : std::string(return_button);
    screen.back_requested->connect([this, button] { close_battle_screen(button); }, this);
    engine::Control* root = screen.root.get();
    layer.add_child_node(std::move(screen.root));
    screen_hold_ = tree()->hold_pause();
    return root;
}

void StageScreen::close_battle_screen(const std::string& return_button) {
    engine::CanvasLayer* layer = battle_settings_.get();
    if (!layer) return;
    battle_settings_ = {};
    layer->queue_free();
    screen_hold_.release();
    if (!battle_menu_) return;
    battle_menu_->open();
    if (engine::Control* column = battle_menu_->column())
        if (auto* focus = column->find<engine::Control>(return_button, false)) focus->grab_focus();
}

// ---- the briefing --------------------------------------------------------------------------

StageDialogue* StageScreen::stage_dialogue() const {
    StageDialogue* briefing = briefing_.get();
    return briefing && !briefing->is_queued_for_deletion() ? briefing : nullptr;
}

void StageScreen::show_stage_dialogue() {
    if (!battle_->rules().offers_briefing() || battle_->state().level_over || stage_dialogue()) return;
    if (!tree() || tree()->paused()) return;
    auto briefing = std::make_unique<StageDialogue>();
    briefing->setup(battle_->settings().level_number);
    if (!briefing->has_pages()) return;
    StageDialogue& shown = *add_made(*this, std::move(briefing));
    briefing_ = engine::NodeRef<StageDialogue>(shown);
    if (shown.owns_pause()) battle_services().mark_stage_tutorial_seen(battle_->settings().level_number);
}

// ---- what the hotkeys read -----------------------------------------------------------------

bool StageScreen::item_confirmation_visible() const {
    const engine::Control* confirmation = items_ ? items_->confirm_bomb() : nullptr;
    return confirmation && confirmation->visible();
}

bool StageScreen::supply_targeting() const { return items_ && items_->targeting(); }

bool StageScreen::ability_targeting() const {
    return abilities_ && abilities_->overlay() && abilities_->overlay()->visible();
}

engine::BaseButton* StageScreen::battle_items_toggle() const { return items_ ? items_->toggle_button() : nullptr; }

engine::BaseButton* StageScreen::ability_menu_toggle() const {
    return abilities_ ? abilities_->menu_toggle() : nullptr;
}

engine::BaseButton* StageScreen::speed_button() const { return speed_button_.get(); }

bool StageScreen::start_wave_ready() const {
    return start_wave_button_ && start_wave_button_->visible() && !start_wave_button_->disabled();
}

engine::Node* StageScreen::selected_plot() const { return selected_plot_.get(); }

engine::Node* StageScreen::selected_tower() const { return selected_tower_.get(); }

bool StageScreen::tower_menu_visible() const { return tower_menu_ && tower_menu_->visible(); }

std::vector<BattlePlot> StageScreen::plots() const {
    std::vector<BattlePlot> out;
    const std::vector<std::pair<BasicTower*, TowerPlot*>> towers = battle_->tower_plots();
    for (const auto& plot : battle_->plot_nodes()) {
        if (!plot) continue;
        BattlePlot entry{.plot = plot.get()};
        for (const auto& [tower, on] : towers)
            if (on == plot.get() && !tower->is_queued_for_deletion()) entry.tower = tower;
        entry.open = !entry.tower && plot->visible() && plot->pickable();
        out.push_back(entry);
    }
    return out;
}

}  // namespace game
