/*
 * Runs one stage battle: it takes commands, checks them against the battle's state, changes the
 * gold ledger, lives and field, and then emits a signal. begin must come first, since it stores
 * the field and the services pointer that frame, take_lives and build_tower dereference;
 * carry_favour needs the modifier node begin makes, and open then places plots and starts the wave
 * schedule. Choices that differ between kinds of battle go to the rules object. Gold changes go
 * through the ledger, and gold_changed carries the purse as it stands afterwards. Once level_over
 * is set, the player's tower commands and the three endings return without effect.
 */
#include "game/battle/battle.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/core/cached_cast.h"
#include "engine/core/canvas_item.h"
#include "engine/core/scene_tree.h"
#include "engine/core/timer.h"
#include "engine/geom/path_2d.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_tower.h"
#include "game/battle/tower_plot.h"
#include "game/battle/tower_report.h"
#include "game/battle/zone_boss.h"
#include "game/data/run_modifiers.h"

namespace game {

// ---- the battle ----------------------------------------------------------------------------

std::vector<TowerOption> Battle::default_tower_options() {
    // build_tower takes an index into this list, so the order matters: option 2 is the Cannon
    // Tower and costs 100.
    return {{"Basic Tower", "scenes/towers/basic_tower", 50},
            {"Frost Tower", "scenes/towers/frost_tower", 75},
            {"Cannon Tower", "scenes/towers/cannon_tower", 100},
            {"Sniper Tower", "scenes/towers/sniper_tower", 120}};
}

// Null rules fall back to CampaignRules, and set_rules ignores null too, so rules_ can be
// dereferenced everywhere without a check.
Battle::Battle(StageSettings settings, std::unique_ptr<BattleRules> rules)
    : settings_(std::move(settings)), rules_(rules ? std::move(rules) : std::make_unique<CampaignRules>()) {}

Battle::~Battle() = default;

void Battle::set_rules(std::unique_ptr<BattleRules> rules) {
    if (rules) rules_ = std::move(rules);
}

int Battle::plot_spot_count() const { return field_.spots ? static_cast<int>(field_.spots->child_count()) : 0; }

ZoneBoss* Battle::active_boss() const { return active_boss_.get(); }

// Built from the ledger's lines, which keep the order of building. A line whose tower reference
// has gone empty is skipped.
std::vector<std::pair<BasicTower*, TowerPlot*>> Battle::tower_plots() const {
    std::vector<std::pair<BasicTower*, TowerPlot*>> out;
    for (const GoldLedger::Line& line : ledger_.lines())
        if (line.tower) out.emplace_back(line.tower.get(), line.plot.get());
    return out;
}

// Looks only at direct children of the field's root and returns plain pointers, so the list is for
// immediate use and should not be kept across frames.
std::vector<engine::Node2D*> Battle::enemies() const {
    std::vector<engine::Node2D*> out;
    if (!field_.root) return out;
    for (const auto& child : field_.root->children()) {
        if (child->is_queued_for_deletion()) continue;
        // The field holds many objects of few types: each type's answer is remembered.
        if (auto* enemy = engine::cached_cast<BasicEnemy>(child.get())) out.push_back(enemy);
    }
    return out;
}

// ---- starting ------------------------------------------------------------------------------

void Battle::begin(Field field, BattleServices& services) {
    // Field and services are stored before the first call on the rules, because the rules receive
    // this battle and may read both.
    field_ = std::move(field);
    services_ = &services;
    state_.leaderboard_run = services.begin_run(rules_->currency() == BattleCurrency::RiftShards);
    rules_->play_level_music(*this);
    if (rules_->keeps_salvage()) state_.salvage_carried_in = services.get_stage_salvage(settings_.level_number);
    // A stored salvage comes from outside: summed in 64 bits and clamped as every booking is.
    ledger_.add(static_cast<long long>(settings_.starting_gold) + state_.salvage_carried_in);
    state_.is_replay = services.is_level_completed(settings_.level_number);
    state_.starting_lives = balance::starting_lives(settings_.starting_lives, rules_->difficulty_preset(*this));
    state_.lives = state_.starting_lives;
    state_.total_waves = rules_->total_waves(*this);
    if (field_.root) {
        // The root owns the modifier node; run_mods_ is only a reference to it. Without a root it
        // stays empty, which carry_favour checks before applying a boon.
        run_mods_ = engine::NodeRef<RunModifiers>(field_.root->add_child<RunModifiers>());
        run_mods_->set_name("RunModifiers");
    }
    // A skin path that yields no frames is left out, so skins_ can be shorter than the settings'
    // list and its indices need not match.
    for (const std::string& path : settings_.enemy_skins)
        if (FramesPtr frames = frame_sets ? frame_sets(path) : nullptr) skins_.push_back(std::move(frames));
    // Called last, so the rules find purse, lives, wave total and modifiers already set.
    rules_->began(*this);
}

// Ends in one of three ways: rules without favours touch nothing, a missing or unknown favour
// ticks the rest counter, and a known one is applied and then consumed. Must follow begin, which
// sets the lives that instant_lives changes.
std::optional<BattleFavour> Battle::carry_favour() {
    if (!rules_->carries_favour()) return std::nullopt;
    BattleServices& svc = services();
    const std::string id = svc.favour_carried();
    if (id.empty()) {
        svc.tick_rest();
        return std::nullopt;
    }
    std::optional<BattleFavour> favour = svc.favour_by_id(id);
    if (!favour) {
        spdlog::warn("Battle: unknown campfire favour '{}'; forgotten.", id);
        svc.carry_favour("");
        svc.tick_rest();
        return std::nullopt;
    }
    if (run_mods_) run_mods_->apply_boon({favour->boon.id, favour->boon.effects});
    if (favour->instant_lives != 0) grant_lives(favour->instant_lives);
    spdlog::info("Battle: level {} favour: {}", settings_.level_number, id);
    svc.consume_favour(favour->guest, svc.favour_rest_battles());
    return favour;
}

void Battle::open() {
    make_plots();
    schedule_.open();
}

void Battle::make_plots() {
    SceneMaker make =
        scene_opener && !settings_.tower_plot_scene.empty() ? scene_opener(settings_.tower_plot_scene) : SceneMaker{};
    if (!make) {
        spdlog::warn("Battle: no tower plot scene assigned");
        return;
    }
    if (!field_.spots || !field_.root) return;
    for (const auto& spot : field_.spots->children()) {
        auto* marker = dynamic_cast<engine::Node2D*>(spot.get());
        // The plot pointer looks into the node, and stays valid after the move below because only
        // ownership passes to the root. If the spot is no Node2D or the scene no TowerPlot, the
        // node is destroyed at the end of this pass.
        std::unique_ptr<engine::Node> node = make();
        auto* plot = dynamic_cast<TowerPlot*>(node.get());
        if (!marker || !plot) continue;
        plot->set_position(marker->global_position());
        field_.root->add_child_node(std::move(node));
        plots_.emplace_back(*plot);
    }
}

void Battle::field_exiting() {
    exiting_ = true;
    if (services_)
        services_->finish_run(state_.leaderboard_run, "leave",
                              rules_->currency() == BattleCurrency::RiftShards ? 0 : ledger_.spent());
}

// ---- the frame -----------------------------------------------------------------------------

void Battle::frame(double dt_sec) {
    if (state_.level_over) return;
    state_.leaderboard_checkpoint_time += dt_sec;
    if (state_.leaderboard_checkpoint_time >= LEADERBOARD_CHECKPOINT_SECONDS) {
        // Restarts from zero rather than subtracting the interval, so overshoot is dropped: 29.9
        // plus a step of 0.2 sends a checkpoint and continues from 0.0, not 0.1. At most one
        // checkpoint goes out per frame, even after a long step.
        state_.leaderboard_checkpoint_time = 0.0;
        services().checkpoint(state_.leaderboard_run);
    }
    state_.map_freeze_left = std::max(0.0, state_.map_freeze_left - dt_sec);
    rules_->frame(*this, dt_sec);
}

// ---- gold and lives ------------------------------------------------------------------------

void Battle::add_gold(long long amount) {
    ledger_.add(amount);
    gold_changed.emit(ledger_.purse());
}

bool Battle::spend_gold(int amount) {
    if (!ledger_.spend(amount)) return false;
    gold_changed.emit(ledger_.purse());
    return true;
}

void Battle::escape() {
    if (state_.level_over) return;
    // The shield is asked first, and a block it spends ends the matter: the rules never hear of
    // that escape.
    if (abilities_.absorb()) return;
    rules_->escape(*this);
}

void Battle::take_lives(int amount) {
    // Only lives that exist are taken and booked. With 3 lives left, an amount of 5 takes 3, so
    // both the run's count and the statistic rise by 3; a negative amount takes 0.
    const int taken = std::clamp(amount, 0, std::max(state_.lives, 0));
    state_.lives -= taken;
    state_.lives_lost_this_run += taken;
    services().add_stat("lives_lost", taken);
    lives_changed.emit(state_.lives, false);
}

void Battle::grant_lives(int amount) {
    if (state_.level_over || amount == 0) return;
    // The amount may be negative, but a grant can't end the battle: 2 lives and a grant of -5
    // leave 1.
    state_.lives = std::max(1, state_.lives + amount);
    lives_changed.emit(state_.lives, true);
}

// ---- the battle's ends ---------------------------------------------------------------------

void Battle::stop_battle() {
    schedule_.stop();
    // The time scale belongs to the tree, not to this battle, so it is put back to normal speed
    // for whatever runs next in that tree.
    if (field_.root && field_.root->tree()) field_.root->tree()->set_time_scale(1.0);
}

void Battle::win() {
    if (state_.level_over || !rules_->has_victory()) return;
    // Victory is handled while level_over is still false, so commands that refuse after the end,
    // such as grant_lives, still work for the rules here. In lose the flag comes first, and they
    // don't.
    rules_->victory(*this);
    state_.level_over = true;
    outcome_ = BattleOutcome::Victory;
    stop_battle();
    state_.wave_in_progress = false;
    ended.emit(outcome_);
}

void Battle::lose() {
    if (state_.level_over) return;
    state_.level_over = true;
    outcome_ = BattleOutcome::Defeat;
    rules_->defeat(*this);
    stop_battle();
    ended.emit(outcome_);
}

void Battle::leave() {
    if (state_.level_over) return;
    rules_->leaving(*this);
    // Listeners are told while the battle still counts as running; ended follows once the state
    // and outcome are final.
    leaving.emit();
    state_.level_over = true;
    outcome_ = BattleOutcome::Left;
    stop_battle();
    state_.wave_in_progress = false;
    ended.emit(outcome_);
}

// ---- tower commands ------------------------------------------------------------------------

int Battle::invested_in(const BasicTower& tower) const {
    const GoldLedger::Line* line = ledger_.line(tower);
    return line ? line->invested : 0;
}

BuildResult Battle::build_tower(TowerPlot* plot, int option) {
    if (state_.level_over || !plot || !field_.root) return BuildResult::NoPlot;
    if (option < 0 || option >= static_cast<int>(tower_options_.size())) return BuildResult::NoScene;
    const TowerOption& chosen = tower_options_[static_cast<std::size_t>(option)];
    SceneMaker make = scene_opener ? scene_opener(chosen.scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* tower = dynamic_cast<BasicTower*>(node.get());
    // The cast also fails for a null node, so a missing opener, an empty maker and a scene of
    // another type all end here.
    if (!tower) {
        // Without its scene nothing can be built; the gold stays in the purse.
        spdlog::warn("Battle: no tower scene at '{}'", chosen.scene);
        return BuildResult::NoScene;
    }
    if (!spend_gold(chosen.cost)) {
        spdlog::info("Battle: not enough gold to build");
        return BuildResult::TooPoor;
    }
    tower->set_z_index(1);
    // Modifiers and position are set before the tower joins the field, so it enters the tree
    // already complete.
    tower->run_mods = run_mods_;
    tower->set_position(plot->position());
    field_.root->add_child_node(std::move(node));
    ledger_.book_build(*tower, *plot, chosen.cost);
    plot->mark_built();
    services().add_stat("towers_built");
    tower_built.emit(*tower, *plot);
    return BuildResult::Built;
}

namespace {

// A tower queued for deletion can still be reached for a while; this keeps a just-sold one from
// being sold, upgraded or overcharged again.
bool gone(const BasicTower& tower) { return tower.is_queued_for_deletion() || !tower.is_inside_tree(); }

}  // namespace

bool Battle::upgrade(BasicTower& tower) {
    if (state_.level_over || gone(tower) || !tower.can_upgrade()) return false;
    // Read once, before apply_upgrade changes the tower, so the purse and the ledger book the same
    // sum.
    const int cost = tower.upgrade_cost();
    if (!spend_gold(cost)) {
        spdlog::info("Battle: not enough gold to upgrade");
        return false;
    }
    ledger_.book_upgrade(tower, cost);
    tower.apply_upgrade();
    tower_upgraded.emit(tower);
    return true;
}

bool Battle::sell(BasicTower& tower) {
    if (state_.level_over || gone(tower)) return false;
    const GoldLedger::Line* line = ledger_.line(tower);
    if (!line) return false;
    // The plot reference is copied because book_sale erases the line, which leaves the line
    // pointer dangling. The refund is worked out before that for the same reason.
    engine::NodeRef<TowerPlot> plot = line->plot;
    const int refund = TowerReport(tower).sell_value(line->invested);
    // Deletion is deferred, so the tower is first stopped, made unclickable and hidden for the
    // time it still exists.
    if (auto* timer = tower.attack_timer()) timer->stop();
    tower.set_pickable(false);
    tower.hide();
    tower.queue_free();
    if (plot) plot->mark_empty();
    ledger_.book_sale(tower, refund);
    tower_sold.emit(tower, refund);
    gold_changed.emit(ledger_.purse());
    return true;
}

bool Battle::overcharge(BasicTower& tower) {
    if (state_.level_over || !rules_->offers_overcharge() || gone(tower) || !tower.can_overcharge()) return false;
    // The price depends on the gold invested in the tower but isn't booked to its line, so an
    // overcharge raises neither the later sale value nor the net spending.
    if (!spend_gold(TowerReport(tower).overcharge_cost(invested_in(tower)))) return false;
    tower.start_overcharge();
    tower_overcharged.emit(tower);
    return true;
}

// ---- abilities -----------------------------------------------------------------------------

bool Battle::cast(std::string_view ability, engine::Vec2 at) { return ability_effect && ability_effect(ability, at); }

}  // namespace game
