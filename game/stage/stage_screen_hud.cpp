// The interface side of the stage screen: the widgets it builds around the stage scene (the
// readouts are StageHud's), the clicks on the field, the back chain, the screens opened over a
// paused battle and the briefing.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>

#include "engine/core/scene_tree.h"
#include "engine/core/task.h"
#include "engine/core/tween.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/slot_containers.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/battle_item_confirmation.h"
#include "game/battle_ui/battle_items.h"
#include "game/battle_ui/battle_tips.h"
#include "game/battle_ui/player_abilities.h"
#include "game/battle_ui/tower_portrait.h"
#include "game/kit/desktop_hotkeys.h"
#include "game/kit/fantasy_ui.h"
#include "game/kit/field_guide_style.h"
#include "game/kit/hud_scale.h"
#include "game/services/services.h"
#include "game/services/ui_sound_manager.h"
#include "game/stage/stage_screen.h"
#include "game/stage/stage_tips.h"

namespace game {

// ---- the status bar and the nameplate ------------------------------------------------------

void StageScreen::build_hud() {
    engine::Control* hud = hud_layer();
    // Without a HUD layer nothing is built and hud_plates_ stays null, which is why the header's
    // accessors and update_lives_label() test it first.
    if (!hud) return;
    hud_plates_ = std::make_unique<StageHud>(*battle_, *hud);
    hud_plates_->build_nameplate(zone, title);
    // The intro waits for the start-up to end and one frame more, for the plate's laid-out size.
    call_deferred([this] {
        engine::NodeRef<StageScreen> self(*this);
        // The lambda captures nothing and takes the handle as a parameter: a coroutine keeps its
        // parameters in its own frame, while captures would die with the temporary lambda at the
        // first wait. The handle is tested after the frame has passed, as the screen may be gone
        // by then.
        start_task([](engine::NodeRef<StageScreen> me) -> engine::Task {
            co_await engine::wait_frames(1);
            if (me) me->hud_plates_->play_intro(me->battle_services().motion_effects_enabled(), me->widgets.play_cue);
        }(self));
    });
    for (const char* old : {"GoldLabel", "LivesLabel"})
        if (auto* label = hud->find_node(old, false)) label->queue_free();
    // This has to run before the tower card is made, because the card takes the status bar built
    // here as its top_bar.
    hud_plates_->build_status(battle_services().ui_settings());
    // The card keeps its place and size among the panel layouts; without them there is none.
    if (UiSettings* ui = battle_services().ui_settings()) {
        battle_ui::TowerStatsPanel& card = selection_.make_card(*hud, *ui, widgets.touch);
        if (battle_ui::BattleStatusBar* bar = hud_plates_->status_bar()) card.top_bar = *bar;
        card.upgrade_requested.connect([this](BasicTower& t) { on_upgrade_requested(t); }, this);
        card.sell_requested.connect([this](BasicTower& t) { on_sell_requested(t); }, this);
        card.overcharge_requested.connect([this](BasicTower& t) { on_overcharge_requested(t); }, this);
    }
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
    // The build menu reports only the index of the chosen tower. It needs no panel layouts, so
    // unlike the tower card it is made even without UiSettings.
    selection_.make_menu(*hud, widgets).purchase_requested.connect([this](int i) { on_tower_option_pressed(i); }, this);
    // The face is a child of the scene's own start button and is set up on it. A scene without
    // that button gets no face, and start_face_ stays empty.
    if (start_wave_button_) {
        auto& face = start_wave_button_->add_child<battle_ui::StartWaveButton>();
        face.setup(*start_wave_button_);
        start_face_ = engine::NodeRef<battle_ui::StartWaveButton>(face);
    }
    {
        auto speed = std::make_unique<battle_ui::BattleSpeedButton>();
        speed->set_name("SpeedButton");
        // The battle's speed limit is set before the button joins the HUD, so the button already
        // holds it when it is added.
        speed->max_speed = battle_->rules().max_speed();
        speed_button_ = engine::NodeRef<battle_ui::BattleSpeedButton>(*add_made(*hud, std::move(speed)));
    }
    {
        auto toggle = std::make_unique<battle_ui::AutoWaveToggle>();
        toggle->set_name("AutoWaveToggle");
        toggle->settings = context().settings.get();
        // The new value is ignored here; any flip of the toggle just asks the battle to rearm its
        // break under the changed setting.
        toggle->auto_changed.connect([this](bool) { battle_->rearm_break(); }, this);
        auto_toggle_ = engine::NodeRef<battle_ui::AutoWaveToggle>(*add_made(*hud, std::move(toggle)));
    }
}

// The order of the pieces matters: the supplies drawer comes before the ability bar, which is
// handed it, and the pause menu comes before over_battle_ is told of it. Pieces that need
// UiSettings are left out without them, so their handles stay empty and every reader in this class
// tests them.
void StageScreen::make_controls() {
    engine::Control* hud = hud_layer();
    if (!hud) return;
    UiSettings* ui = battle_services().ui_settings();
    if (ui && battle_->rules().offers_supplies()) {
        auto& drawer = hud->add_child<battle_ui::BattleItems>(*ui, widgets.shop);
        drawer.setup(*battle_, drawer_hooks());
        items_ = engine::NodeRef<battle_ui::BattleItems>(drawer);
    }
    auto& back = hud->add_child<engine::Button>("\u2190  Back to Map", "BackToMapButton");
    back.set_tooltip_text("Leave this battle and return to the stage map");
    back.pressed.connect([this] { back_to_map(); }, this);
    auto& settings_button = hud->add_child<engine::Button>("Settings", "SettingsButton");
    settings_button.set_tooltip_text("Pause the battle and open settings");
    settings_button.pressed.connect([this] { over_battle_.open_settings(); }, this);
    if (ui) {
        auto& shown = add_child<battle_ui::PlayerAbilities>(*ui, widgets.skills);
        // When the battle offers no supplies this hands over an empty handle, and the bar is still
        // made.
        shown.supplies = items_;
        shown.setup(*battle_, drawer_hooks());
        abilities_ = engine::NodeRef<battle_ui::PlayerAbilities>(shown);
        // The battle carries out an ability through this hook. If the ability bar is gone the
        // answer is false and nothing is cast. The screen owns the battle, so the captured pointer
        // lasts as long as the hook does.
        battle_->ability_effect = [this](std::string_view id, engine::Vec2 at) {
            return abilities_ && abilities_->cast(id, at);
        };
    }
    if (ui && DesktopHotkeys::enabled(*this)) add_child<DesktopHotkeys>(*ui).set_name("DesktopHotkeys");
    auto& menu = add_child<BattleMenu>(context().input);
    BattleMenuHooks hooks{.hud = hud,
                          .map_title = title,
                          .close_field_panels = [this] { close_field_panels(); },
                          .show_briefing = [this] { show_stage_dialogue(); },
                          .open_screen =
                              [this](std::string_view screen, std::string_view return_button) {
                                  return over_battle_.open_side(screen, return_button);
                              }};
    // StageScreen itself does not derive from RiftMenuExtras, so the cast succeeds only for a
    // derived screen that adds it. For a plain stage both hooks stay empty. The leave warning is
    // asked for anew on each call, so its text can follow the state of the run.
    if (auto* extras = dynamic_cast<RiftMenuExtras*>(this)) {
        hooks.open_boon_ledger = [extras] { extras->open_boon_ledger(nullptr); };
        hooks.leave_warning = [extras]() -> std::optional<std::string> { return extras->leave_warning(); };
    }
    menu.setup(*battle_, std::move(hooks));
    battle_menu_ = engine::NodeRef<BattleMenu>(menu);
    over_battle_.set_menu(&menu);
    // This closes only the build menu and the tower card. Unlike close_field_panels() it leaves an
    // aimed ability or supply and the open drawers as they are.
    over_battle_.close_field = [this] {
        close_tower_menu();
        close_tower_stats();
    };
    if (battle_->rules().offers_briefing()) {
        auto& tips = add_child<BattleTips>();
        tips.tutorials = context().tutorials;
        tips.setup(*battle_, stage_tips_widgets(*this));
    }
}

void StageScreen::update_lives_label() {
    // A derived screen or an event may ask for this before build_hud() has made the plates, or
    // when there is no HUD at all; then it does nothing.
    if (hud_plates_) hud_plates_->update_lives_label();
}

void StageScreen::show_start_wave_plate(bool shown) {
    if (hud_plates_)
        hud_plates_->show_start_plate(start_wave_button_.get(), auto_toggle_.get(), shown,
                                      battle_services().motion_effects_enabled());
}

// ---- clicks --------------------------------------------------------------------------------

void StageScreen::on_plot_clicked(TowerPlot& plot) {
    // Once the level is over, clicks on plots and towers leave the selection untouched, so no
    // build menu or tower card opens over the outcome.
    if (!battle_->state().level_over) selection_.pick_plot(plot);
}

void StageScreen::on_tower_clicked(BasicTower& tower) {
    if (!battle_->state().level_over) selection_.pick_tower(tower);
}

// ---- the back chain ------------------------------------------------------------------------

void StageScreen::on_back() {
    // The chain runs from the topmost layer down, and each press deals with one layer at most.
    // With a supply aimed while the build menu is open, the first press cancels the aim, and the
    // menu closes on a later press, when nothing above it is left.
    if (over_battle_.request_back()) return;
    if (StageDialogue* briefing = stage_dialogue()) {
        briefing->dismiss();
        return;
    }
    if (battle_services().dismiss_active_tip()) return;
    // A cast of a null node gives null, so a missing ledger simply falls through to the next step.
    if (auto* ledger = dynamic_cast<RequestsBack*>(find_node("RiftBoonLedger", false))) {
        ledger->request_back();
        return;
    }
    // The picker swallows the press: it is not closed, and the pause menu does not open over it.
    if (find_node("RiftBoonPicker", false)) return;
    // The open menu is handled before the paused check below, which would otherwise end the method
    // on a paused tree and leave the menu standing.
    if (battle_menu_ && battle_menu_->is_open()) {
        battle_menu_->dismiss();
        return;
    }
    // From here on the steps touch the running battle, so they are skipped when it has ended, a
    // nuclear launch is pending or the tree is paused. A screen outside a tree counts as not
    // paused.
    if (battle_->state().level_over || battle_->state().nuclear_pending || (tree() && tree()->paused())) return;
    if (item_confirmation_visible()) return;
    // Aiming is tested before the open lists, so a press first gives up the aim and leaves any
    // list for the next one. The pause menu opens only when none of these branches applies.
    if (items_ && items_->targeting()) {
        items_->cancel_target();
    } else if (abilities_ && abilities_->overlay() && abilities_->overlay()->visible()) {
        abilities_->cancel_target();
    } else if (abilities_ && abilities_->ability_menu() && abilities_->ability_menu()->visible()) {
        abilities_->close_menu();
    } else if (items_ && items_->item_list() && items_->item_list()->visible()) {
        items_->toggle_items();
    } else if (selection_.menu_visible() || selection_.card_visible()) {
        selection_.close_all();
    } else if (battle_menu_) {
        battle_menu_->open();
    }
}

void StageScreen::back_to_map() {
    // The request is dropped once the level is over or a launch is pending. Otherwise the pause
    // menu is asked to confirm, and this method does not leave the battle by itself.
    if (battle_->state().level_over || battle_->state().nuclear_pending) return;
    if (battle_menu_) battle_menu_->confirm_return();
}

// ---- the briefing --------------------------------------------------------------------------

StageDialogue* StageScreen::stage_dialogue() const {
    StageDialogue* briefing = briefing_.get();
    // A briefing queued for deletion still exists for a while, so the handle alone would report it
    // as up. Treating it as gone lets show_stage_dialogue() open a new one at once and keeps
    // on_back() from dismissing it twice.
    return briefing && !briefing->is_queued_for_deletion() ? briefing : nullptr;
}

DrawerHooks StageScreen::drawer_hooks() {
    return {.world = this,
            .hud = hud_layer(),
            .close_field_panels =
                [this] {
                    close_tower_menu();
                    close_tower_stats();
                },
            .view_size =
                [this] {
                    const engine::Control* hud = hud_layer();
                    const engine::Gui* gui = hud ? hud->gui() : nullptr;
                    // The size is read on each call, so it follows a resized window; 1920 by 1080
                    // stands in while the HUD has no Gui.
                    return gui ? gui->viewport_size() : engine::Vec2{1920.0, 1080.0};
                }};
}

void StageScreen::close_field_panels() {
    close_tower_menu();
    close_tower_stats();
    if (battle_ui::PlayerAbilities* abilities = player_abilities()) {
        if (engine::Control* aiming = abilities->overlay(); aiming && aiming->visible()) abilities->cancel_target();
        if (engine::Control* drawer = abilities->ability_menu(); drawer && drawer->visible()) abilities->close_menu();
    }
    if (battle_ui::BattleItems* items = battle_items()) {
        if (items->targeting()) items->cancel_target();
        // toggle_items() flips the list, so the visibility test is needed: calling it on a folded
        // list would open it.
        if (engine::Control* list = items->item_list(); list && list->visible()) items->toggle_items();
    }
}

void StageScreen::show_stage_dialogue() {
    if (!battle_->rules().offers_briefing() || battle_->state().level_over || stage_dialogue()) return;
    if (!tree() || tree()->paused()) return;
    auto briefing = std::make_unique<StageDialogue>();
    briefing->setup(battle_->settings().level_number);
    // A level without pages ends here, and the unshown briefing is destroyed with its unique_ptr.
    if (!briefing->has_pages()) return;
    StageDialogue& shown = *add_made(*this, std::move(briefing));
    briefing_ = engine::NodeRef<StageDialogue>(shown);
    // The tutorial is marked as seen when the briefing appears, not when it is dismissed, and only
    // if the briefing holds the pause after joining the tree.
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
    // A button that is shown but disabled does not count as ready.
    return start_wave_button_ && start_wave_button_->visible() && !start_wave_button_->disabled();
}

engine::Node* StageScreen::selected_plot() const { return selection_.plot(); }

engine::Node* StageScreen::selected_tower() const { return selection_.tower(); }

std::vector<BattlePlot> StageScreen::plots() const {
    std::vector<BattlePlot> out;
    const std::vector<std::pair<BasicTower*, TowerPlot*>> towers = battle_->tower_plots();
    for (const auto& plot : battle_->plot_nodes()) {
        if (!plot) continue;
        BattlePlot entry{.plot = plot.get()};
        // Every tower is compared with every plot, and a tower queued for deletion is passed over.
        // A plot whose tower has just been removed therefore reads as empty, and as open if it is
        // visible and pickable.
        for (const auto& [tower, on] : towers)
            if (on == plot.get() && !tower->is_queued_for_deletion()) entry.tower = tower;
        entry.open = !entry.tower && plot->visible() && plot->pickable();
        out.push_back(entry);
    }
    return out;
}

}  // namespace game
