/*
 * Puts one stage on screen and links its Battle to the player. It gives the battle the scene's
 * nodes, turns the battle's signals into HUD changes, blasts and result cards, and passes build,
 * upgrade and sell requests back. The first on_ready runs start_up, whose order matters: find
 * nodes, connect signals, begin the battle, build the HUD, then open the battle. From there
 * process steps the battle each frame until the level is over.
 */
#include "game/stage/stage_screen.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/geom/overlap_world.h"
#include "engine/geom/path_2d.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/ui/button.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/enemy_entrance_arrow.h"
#include "game/battle/tower_plot.h"
#include "game/battle/zone_boss.h"
#include "game/battle_ui/defeat_screen.h"
#include "game/battle_ui/item_blast.h"
#include "game/battle_ui/level_victory.h"
#include "game/battle_ui/nuclear_blast.h"
#include "game/kit/hud_scale.h"
#include "game/services/screen_names.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/store_review.h"

namespace game {

// over_battle_ and selection_ are given *battle_, so battle_ must be declared before them in the
// class, as members are initialised in declaration order. Screen::context() is used because the
// context parameter has been moved from by then.
StageScreen::StageScreen(StageSettings settings, ScreenContext context, std::string name)
    : engine::Node2D(),
      Screen(*this, std::move(context)),
      battle_(std::make_unique<Battle>(std::move(settings))),
      over_battle_(*this, *battle_, Screen::context(), widgets),
      selection_(*this, *battle_) {
    set_name(std::move(name));
}

StageScreen::~StageScreen() = default;

// Services set from outside win. Otherwise a set is made from the tree on first need and kept, so
// later calls return the same object.
BattleServices& StageScreen::battle_services() {
    if (services) return *services;
    if (!own_services_) own_services_ = tree_battle_services(*this);
    return *own_services_;
}

engine::Control* StageScreen::hud_layer() const { return hud_.get(); }

// ---- entering and leaving ------------------------------------------------------------------

void StageScreen::on_enter_tree() {
    tree_exiting.connect([this] { battle_->field_exiting(); }, this);
    // Made on the first entry only; if the screen enters the tree again, the world it already has
    // is kept. It is moved to the front of the children.
    if (!world_) {
        world_ = engine::NodeRef<engine::OverlapWorld>(add_child<engine::OverlapWorld>());
        move_child(*world_, 0);
    }
    // Paired with on_exit_tree, which sets the field back to null so the router does not keep
    // pointing at this screen's world.
    if (engine::InputRouter* router = context().input.get()) router->set_field(world_.get());
}

void StageScreen::on_ready() {
    // Guards against a second ready: starting again would connect the battle's signals twice and
    // begin it again.
    if (started_) return;
    started_ = true;
    start_up();
}

void StageScreen::on_exit_tree() {
    if (engine::InputRouter* router = context().input.get()) router->set_field(nullptr);
    // A battle left with a screen over it gives that screen's pause back.
    over_battle_.release();
    // The time scale belongs to the whole tree and would otherwise carry over to the next screen.
    if (tree()) tree()->set_time_scale(1.0);
}

void StageScreen::take_references() {
    // Only direct children are looked at, and the first CanvasLayer wins, because ui_layer_ is set
    // from then on.
    for (const auto& child : children())
        if (!ui_layer_)
            if (auto* layer = dynamic_cast<engine::CanvasLayer*>(child.get()))
                ui_layer_ = engine::NodeRef<engine::CanvasLayer>(*layer);
    if (auto* timer = find<engine::Timer>("SpawnTimer", false)) spawn_timer_ = engine::NodeRef<engine::Timer>(*timer);
    if (auto* timer = find<engine::Timer>("AutoStartTimer", false))
        auto_timer_ = engine::NodeRef<engine::Timer>(*timer);
    if (auto* spots = find<engine::Node2D>("PlacementSpots", false)) spots_ = engine::NodeRef<engine::Node2D>(*spots);
    // Scenes may leave out the timers or the UI layer; they are made here so the rest of start-up
    // can use them unchecked. The placement spots have no such substitute and may stay null.
    if (!spawn_timer_) spawn_timer_ = engine::NodeRef<engine::Timer>(add_child<engine::Timer>(1.0, false));
    if (!auto_timer_) auto_timer_ = engine::NodeRef<engine::Timer>(add_child<engine::Timer>(20.0, true));
    auto_timer_->set_name("AutoStartTimer");
    spawn_timer_->set_name("SpawnTimer");
    if (!ui_layer_) ui_layer_ = engine::NodeRef<engine::CanvasLayer>(add_child<engine::CanvasLayer>(1, "UI"));
    // A value that is not text is ignored, leaving zone and title as they were.
    if (has_meta("zone") && get_meta("zone").is_string()) zone = get_meta("zone").get<std::string>();
    if (has_meta("map_title") && get_meta("map_title").is_string()) title = get_meta("map_title").get<std::string>();
    // Must come after ui_layer_ is settled, since it moves that layer's children.
    install_hud_scale();
}

// Puts a scaling container between the UI layer and its children. Without UI settings it does
// nothing, so hud_ stays null and later code has to allow for that.
void StageScreen::install_hud_scale() {
    UiSettings* ui = battle_services().ui_settings();
    if (!ui) return;
    auto scaler = std::make_unique<HudScale>(*ui);
    scaler->set_name("HudScale");
    // The container itself must not take the mouse, or presses meant for the field beneath would
    // stop at it.
    scaler->set_mouse_filter(engine::MouseFilter::Ignore);
    HudScale& hud = *scaler;
    // The children are listed first because reparenting changes the list being walked. Listing
    // them before the scaler is added also keeps the scaler from being moved into itself.
    std::vector<engine::Node*> moving;
    for (const auto& child : ui_layer_->children()) moving.push_back(child.get());
    ui_layer_->add_child_node(std::move(scaler));
    for (engine::Node* node : moving) node->reparent(hud, false);
    hud_ = engine::NodeRef<HudScale>(hud);
    if (auto* button = hud.find<engine::Button>("StartWaveButton", false)) {
        start_wave_button_ = engine::NodeRef<engine::Button>(*button);
        button->pressed.connect([this] { on_start_wave_button_pressed(); }, this);
    }
}

// ---- start-up ------------------------------------------------------------------------------

void StageScreen::start_up() {
    // Comes first: the field below is filled from the timers and spots this finds or makes.
    take_references();
    Battle::Field field{
        .root = this, .spots = spots_.get(), .spawn_timer = spawn_timer_.get(), .auto_timer = auto_timer_.get()};
    // Only Path2D nodes directly under the screen become roads, in child order.
    for (const auto& child : children())
        if (auto* road = dynamic_cast<engine::Path2D*>(child.get())) field.roads.push_back(road);
    // Connected before begin, so a signal the battle raises while beginning is not missed.
    follow_battle();
    battle_->begin(std::move(field), battle_services());
    set_y_sort_enabled(true);
    if (auto* background = find<engine::Node2D>("Background", false)) background->set_z_index(-1);
    // Read back from the battle, because the local field was moved into it.
    for (engine::Path2D* road : battle_->field().roads)
        arrows_.emplace_back(road->add_child<EnemyEntranceArrow>("EnemyEntranceArrow"));
    build_hud();
    // The favour is carried in even when there are no HUD plates; only its chip depends on them.
    if (std::optional<BattleFavour> favour = battle_->carry_favour())
        if (hud_plates_) hud_plates_->hang_favour_chip(*favour);
    build_wave_widgets();
    update_lives_label();
    // Opened once the HUD and wave widgets exist, so that signals raised from here on find them in
    // place.
    battle_->open();
    for (const auto& plot : battle_->plot_nodes())
        if (plot) plot->plot_clicked.connect([this](TowerPlot& p) { on_plot_clicked(p); }, this);
    make_controls();
    BattleServices& svc = battle_services();
    const int stage = battle_->settings().level_number;
    // The briefing is for a first look: a replay skips it, and so does a stage whose tutorial is
    // already marked as seen.
    if (!battle_->state().is_replay && !svc.has_seen_stage_tutorial(stage)) show_stage_dialogue();
}

void StageScreen::follow_battle() {
    Battle& b = *battle_;
    b.lives_changed.connect([this](int lives, bool granted) { on_lives_changed(lives, granted); }, this);
    b.wave_started.connect([this](int) { on_wave_started(); }, this);
    b.break_started.connect([this](double wait, bool shown) { on_break_started(wait, shown); }, this);
    b.tower_built.connect(
        [this](BasicTower& tower, TowerPlot&) {
            // Towers come into being during play, so each has its click connected as it is built;
            // the plots are connected once in start_up.
            tower.tower_clicked.connect([this](BasicTower& t) { on_tower_clicked(t); }, this);
        },
        this);
    b.tower_upgraded.connect([this](BasicTower&) { selection_.refresh_card(); }, this);
    b.tower_overcharged.connect([this](BasicTower&) { selection_.refresh_card(); }, this);
    b.boss_arrived.connect(
        [this](ZoneBoss& boss) {
            if (boss_hud_) boss_hud_->track(boss);
            update_lives_label();
        },
        this);
    b.supply_blast.connect(
        [this](engine::Vec2 at, double radius, engine::Color tint) { show_supply_blast(at, radius, tint); }, this);
    b.nuclear_launched.connect([this] { on_nuclear_launched(); }, this);
    b.leaving.connect(
        [this] {
            if (battle_menu_) battle_menu_->close();
        },
        this);
    b.ended.connect([this](BattleOutcome outcome) { on_ended(outcome); }, this);
}

// ---- what the battle's events change -------------------------------------------------------

void StageScreen::on_lives_changed(int lives, bool granted) {
    // Only granted lives set the meter up again, with the larger number as its size: starting at
    // 20 and rising to 23 gives setup(23, 23), while 18 gives setup(20, 18). Lives lost go through
    // update_lives_label alone.
    if (battle_ui::LivesMeter* meter = lives_meter(); granted && meter)
        meter->setup(std::max(battle_->state().starting_lives, lives), lives);
    update_lives_label();
}

void StageScreen::on_wave_started() {
    show_start_wave_plate(false);
    // The list is kept after the first wave, so each reference is checked in case its arrow has
    // since been freed.
    for (auto& arrow : arrows_)
        if (arrow) arrow->fade_out();
    update_lives_label();
}

void StageScreen::on_break_started(double wait, bool button_shown) {
    show_start_wave_plate(button_shown);
    // The wait is passed both as the time left and as the full length, so the countdown starts
    // full; process then supplies the shrinking time. The index is raised by one for display:
    // index 2 shows as 3.
    if (start_face_)
        start_face_->update_countdown(battle_->state().wave_index + 1, battle_->state().total_waves, wait, wait);
}

void StageScreen::on_ended(BattleOutcome outcome) {
    close_tower_menu();
    close_tower_stats();
    const BattleState& state = battle_->state();
    const int stage = battle_->settings().level_number;
    // Leaving ends with the change of screen: no result card, and the process mode is untouched.
    if (outcome == BattleOutcome::Left) {
        if (ScreenSwitcher* screens = context().screens.get()) screens->change_to_screen(screen_names::HOME_BASE);
        return;
    }
    if (outcome == BattleOutcome::Defeat) show_start_wave_plate(false);
    // Stops the screen and the children that inherit its mode. The result cards are set to Always
    // below, or they would be frozen along with it.
    set_process_mode(engine::ProcessMode::Disabled);
    const BattleResult& result = battle_->result();
    if (outcome == BattleOutcome::Victory) {
        std::unique_ptr<StoreReview> review;
        // The review helper needs the platform object; without one the card receives null.
        if (widgets.os)
            review = std::make_unique<StoreReview>(*widgets.os, StoreReviewPages::from_build(), widgets.steam);
        auto card = std::make_unique<LevelVictory>(std::move(review));
        card->screens = context().screens;
        card->levels = context().levels;
        card->skills = context().skills;
        // Taken before the move: the tree owns the card afterwards, and this reference is how it
        // is still reached.
        LevelVictory& shown = *card;
        add_child_node(std::move(card));
        shown.set_process_mode(engine::ProcessMode::Always);
        shown.show_result(stage, result.stars, state.lives_lost_this_run, state.starting_lives, result.best_stars,
                          state.is_replay, result.stars_gained);
        return;
    }
    auto card = std::make_unique<DefeatScreen>();
    card->screens = context().screens;
    DefeatScreen& shown = *card;
    add_child_node(std::move(card));
    shown.set_process_mode(engine::ProcessMode::Always);
    // A defeat before any wave has started is reported as wave 1, not 0.
    shown.set_progress(stage, std::max(state.wave_index, 1), state.total_waves, result.salvage,
                       state.salvage_carried_in);
}

// Clears the way for the blast, then lets the blast set the pace: the battle deals the damage on
// damage_due and wraps up on finished. Both signals are connected before the node joins the tree.
void StageScreen::on_nuclear_launched() {
    show_start_wave_plate(false);
    close_tower_menu();
    close_tower_stats();
    auto blast = std::make_unique<battle_ui::NuclearBlast>();
    blast->prepare_voice = widgets.prepare_voice;
    blast->interface_layer = ui_layer_.get();
    blast->damage_due.connect([this] { battle_->nuclear_strike(); }, this);
    blast->finished.connect([this] { battle_->finish_nuclear(); }, this);
    add_child_node(std::move(blast));
}

void StageScreen::show_supply_blast(engine::Vec2 at, double radius, engine::Color tint) {
    auto flash = std::make_unique<battle_ui::ItemBlast>();
    flash->radius = radius;
    // Radius, tint, depth and position are all set before the flash joins the tree, so it never
    // appears with its defaults.
    flash->tint = tint;
    flash->set_z_index(110);
    flash->set_position(at);
    add_child_node(std::move(flash));
}

void StageScreen::leave_battle_for_map() { battle_->leave(); }

// ---- tower requests ------------------------------------------------------------------------

void StageScreen::on_tower_option_pressed(int index) {
    // A request needs a selected plot, which build_tower is then given, and a level still being
    // played.
    if (battle_->state().level_over || !selection_.plot()) return;
    if (index < 0 || index >= static_cast<int>(battle_->tower_options().size())) return;
    // With any other result the menu stays open, so the player can pick again.
    if (battle_->build_tower(selection_.plot(), index) == BuildResult::Built) close_tower_menu();
}

// No checks here: the battle decides, and the card is refreshed only when tower_upgraded comes
// back. Overcharging works the same way.
void StageScreen::on_upgrade_requested(BasicTower& tower) { battle_->upgrade(tower); }

void StageScreen::on_sell_requested(BasicTower& tower) {
    // Only the selected tower can be sold, and only while the ledger has a line for it, so a late
    // request from an old card does nothing.
    if (battle_->state().level_over || selection_.tower() != &tower || !battle_->ledger().line(tower)) return;
    if (tower.is_queued_for_deletion() || !tower.is_inside_tree()) return;
    // The card goes first, while the tower it shows still stands.
    close_tower_stats();
    battle_->sell(tower);
}

void StageScreen::on_overcharge_requested(BasicTower& tower) { battle_->overcharge(tower); }

// The overloads taking a plain Node cast and forward; a node of another type is ignored without a
// message.
void StageScreen::on_upgrade_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_upgrade_requested(*t);
}
void StageScreen::on_sell_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_sell_requested(*t);
}
void StageScreen::on_overcharge_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_overcharge_requested(*t);
}
void StageScreen::on_plot_clicked(engine::Node& plot) {
    if (auto* p = dynamic_cast<TowerPlot*>(&plot)) on_plot_clicked(*p);
}
void StageScreen::on_tower_clicked(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_tower_clicked(*t);
}

// ---- the per-frame step --------------------------------------------------------------------

void StageScreen::process(double dt_sec) {
    // Checked before stepping, so no battle time passes once the level is over.
    if (battle_->state().level_over) return;
    battle_->frame(dt_sec);
    engine::Timer* timer = auto_timer_.get();
    // Read after the battle's step, so the plate shows this frame's time. With 20 seconds in all
    // and 5 left it is given 5 and 20; a stopped or spent timer leaves the last reading alone.
    if (timer && start_face_ && !timer->is_stopped() && timer->time_left_sec() > 0.0)
        start_face_->update_countdown(battle_->state().wave_index + 1, battle_->state().total_waves,
                                      timer->time_left_sec(), timer->wait_time_sec());
}

void StageScreen::unhandled_input(engine::InputEvent& ev) {
    // A press that no control took closes the card and the build menu before the field sees it.
    const auto* press = ev.as<engine::MouseButtonEvent>();
    // Releases are ignored too; otherwise letting go of the button that opened a menu could close
    // it at once.
    if (!press || !press->pressed) return;
    close_tower_stats();
    close_tower_menu();
}

}  // namespace game
