/*
 * Turns a JSON list of tower actions into a script, plays it against the running battle frame by
 * frame, and formats a one-line result. Parsing settles types and ranges, while facts about the
 * stage, such as how many plots it has, are checked when an action is played. Actions run strictly
 * in list order: one that is not yet due or affordable holds back those behind it, and one that
 * cannot be done is logged and dropped.
 */
#include "game/stage/battle_script.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/scene_tree.h"
#include "engine/io/json_store.h"
#include "game/battle/tower_plot.h"
#include "game/kit/screen_contracts.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

constexpr std::size_t MAX_ACTIONS = 10000;

}  // namespace

// Stops at the first problem, returning nothing and putting the reason in why; on success why is
// left as it was.
std::optional<BattleScript> parse_battle_script(std::string_view text, std::string& why) {
    const std::optional<nlohmann::json> doc = engine::parse_json(text);
    if (!doc || !doc->is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    int version = 0;
    if (!engine::take_int(*doc, "version", version) || version != BattleScript::VERSION) {
        why = fmt::format("\"version\" must be {}", BattleScript::VERSION);
        return std::nullopt;
    }
    BattleScript script;
    // An absent key keeps the struct's default, while a present key of the wrong type rejects the
    // script; "wave" and "time" below follow the same rule.
    if (doc->contains("call_waves_early") && !engine::take_bool(*doc, "call_waves_early", script.call_waves_early)) {
        why = "\"call_waves_early\" must be true or false";
        return std::nullopt;
    }
    const auto list = doc->find("actions");
    if (list == doc->end() || !list->is_array()) {
        why = "\"actions\" must be a list";
        return std::nullopt;
    }
    // Exactly 10000 actions pass; 10001 are refused.
    if (list->size() > MAX_ACTIONS) {
        why = fmt::format("more than {} actions", MAX_ACTIONS);
        return std::nullopt;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        // The index in the message counts from 0, so a fault in the third entry reads "action 2:
        // ...".
        const auto fail = [&](std::string_view what) {
            why = fmt::format("action {}: {}", i, what);
            return std::nullopt;
        };
        if (!entry.is_object()) return fail("not an object");
        ScriptAction action;
        // The parser does not know the stage, so plot 1000 passes here and play() drops it if the
        // stage has fewer plots.
        if (!engine::take_int(entry, "plot", action.plot, 0, 1000)) return fail("\"plot\" must be a plot index");
        if (entry.contains("wave") && !engine::take_int(entry, "wave", action.wave, 0, 1000))
            return fail("\"wave\" must be a wave number");
        if (entry.contains("time") && !engine::take_double(entry, "time", action.time_sec, 0.0, 1e6))
            return fail("\"time\" must be seconds");
        const bool builds = entry.contains("build");
        bool upgrades = false;
        if (entry.contains("upgrade") && !engine::take_bool(entry, "upgrade", upgrades))
            return fail("\"upgrade\" must be true or false");
        // Equal flags mean both or neither were asked for. A build with "upgrade": true is
        // refused, as is "upgrade": false alone; a build with "upgrade": false passes.
        if (builds == upgrades) return fail("needs either \"build\" or \"upgrade\": true");
        if (builds) {
            int slot = 0;
            if (!engine::take_int(entry, "build", slot, 0, 3)) return fail("\"build\" must be a tower slot 0 to 3");
            action.build = slot;
        }
        script.actions.push_back(action);
    }
    return script;
}

ScriptedPlayer::ScriptedPlayer(BattleScript script) : engine::Node("ScriptedPlayer"), script_(std::move(script)) {
    // It plays on while the briefing pauses the battle, to close it.
    set_process_mode(engine::ProcessMode::Always);
}

// Looked up afresh each frame, so no pointer to a finished battle is kept; null outside the tree
// or while another kind of scene is current.
StageScreen* ScriptedPlayer::level() const {
    return tree() ? dynamic_cast<StageScreen*>(tree()->current_scene()) : nullptr;
}

void ScriptedPlayer::process(double dt_sec) {
    StageScreen* battle = level();
    if (!battle || !battle->is_ready() || battle->level_over()) return;
    if (tree()->paused()) {
        // A headless player reads no briefing and takes no boon: an overlay of the battle that
        // answers the back request itself (the Maelstrom's boon offer) is closed that way.
        for (const auto& child : battle->children())
            if (auto* overlay = dynamic_cast<RequestsBack*>(child.get())) {
                overlay->request_back();
                // One overlay is closed per frame, and the loop is left at once because the
                // request may change the child list being walked.
                return;
            }
        battle->request_back();
        return;
    }
    // Paused frames return above, so script time leaves out briefings and offers. Several due
    // actions can run in one frame, until play() first answers false.
    battle_sec_ += dt_sec;
    while (next_ < script_.actions.size() && play(*battle, script_.actions[next_])) ++next_;
    // Comes after the actions, so towers affordable now are placed before the wave is called. It
    // does not wait for actions still pending, for instance one short of gold.
    if (script_.call_waves_early && !battle->battle().state().wave_in_progress &&
        battle->battle().state().enemies_alive == 0)
        battle->battle().start_wave_now();
}

// False means not yet, and the same action is tried again next frame; true means done or dropped,
// and the script moves on. Dropping keeps an impossible action from blocking the rest.
bool ScriptedPlayer::play(StageScreen& level, const ScriptAction& action) {
    // Both conditions must hold: with wave 3 and time 40, the action waits at 50 seconds in wave 2
    // and also at 35 seconds in wave 3.
    if (level.battle().state().wave_index < action.wave || battle_sec_ < action.time_sec) return false;
    const std::vector<BattlePlot> plots = level.plots();
    if (action.plot >= static_cast<int>(plots.size())) {
        spdlog::warn("ScriptedPlayer: no plot {} on this stage; action dropped", action.plot);
        return true;
    }
    const BattlePlot& plot = plots[static_cast<std::size_t>(action.plot)];
    if (action.build) {
        // Tested before the gold, so an occupied plot is dropped at once instead of waiting for
        // money it would never spend.
        if (plot.tower) {
            spdlog::warn("ScriptedPlayer: plot {} is built already; action dropped", action.plot);
            return true;
        }
        const int cost = level.battle().tower_options()[static_cast<std::size_t>(*action.build)].cost;
        if (level.battle().gold() < cost) return false;
        // The plot goes first because the option call receives just the slot number.
        level.on_plot_clicked(*plot.plot);
        level.on_tower_option_pressed(*action.build);
        return true;
    }
    auto* tower = dynamic_cast<BasicTower*>(plot.tower);
    // The cast yields null for an empty plot too, so an upgrade listed ahead of its build is
    // dropped, not held until the tower stands.
    if (!tower || !tower->can_upgrade()) {
        spdlog::warn("ScriptedPlayer: no tower on plot {} to raise; action dropped", action.plot);
        return true;
    }
    if (level.battle().gold() < tower->upgrade_cost()) return false;
    level.on_upgrade_requested(*tower);
    return true;
}

// Stars are worked out for a victory alone and stay 0 otherwise. A lost run might read "stage 4
// [hard] defeat | stars 0 | lives lost 20 | waves 7/10 | kills 83 | gold 45".
std::string battle_summary(const StageScreen& level, std::string_view difficulty) {
    std::string outcome = "running";
    int stars = 0;
    switch (level.outcome()) {
        case BattleOutcome::Victory:
            outcome = "victory";
            stars = game::CampaignRules::stars_for(level.battle().state().lives_lost_this_run,
                                                   level.battle().state().starting_lives);
            break;
        case BattleOutcome::Defeat:
            outcome = "defeat";
            break;
        case BattleOutcome::Left:
            outcome = "left";
            break;
        case BattleOutcome::Running:
            break;
    }
    return fmt::format("Battle summary: stage {} [{}] {} | stars {} | lives lost {} | waves {}/{} | kills {} | gold {}",
                       level.battle().settings().level_number, difficulty, outcome, stars,
                       level.battle().state().lives_lost_this_run, level.battle().state().wave_index,
                       level.battle().state().total_waves, level.kills(), level.battle().gold());
}

}  // namespace game
