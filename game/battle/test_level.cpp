/*
 * Runs one tower battle from scene load to its end. Entering the tree sets up the overlap world,
 * and the first ready call wires timers, HUD, modifiers, plots and controls in a fixed order. From
 * then on player requests pass through the shared purse and the two tower gold counters, while the
 * per-frame step handles checkpoints and the countdown. Winning, losing and leaving each set
 * state.level_over, which turns away later requests, and share one routine that stops the timers
 * and closes the menus. Services and widget factories can be injected; otherwise they are taken
 * from the tree on first use.
 */
#include "game/battle/test_level.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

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
#include "game/kit/hud_scale.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"

namespace game {

std::vector<TowerOption> TestLevel::default_tower_options() {
    return {{"Basic Tower", "scenes/towers/basic_tower", 50},
            {"Frost Tower", "scenes/towers/frost_tower", 75},
            {"Cannon Tower", "scenes/towers/cannon_tower", 100},
            {"Sniper Tower", "scenes/towers/sniper_tower", 120}};
}

// Doubling the losses avoids a rounded half. With 5 starting lives, 2 lost gives 4 < 5 and two
// stars, where 5 / 2 = 2 would have given one; 3 lost gives 6 and one star. Exactly half lost,
// such as 10 of 20, also earns one.
int TestLevel::stars_for(int lives_lost, int starting_lives) {
    if (lives_lost <= 0) return 3;
    if (2 * lives_lost < starting_lives) return 2;
    return 1;
}

TestLevel::TestLevel(std::string name) : engine::Node2D() { set_name(std::move(name)); }

TestLevel::~TestLevel() = default;

// An injected services object takes precedence on every call. The tree's own set is built once, on
// the first call without one, and kept for later calls.
BattleServices& TestLevel::battle_services() {
    if (services) return *services;
    if (!own_services_) own_services_ = tree_battle_services(*this);
    return *own_services_;
}

// The kit is settled on the first call and cached, so changing widget_kit afterwards has no
// effect.
const BattleWidgetKit& TestLevel::kit() {
    if (!kit_) kit_ = widget_kit ? *widget_kit : battle_widget_kit(*this);
    return *kit_;
}

engine::Control* TestLevel::hud_layer() const { return hud_.get(); }

// Entries whose tower is gone are skipped, but the plot pointer is passed on unchecked, so callers
// must test it for null.
std::vector<std::pair<BasicTower*, TowerPlot*>> TestLevel::tower_plots() const {
    std::vector<std::pair<BasicTower*, TowerPlot*>> out;
    for (const auto& [tower, plot] : towers_)
        if (tower) out.emplace_back(tower.get(), plot.get());
    return out;
}

// ---- entering and leaving ------------------------------------------------------------------

void TestLevel::on_enter_tree() {
    tree_exiting.connect([this] { exiting_ = true; }, this);
    // Entering the tree again reuses the existing world. The router is pointed at it on each
    // entry, because on_exit_tree clears the field.
    if (!world_) {
        world_ = engine::NodeRef<engine::OverlapWorld>(add_child<engine::OverlapWorld>());
        move_child(*world_, 0);
    }
    if (auto* router = find_service<engine::InputRouter>(*this)) router->set_field(world_.get());
}

void TestLevel::on_ready() {
    // Start-up runs once per battle object, however often the node becomes ready.
    if (started_) return;
    started_ = true;
    start_up();
}

void TestLevel::on_exit_tree() {
    if (auto* router = find_service<engine::InputRouter>(*this)) router->set_field(nullptr);
    // Also reached after a win or a defeat, when finish_run has already been called for this run.
    // The endless battle reports zero tower gold.
    battle_services().finish_run(state.leaderboard_run, "leave", state.uses_rift_shards ? 0 : state.tower_gold_spent);
    // A battle left with a screen over it gives that screen's pause back.
    screen_hold_.release();
    // The time scale belongs to the tree, which outlives this battle, so a changed speed would
    // carry over into the next screen.
    if (tree()) tree()->set_time_scale(1.0);
}

// The first road and the first canvas layer among the children are used, while timers and
// placement spots are found by name. Missing timers and a missing layer are created, so later
// start-up steps can use them without a check. Placement spots stay optional.
void TestLevel::take_references() {
    for (const auto& child : children()) {
        if (!path_)
            if (auto* road = dynamic_cast<engine::Path2D*>(child.get())) path_ = engine::NodeRef<engine::Path2D>(*road);
        if (!ui_layer_)
            if (auto* layer = dynamic_cast<engine::CanvasLayer*>(child.get()))
                ui_layer_ = engine::NodeRef<engine::CanvasLayer>(*layer);
    }
    if (auto* timer = find<engine::Timer>("SpawnTimer", false)) spawn_timer_ = engine::NodeRef<engine::Timer>(*timer);
    if (auto* timer = find<engine::Timer>("AutoStartTimer", false))
        auto_timer_ = engine::NodeRef<engine::Timer>(*timer);
    if (auto* spots = find<engine::Node2D>("PlacementSpots", false)) spots_ = engine::NodeRef<engine::Node2D>(*spots);
    if (!spawn_timer_) spawn_timer_ = engine::NodeRef<engine::Timer>(add_child<engine::Timer>(1.0, false));
    if (!auto_timer_) auto_timer_ = engine::NodeRef<engine::Timer>(add_child<engine::Timer>(20.0, true));
    auto_timer_->set_name("AutoStartTimer");
    spawn_timer_->set_name("SpawnTimer");
    if (!ui_layer_) ui_layer_ = engine::NodeRef<engine::CanvasLayer>(add_child<engine::CanvasLayer>(1, "UI"));
    if (has_meta("zone") && get_meta("zone").is_string()) zone = get_meta("zone").get<std::string>();
    if (has_meta("map_title") && get_meta("map_title").is_string()) title = get_meta("map_title").get<std::string>();
    // Must come last here, since it moves the children of ui_layer_.
    install_hud_scale();
}

void TestLevel::install_hud_scale() {
    UiSettings* ui = battle_services().ui_settings();
    // Without UI settings the HUD stays directly under its layer, hud_ stays unset, and the start
    // button is not connected here.
    if (!ui) return;
    auto scaler = std::make_unique<HudScale>(*ui);
    scaler->set_name("HudScale");
    scaler->set_mouse_filter(engine::MouseFilter::Ignore);
    HudScale& hud = *scaler;
    // The children are listed before the scaler joins them. Reparenting changes the layer's child
    // list while it would be walked, and the scaler must not be moved into itself.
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

void TestLevel::start_up() {
    // The order matters: the steps below use the timers and the UI layer that this call finds or
    // creates.
    take_references();
    BattleServices& svc = battle_services();
    const bool endless = state.uses_rift_shards;
    state.leaderboard_run = svc.begin_run(endless);
    cue_level_music();
    set_y_sort_enabled(true);
    if (auto* background = find<engine::Node2D>("Background", false)) background->set_z_index(-1);
    for (const auto& child : children())
        if (auto* road = dynamic_cast<engine::Path2D*>(child.get()))
            arrows_.emplace_back(road->add_child<EnemyEntranceArrow>("EnemyEntranceArrow"));
    // The amount carried in is kept apart from the purse because game_over subtracts it again when
    // working out the new salvage.
    if (!endless) state.salvage_carried_in = svc.get_stage_salvage(settings.level_number);
    // A stored salvage comes from outside: summed in 64 bits and clamped as every booking is.
    state.battle_gold = clamped_gold(static_cast<long long>(settings.starting_gold) + state.salvage_carried_in);
    state.is_replay = svc.is_level_completed(settings.level_number);
    // The count after difficulty is the one that stars and the lives meter are measured against,
    // not the raw setting.
    state.starting_lives = balance::starting_lives(settings.starting_lives, difficulty_preset());
    state.lives = state.starting_lives;
    state.total_waves = settings.use_balance_curve ? balance::waves_in_level(settings.level_number) : 1;
    run_mods_ = engine::NodeRef<RunModifiers>(add_child<RunModifiers>());
    run_mods_->set_name("RunModifiers");
    for (const std::string& path : settings.enemy_skins)
        if (FramesPtr frames = frame_sets ? frame_sets(path) : nullptr) skins_.push_back(std::move(frames));
    build_hud();
    // Needs the lives and run_mods_ set above, because a favour may change the first and adds its
    // boon to the second.
    if (!endless) apply_campfire_favour();
    build_wave_widgets();
    update_lives_label();
    spawn_timer_->timeout.connect([this] { spawn_tick(); }, this);
    make_plots();
    auto_timer_->timeout.connect([this] { begin_wave_now(); }, this);
    auto_timer_->set_one_shot(true);
    // The first countdown uses the timer's own wait time, so a timer placed in the scene decides
    // how long it lasts.
    arm_next_wave(auto_timer_->wait_time_sec());
    make_controls();
    if (!state.is_replay && !svc.has_seen_stage_tutorial(settings.level_number)) show_stage_dialogue();
}

// Exactly one of three things happens: no favour or an unknown one ticks the rest count, and a
// known one is applied and then consumed with a new rest period.
void TestLevel::apply_campfire_favour() {
    BattleServices& svc = battle_services();
    const std::string id = svc.favour_carried();
    if (id.empty()) {
        svc.tick_rest();
        return;
    }
    const std::optional<BattleFavour> favour = svc.favour_by_id(id);
    if (!favour) {
        spdlog::warn("Unknown campfire favour '{}'; forgotten.", id);
        svc.carry_favour("");
        svc.tick_rest();
        return;
    }
    if (run_mods_) run_mods_->apply_boon({favour->boon.id, favour->boon.effects});
    // The amount may be negative; grant_lives keeps at least one life.
    if (favour->instant_lives != 0) grant_lives(favour->instant_lives);
    hang_favour_chip(*favour);
    spdlog::info("Level {} favour: {}", settings.level_number, id);
    svc.consume_favour(favour->guest, svc.favour_rest_battles());
}

void TestLevel::make_plots() {
    SceneMaker make =
        scene_opener && !settings.tower_plot_scene.empty() ? scene_opener(settings.tower_plot_scene) : SceneMaker{};
    if (!make) {
        spdlog::warn("No tower_plot_scene assigned in the Inspector!");
        return;
    }
    if (!spots_) return;
    for (const auto& spot : spots_->children()) {
        auto* marker = dynamic_cast<engine::Node2D*>(spot.get());
        std::unique_ptr<engine::Node> node = make();
        auto* plot = dynamic_cast<TowerPlot*>(node.get());
        // A marker or scene of the wrong type is skipped, and the node just made is freed with its
        // unique_ptr.
        if (!marker || !plot) continue;
        plot->set_position(marker->global_position());
        plot->plot_clicked.connect([this](TowerPlot& p) { on_plot_clicked(p); }, this);
        add_child_node(std::move(node));
        // The plot pointer stays valid after the move above, since only ownership passed to the
        // tree.
        plots_.emplace_back(*plot);
    }
}

// ---- gold and lives ------------------------------------------------------------------------

int TestLevel::clamped_gold(long long amount) {
    // The sum has to arrive already widened to 64 bits. A purse of 2147483000 plus 1000 gives
    // 2147484000, which is held at 2147483647 instead of overflowing; a negative total becomes 0.
    return static_cast<int>(std::clamp<long long>(amount, 0, std::numeric_limits<int>::max()));
}

// Takes negative amounts too, and announces the balance even when it did not change.
void TestLevel::add_gold(int amount) {
    state.battle_gold = clamped_gold(static_cast<long long>(state.battle_gold) + amount);
    battle_currency_changed.emit(state.battle_gold);
}

bool TestLevel::spend_gold(int amount) {
    // A negative price would add gold, so it is refused. Checking the balance first matters
    // because add_gold clamps at zero: a purse of 40 would otherwise pay a price of 50.
    if (amount < 0 || state.battle_gold < amount) return false;
    add_gold(-amount);
    return true;
}

void TestLevel::lose_life() {
    if (state.level_over) return;
    // An absorbed escape costs no life and is not counted as a loss, so it does not affect the
    // stars either.
    if (abilities_ && abilities_->absorb_escape()) return;
    --state.lives;
    ++state.lives_lost_this_run;
    battle_services().add_stat("lives_lost");
    update_lives_label();
    if (state.lives <= 0) game_over();
}

void TestLevel::grant_lives(int amount) {
    if (state.level_over || amount == 0) return;
    // A penalty cannot end the battle: 3 lives with -5 becomes 1. The count of lives lost is left
    // alone, so stars do not change.
    state.lives = std::max(1, state.lives + amount);
    // The meter's maximum grows with bonus lives: 20 at the start and 23 now shows 23 of 23.
    if (lives_meter_) lives_meter_->setup(std::max(state.starting_lives, state.lives), state.lives);
    update_lives_label();
}

// ---- the battle's ends ---------------------------------------------------------------------

void TestLevel::stop_battle() {
    // With both timers stopped, no further spawn tick or automatic wave start comes from them
    // after the battle has ended.
    if (spawn_timer_) spawn_timer_->stop();
    if (auto_timer_) auto_timer_->stop();
    close_tower_menu();
    close_tower_stats();
    if (tree()) tree()->set_time_scale(1.0);
}

void TestLevel::level_complete() {
    if (state.level_over) return;
    BattleServices& svc = battle_services();
    const bool flawless = state.lives_lost_this_run == 0;
    svc.finish_run(state.leaderboard_run, "victory", state.tower_gold_spent, flawless);
    state.level_over = true;
    outcome_ = BattleOutcome::Victory;
    svc.add_stat("levels_completed");
    if (flawless) svc.add_stat("flawless_levels");
    const int stars = stars_for(state.lives_lost_this_run, state.starting_lives);
    // Has to be read before complete_level records the new result. If the stored best goes from 1
    // to 3, the victory screen is told of 2 newly gained stars.
    const int best_before = svc.get_stars(settings.level_number);
    svc.complete_level(settings.level_number, stars);
    const int best_after = svc.get_stars(settings.level_number);
    stop_battle();
    state.wave_in_progress = false;
    set_process_mode(engine::ProcessMode::Disabled);
    spdlog::info("Level {} won with {} stars ({} lives lost)", settings.level_number, stars, state.lives_lost_this_run);
    if (auto victory = kit().level_victory ? kit().level_victory() : nullptr) {
        // The level itself was just disabled, and this screen is its child, so it needs its own
        // mode to keep running.
        victory->set_process_mode(engine::ProcessMode::Always);
        LevelVictory& shown = *victory;
        add_child_node(std::move(victory));
        shown.show_result(settings.level_number, stars, state.lives_lost_this_run, state.starting_lives, best_after,
                          state.is_replay, best_after - best_before);
    }
}

void TestLevel::game_over() {
    if (state.level_over) return;
    BattleServices& svc = battle_services();
    state.level_over = true;
    outcome_ = BattleOutcome::Defeat;
    // What the player holds is the gold in standing towers plus the purse, less the salvage
    // brought in, so old salvage is not refunded again. With 300 invested, 120 in the purse and 50
    // carried in, the base is 370; the refund ratio is applied to that and rounded down.
    const long long standing =
        std::max(0LL, static_cast<long long>(state.tower_gold_invested) + state.battle_gold - state.salvage_carried_in);
    const int salvage = static_cast<int>(std::floor(static_cast<double>(standing) * DEFEAT_REFUND_RATIO));
    // Must run before the counters are cleared below. The later call in on_exit_tree then reports
    // zero.
    svc.finish_run(state.leaderboard_run, "defeat", static_cast<std::int64_t>(state.tower_gold_spent) - salvage);
    state.tower_gold_spent = 0;
    state.tower_gold_invested = 0;
    svc.set_stage_salvage(settings.level_number, salvage);
    stop_battle();
    show_start_wave_plate(false);
    set_process_mode(engine::ProcessMode::Disabled);
    spdlog::info("Level {} lost; {} gold salvaged", settings.level_number, salvage);
    if (auto defeat = kit().defeat_screen ? kit().defeat_screen() : nullptr) {
        defeat->set_process_mode(engine::ProcessMode::Always);
        DefeatScreen& shown = *defeat;
        add_child_node(std::move(defeat));
        // A defeat before the first wave is shown as wave 1.
        shown.set_progress(settings.level_number, std::max(state.wave_index, 1), state.total_waves, salvage,
                           state.salvage_carried_in);
    }
}

void TestLevel::leave_battle_for_map() {
    if (state.level_over) return;
    if (battle_menu_) battle_menu_->close();
    state.level_over = true;
    outcome_ = BattleOutcome::Left;
    stop_battle();
    state.wave_in_progress = false;
    // The run is not finished here; on_exit_tree reports it as "leave" once this node is taken out
    // of the tree.
    if (auto* screens = find_service<ScreenSwitcher>(*this)) screens->change_to_screen("home_base");
}

// ---- tower requests ------------------------------------------------------------------------

void TestLevel::on_tower_option_pressed(int index) {
    if (state.level_over || !selected_plot_) return;
    if (index < 0 || index >= static_cast<int>(tower_options_.size())) return;
    const TowerOption& option = tower_options_[static_cast<std::size_t>(index)];
    SceneMaker make = scene_opener ? scene_opener(option.scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    // A missing opener, an empty result and a scene of another type all end as null here, so one
    // check covers them.
    auto* tower = dynamic_cast<BasicTower*>(node.get());
    if (!tower) {
        // Without its scene nothing can be built; the gold stays in the purse.
        spdlog::warn("TestLevel: no tower scene at '{}'", option.scene);
        return;
    }
    // Paying is the last step that can fail, so a refused build never costs gold.
    if (!spend_gold(option.cost)) {
        spdlog::info("Not enough gold!");
        return;
    }
    // The two counters part ways on a sale: tower_gold_spent falls by the refund, while
    // tower_gold_invested falls by everything put into that tower.
    state.tower_gold_spent += option.cost;
    state.tower_gold_invested += option.cost;
    tower->set_z_index(1);
    tower->build_cost = option.cost;
    tower->run_mods = run_mods_;
    TowerPlot& plot = *selected_plot_;
    tower->set_position(plot.position());
    tower->tower_clicked.connect([this](BasicTower& t) { on_tower_clicked(t); }, this);
    add_child_node(std::move(node));
    towers_.emplace_back(engine::NodeRef<BasicTower>(*tower), engine::NodeRef<TowerPlot>(plot));
    plot.mark_built();
    battle_services().add_stat("towers_built");
    close_tower_menu();
}

namespace {

// A tower queued for deletion still exists for a while, so a late request can reach it and must
// not charge or pay for it.
bool gone(const BasicTower& tower) { return tower.is_queued_for_deletion() || !tower.is_inside_tree(); }

}  // namespace

void TestLevel::on_upgrade_requested(BasicTower& tower) {
    if (state.level_over || gone(tower) || !tower.can_upgrade()) return;
    // Read once before the upgrade, so the amount paid and the amount booked are the same even if
    // the upgrade changes the next price.
    const int cost = tower.upgrade_cost();
    if (!spend_gold(cost)) {
        spdlog::info("Not enough gold to upgrade!");
        return;
    }
    state.tower_gold_spent += cost;
    state.tower_gold_invested += cost;
    tower.apply_upgrade();
    if (tower_stats_) tower_stats_->refresh();
}

void TestLevel::on_sell_requested(BasicTower& tower) {
    // Only the tower currently selected can be sold.
    if (state.level_over || gone(tower) || selected_tower_.get() != &tower) return;
    auto entry = std::find_if(towers_.begin(), towers_.end(), [&](const auto& e) { return e.first.get() == &tower; });
    if (entry == towers_.end()) return;
    // Copied out because erasing the entry below invalidates the iterator.
    engine::NodeRef<TowerPlot> plot = entry->second;
    const int refund = tower.sell_value();
    const int standing = tower.build_cost + tower.upgrade_gold_spent;
    towers_.erase(entry);
    close_tower_stats();
    // Deletion is deferred, so until then the tower must neither attack, take clicks nor be seen.
    if (auto* timer = tower.attack_timer()) timer->stop();
    tower.set_pickable(false);
    tower.hide();
    tower.queue_free();
    if (plot) plot->mark_empty();
    // For a tower built for 100 with 60 of upgrades and a refund of 112, spent drops by 112,
    // leaving 48 as the net cost, and invested drops by the full 160.
    state.tower_gold_spent -= refund;
    state.tower_gold_invested = std::max(0, state.tower_gold_invested - standing);
    add_gold(refund);
}

void TestLevel::on_overcharge_requested(BasicTower& tower) {
    // Only the endless battle overcharges; its driver replaces this.
    if (state.level_over || !state.uses_rift_shards || gone(tower) || !tower.can_overcharge()) return;
    // This price is not added to the tower gold counters, unlike a build or an upgrade.
    if (!spend_gold(tower.overcharge_cost())) return;
    tower.start_overcharge();
    if (tower_stats_) tower_stats_->refresh();
}

// The overloads taking a plain node forward to the typed ones and ignore a node of any other type.
void TestLevel::on_upgrade_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_upgrade_requested(*t);
}
void TestLevel::on_sell_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_sell_requested(*t);
}
void TestLevel::on_overcharge_requested(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_overcharge_requested(*t);
}
void TestLevel::on_plot_clicked(engine::Node& plot) {
    if (auto* p = dynamic_cast<TowerPlot*>(&plot)) on_plot_clicked(*p);
}
void TestLevel::on_tower_clicked(engine::Node& tower) {
    if (auto* t = dynamic_cast<BasicTower*>(&tower)) on_tower_clicked(*t);
}

// ---- the per-frame step --------------------------------------------------------------------

void TestLevel::process(double dt_sec) {
    if (state.level_over) return;
    frame_step(dt_sec);
}

void TestLevel::frame_step(double dt_sec) {
    state.leaderboard_checkpoint_time += dt_sec;
    if (state.leaderboard_checkpoint_time >= LEADERBOARD_CHECKPOINT_SECONDS) {
        // The time left over is dropped, so one very long frame makes a single checkpoint and not
        // several.
        state.leaderboard_checkpoint_time = 0.0;
        battle_services().checkpoint(state.leaderboard_run);
    }
    state.map_freeze_left = std::max(0.0, state.map_freeze_left - dt_sec);
    // The countdown is refreshed only while the timer is running, and it names the coming wave,
    // hence the plus one.
    if (auto_timer_ && start_face_ && !auto_timer_->is_stopped() && auto_timer_->time_left_sec() > 0.0)
        start_face_->update_countdown(state.wave_index + 1, state.total_waves, auto_timer_->time_left_sec(),
                                      auto_timer_->wait_time_sec());
}

void TestLevel::unhandled_input(engine::InputEvent& ev) {
    // A press that no control took closes the card and the build menu before the field sees it.
    const auto* press = ev.as<engine::MouseButtonEvent>();
    // Releases and events other than mouse buttons leave the open menus alone.
    if (!press || !press->pressed) return;
    close_tower_stats();
    close_tower_menu();
}

}  // namespace game
