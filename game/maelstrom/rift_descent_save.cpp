// The descent as it is saved and resumed: the snapshot of everything a descent holds between
// two waves, the guards and the run signature that decide when it is written, the break-time
// poll, and the resume that rebuilds a saved descent on a fresh battle, restarting a wave that
// was left while it ran at the cost of a life.
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>

#include "engine/core/timer.h"
#include "game/battle/basic_tower.h"
#include "game/battle/battle.h"
#include "game/battle/tower_plot.h"
#include "game/data/balance_rift.h"
#include "game/data/rift_boon_data.h"
#include "game/data/rift_mutation_data.h"
#include "game/maelstrom/rift_rules.h"

namespace game {

namespace {

namespace fields = rift_save_fields;

constexpr int TARGET_MODE_MAX = 4;

// Far above any count a descent reaches; keeps a damaged number from overflowing a sum.
constexpr int COUNT_MAX = 1'000'000'000;
// Far deeper than any descent goes; the waves' rewards and cycles are reckoned from the number.
constexpr int WAVE_MAX = 1'000'000;
// Far above the lives any descent holds; the lives meter keeps a slot for every heart.
constexpr int LIVES_MAX = 9'999;

std::int64_t steady_msec() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool standing(const BasicTower* tower) { return tower && !tower->is_queued_for_deletion() && tower->is_inside_tree(); }

// The last part of a scene path ("scenes/towers/frost_tower" -> "frost_tower").
std::string_view scene_name(std::string_view scene) {
    const std::size_t slash = scene.rfind('/');
    return slash == std::string_view::npos ? scene : scene.substr(slash + 1);
}

const nlohmann::json* member(const nlohmann::json& state, std::string_view key) {
    const auto found = state.find(key);
    return found == state.end() ? nullptr : &*found;
}

// The text entries of a saved list; anything else is skipped.
std::vector<std::string> ids_in(const nlohmann::json& state, std::string_view key) {
    std::vector<std::string> out;
    const nlohmann::json* list = member(state, key);
    if (!list || !list->is_array()) return out;
    for (const nlohmann::json& id : *list)
        if (id.is_string()) out.push_back(id.get<std::string>());
    return out;
}

}  // namespace

// ---- the snapshot --------------------------------------------------------------------------

std::vector<TowerPlot*> RiftRules::plot_list(const Battle& battle) {
    std::vector<TowerPlot*> out;
    for (const auto& plot : battle.plot_nodes()) out.push_back(plot.get());
    return out;
}

int RiftRules::tower_option_for(const Battle& battle, const BasicTower& tower) {
    const std::vector<TowerOption>& options = battle.tower_options();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (scene_name(options[i].scene) == tower.tower_id) return static_cast<int>(i);
    return -1;
}

RiftRunSave::State RiftRules::run_snapshot(Battle& battle) const {
    using State = RiftRunSave::State;
    const BattleState& state = battle.state();
    const RunModifiers* mods = battle.run_mods();
    State out = State::object();
    out["wave"] = state.wave_index;
    out["waves_survived"] = waves_survived;
    out["lives"] = state.lives;
    out["lives_lost"] = state.lives_lost_this_run;
    out["shards"] = battle.gold();
    out["shards_earned"] = run_shards_earned;
    out["new_best"] = new_best;
    out["spawn_serial"] = spawn_serial;
    // Decimal text: a JSON number is a real and cannot hold every 64-bit value.
    out["rng_seed"] = std::to_string(rift_rng.seed());
    out["rng_state"] = std::to_string(rift_rng.state());
    State boons = State::array();
    State stacks = State::object();
    State active = State::array();
    if (mods) {
        for (const std::string& id : mods->boons_taken()) {
            boons.push_back(id);
            stacks[id] = mods->stacks(id);
        }
        for (const std::string& id : mods->active_mutations()) active.push_back(id);
    }
    out["boons_taken"] = std::move(boons);
    out["boon_stacks"] = std::move(stacks);
    out["mutations"] = std::move(active);
    out["mutation_cycle_start"] = mods ? mods->mutation_cycle_start() : 0;
    out["boon_offer_due"] = boon_offer_due;
    out["auto_overcharge_all"] = auto_overcharge_all;
    out["tide"] = tide_number;
    out["relic_due"] = relic_due;
    out["new_tidemark"] = new_tidemark;
    const engine::Timer* countdown = battle.field().auto_timer;
    out["break_left"] = countdown && !state.wave_in_progress ? countdown->time_left_sec() : 0.0;

    const std::vector<TowerPlot*> plots = plot_list(battle);
    State towers = State::array();
    for (const auto& [tower, plot] : battle.tower_plots()) {
        if (!standing(tower)) continue;
        const auto at = std::find(plots.begin(), plots.end(), plot);
        const int option = tower_option_for(battle, *tower);
        if (at == plots.end() || option < 0) continue;
        const int price = battle.tower_options()[static_cast<std::size_t>(option)].cost;
        const int invested = battle.invested_in(*tower);
        const int build_cost = std::min(price, invested);
        State entry = State::object();
        entry["plot"] = static_cast<int>(at - plots.begin());
        entry["option"] = option;
        entry["level"] = tower->upgrade_level;
        entry["build_cost"] = build_cost;
        entry["upgrade_spent"] = invested - build_cost;
        entry["target_mode"] = tower->target_mode;
        entry["auto_overcharge"] = tower->auto_overcharge;
        towers.push_back(std::move(entry));
    }
    out["towers"] = std::move(towers);
    State cooldowns = State::object();
    for (const auto& [id, seconds] : battle.abilities().cooldowns) cooldowns[id] = seconds;
    out["cooldowns"] = std::move(cooldowns);
    out["kills"] = state.leaderboard_run.kills;
    out["bosses"] = state.leaderboard_run.bosses;
    out["run"] = state.leaderboard_run.run;
    out["saved_at"] = run_save.saved_at();
    return out;
}

std::string RiftRules::run_signature(const RiftRunSave::State& state) {
    RiftRunSave::State copy = state;
    for (std::string_view key : RUN_SAVE_DRIFTING) copy.erase(std::string(key));
    if (const auto found = copy.find("cooldowns"); found != copy.end()) {
        RiftRunSave::State cooling = RiftRunSave::State::array();
        if (found->is_object())
            for (const auto& [id, seconds] : found->items())
                if (seconds.is_number() && seconds.get<double>() > 0.0) cooling.push_back(id);
        *found = std::move(cooling);
    }
    return copy.dump();
}

// ---- writing -------------------------------------------------------------------------------

bool RiftRules::save_run(Battle& battle, bool wave_started, bool only_if_changed) {
    const BattleState& state = battle.state();
    if (state.level_over || state.nuclear_pending) return false;
    if (!wave_started) {
        if (state.wave_in_progress) return false;
        if (state.wave_index == 0 && !run_save.exists()) return false;
        if (offer_showing && offer_showing()) return false;
    }
    RiftRunSave::State snapshot = run_snapshot(battle);
    snapshot["wave_started"] = wave_started;
    const std::string signature = run_signature(snapshot);
    if (only_if_changed && signature == saved_signature && run_save.exists()) return false;
    const bool written = run_save.write(std::move(snapshot));
    saved_signature = written ? signature : std::string();
    return written;
}

void RiftRules::save_break_changes(Battle& battle) {
    const BattleState& state = battle.state();
    if (state.level_over || state.nuclear_pending || state.wave_in_progress || !run_save.enabled) return;
    const std::int64_t now = real_msec ? real_msec() : steady_msec();
    if (now - save_checked_msec < static_cast<std::int64_t>(RUN_SAVE_CHECK_SECONDS * 1000.0)) return;
    save_checked_msec = now;
    save_run(battle, false, true);
}

// ---- the resume ----------------------------------------------------------------------------

BasicTower* RiftRules::restore_tower(Battle& battle, const RiftRunSave::Saved& entry,
                                     const std::vector<TowerPlot*>& plots) {
    const std::vector<TowerOption>& options = battle.tower_options();
    const int plot_at = fields::whole(entry, "plot", -1, -1, COUNT_MAX);
    const int option = fields::whole(entry, "option", -1, -1, COUNT_MAX);
    if (plot_at < 0 || plot_at >= static_cast<int>(plots.size()) || option < 0 ||
        option >= static_cast<int>(options.size())) {
        spdlog::warn("RiftRules: a saved tower names plot {} and option {}; skipped", plot_at, option);
        return nullptr;
    }
    TowerPlot* plot = plots[static_cast<std::size_t>(plot_at)];
    const auto built = battle.tower_plots();
    if (!plot || std::any_of(built.begin(), built.end(), [plot](const auto& line) { return line.second == plot; })) {
        spdlog::warn("RiftRules: a saved tower's plot {} is taken; skipped", plot_at);
        return nullptr;
    }
    const TowerOption& chosen = options[static_cast<std::size_t>(option)];
    SceneMaker make = battle.scene_opener ? battle.scene_opener(chosen.scene) : SceneMaker{};
    std::unique_ptr<engine::Node> node = make ? make() : nullptr;
    auto* tower = dynamic_cast<BasicTower*>(node.get());
    engine::Node* root = battle.field().root;
    if (!tower || !root) {
        spdlog::warn("RiftRules: no tower scene at '{}'; a saved tower is lost", chosen.scene);
        return nullptr;
    }
    const int build_cost = fields::whole(entry, "build_cost", chosen.cost, 0, COUNT_MAX);
    const int upgrade_spent = fields::whole(entry, "upgrade_spent", 0, 0, COUNT_MAX);
    tower->set_z_index(1);
    if (RunModifiers* mods = battle.run_mods()) tower->run_mods = engine::NodeRef<RunModifiers>(*mods);
    tower->set_position(plot->position());
    root->add_child_node(std::move(node));
    // Its standing investment, so that a sale refunds what it cost; nothing is paid.
    battle.edit_ledger().book_build(*tower, *plot, build_cost + upgrade_spent);
    plot->mark_built();
    // The screen hears it as a built tower (its click, its card); the AUTO below stands.
    battle.tower_built.emit(*tower, *plot);
    const int level = fields::whole(entry, "level", 1, 1, BasicTower::MAX_UPGRADE_LEVEL);
    for (int step = 1; step < level; ++step) tower->apply_upgrade();
    tower->target_mode = fields::whole(entry, "target_mode", tower->target_mode, 0, TARGET_MODE_MAX);
    tower->auto_overcharge = fields::flag(entry, "auto_overcharge", false);
    return tower;
}

bool RiftRules::resume_saved_descent(Battle& battle) {
    // (1) The file, or a new descent.
    const RiftRunSave::Saved saved = run_save.read();
    if (saved.empty()) return false;
    BattleState& state = battle.edit_state();
    // (2) Where the descent stood.
    const bool wave_started = fields::flag(saved, "wave_started");
    state.wave_index = fields::whole(saved, "wave", 0, 0, WAVE_MAX);
    waves_survived = fields::whole(saved, "waves_survived", 0, 0, WAVE_MAX);
    state.lives = fields::whole(saved, "lives", state.starting_lives, 1, LIVES_MAX);
    state.lives_lost_this_run = fields::whole(saved, "lives_lost", 0);
    run_shards_earned = fields::whole(saved, "shards_earned", 0);
    new_best = fields::flag(saved, "new_best");
    spawn_serial = fields::whole(saved, "spawn_serial", 0);
    // (3) The generator: the seed resets the state, so the state comes second.
    rift_rng.set_seed(fields::big_whole(saved, "rng_seed"));
    rift_rng.set_state(fields::big_whole(saved, "rng_state"));
    // (4) The descent keeps its own tide.
    if (const int tide = fields::whole(saved, "tide", 0); tide != tide_number) set_tide(battle, tide);
    relic_due = fields::flag(saved, "relic_due");
    new_tidemark = fields::flag(saved, "new_tidemark");
    RunModifiers* mods = battle.run_mods();
    // (5) The boons, without their one-off effects or the purchase signal.
    if (mods) {
        const nlohmann::json* stacks = member(saved, "boon_stacks");
        for (const std::string& id : ids_in(saved, "boons_taken")) {
            const Boon& row = rift_boon_data::by_id(id);
            if (row.empty()) {
                spdlog::warn("RiftRules: the saved descent holds an unknown boon '{}'; skipped", id);
                continue;
            }
            if (mods->has_boon(id)) continue;
            const int count = stacks && stacks->is_object() ? fields::whole(*stacks, id, 1, 1, row.stack_cap()) : 1;
            mods->restore_boon(row.record(), count);
        }
        // (6) The mutations, with their cycle.
        std::vector<ModifierRecord> rows;
        for (const std::string& id : ids_in(saved, "mutations")) {
            const rift_mutation_data::Mutation& row = rift_mutation_data::by_id(id);
            if (row.empty())
                spdlog::warn("RiftRules: the saved descent holds an unknown mutation '{}'; skipped", id);
            else
                rows.push_back(row.record());
        }
        const int cycle_start = fields::whole(saved, "mutation_cycle_start", 0);
        if (rows.empty())
            mods->clear_mutations();
        else
            mods->set_mutations(rows, cycle_start);
    }
    // (7) The purse.
    battle.add_gold(static_cast<long long>(fields::whole(saved, "shards", battle.settings().starting_gold)) -
                    battle.gold());
    // (8, 9) AUTO for new towers, then the towers.
    auto_overcharge_all = fields::flag(saved, "auto_overcharge_all");
    if (const nlohmann::json* towers = member(saved, "towers"); towers && towers->is_array()) {
        const std::vector<TowerPlot*> plots = plot_list(battle);
        for (const nlohmann::json& entry : *towers)
            if (entry.is_object()) restore_tower(battle, entry, plots);
    }
    // (10) The site factors over the restored towers.
    apply_site_mults(battle);
    // (11) The equipped abilities' cooldowns.
    if (const nlohmann::json* cooldowns = member(saved, "cooldowns"); cooldowns && cooldowns->is_object())
        for (auto& [id, seconds] : battle.abilities().cooldowns)
            seconds = std::max(0.0, fields::seconds(*cooldowns, id, seconds));
    // (12) The leaderboard run, its saved counts already credited.
    LeaderboardRun& run = state.leaderboard_run;
    run.kills = run.credited_kills = fields::whole(saved, "kills", 0);
    run.bosses = run.credited_bosses = fields::whole(saved, "bosses", 0);
    battle.services().resume_run(run, fields::text(saved, "run"));
    // (13) A wave left while it ran starts over, for a life; never the last one.
    int penalty = 0;
    if (wave_started) {
        penalty = std::min(balance::RIFT_RESUME_PENALTY_LIVES, state.lives - 1);
        if (penalty > 0) {
            state.lives -= penalty;
            state.lives_lost_this_run += penalty;
            battle.services().add_stat("lives_lost", penalty);
        }
    }
    // (15) An owed offer is owed still, unless its wave starts over.
    boon_offer_due = !wave_started && fields::flag(saved, "boon_offer_due");
    // (16) The countdown.
    // No break runs longer than a whole one; a damaged number never stalls the descent.
    const double left = std::min(fields::seconds(saved, "break_left", 0.0), RIFT_WAVE_BREAK_SECONDS);
    battle.arm_next_wave(wave_started ? RIFT_WAVE_BREAK_SECONDS : std::max(left, RIFT_RESUME_MIN_BREAK));
    // (17) The resumed state as a break save: the penalty is paid once.
    save_run(battle);
    spdlog::info("RiftRules: resumed a saved descent at wave {} with {} lives{}", state.wave_index, state.lives,
                 penalty > 0 ? fmt::format(" ({} lost to the restarted wave)", penalty) : std::string());
    // (14, 18, 19) The lives meter, the notice and an owed offer are the screen's.
    descent_resumed.emit(penalty);
    return true;
}

}  // namespace game
