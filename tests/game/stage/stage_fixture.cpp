/*
 * Lets stage tests run a real stage scene with its outside services replaced by a recorder. The
 * stage calls RecordingServices, which writes most calls as text lines into a shared log and keeps
 * just enough state to answer later questions. Stage loads the scene, hands the recorder to it
 * before it enters the tree, and then advances time in fixed steps. Tests act through its helpers
 * and compare the log, in which lines starting with "?" are questions and the rest are actions.
 */
#include "game/stage/stage_fixture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "game/app/scene_types.h"
#include "game/battle/basic_enemy.h"

namespace battle_test {

int RecordingServices::get_stage_salvage(int stage) {
    note(fmt::format("? get_stage_salvage {}", stage));
    return salvage;
}
// One value serves every stage: salvage stored for stage 2 is also what a question about stage 3
// returns. The stage number survives only in the log.
void RecordingServices::set_stage_salvage(int stage, int gold) {
    note(fmt::format("set_stage_salvage {} {}", stage, gold));
    salvage = gold;
}
bool RecordingServices::is_level_completed(int stage) {
    note(fmt::format("? is_level_completed {}", stage));
    return completed;
}
bool RecordingServices::has_seen_stage_tutorial(int stage) {
    note(fmt::format("? has_seen_stage_tutorial {}", stage));
    return seen_briefing;
}
void RecordingServices::mark_stage_tutorial_seen(int stage) {
    note(fmt::format("mark_stage_tutorial_seen {}", stage));
    seen_briefing = true;
}
int RecordingServices::get_stars(int stage) {
    note(fmt::format("? get_stars {}", stage));
    return stars[stage];
}
// Stars only go up: 3 followed by 1 stays 3. The completed flag is shared, so finishing one stage
// makes is_level_completed true for all of them.
void RecordingServices::complete_level(int stage, int count) {
    note(fmt::format("complete_level {} {}", stage, count));
    stars[stage] = std::max(stars[stage], count);
    completed = true;
}
std::string RecordingServices::favour_carried() {
    note("? favour_carried");
    return favour;
}
// The quotes keep an empty id visible in the log, as carry_favour ''.
void RecordingServices::carry_favour(std::string_view id) {
    note(fmt::format("carry_favour '{}'", id));
    favour = id;
}
void RecordingServices::consume_favour(std::string_view companion, int rest_battles) {
    note(fmt::format("consume_favour {} {}", companion, rest_battles));
    favour.clear();
}
void RecordingServices::tick_rest() { note("tick_rest"); }
// Knows at most one favour, the one the test put in known_favour; any other id gets an empty
// result.
std::optional<game::BattleFavour> RecordingServices::favour_by_id(std::string_view id) {
    note(fmt::format("? favour_by_id {}", id));
    if (known_favour && known_favour->id == id) return known_favour;
    return std::nullopt;
}
void RecordingServices::add_stat(std::string_view key, std::int64_t amount) {
    note(fmt::format("add_stat {} {}", key, amount));
}
game::LeaderboardRun RecordingServices::begin_run(bool endless) {
    note(fmt::format("begin_run {}", endless ? "endless" : "campaign"));
    game::LeaderboardRun run;
    run.bucket = "normal";
    run.rift = endless;
    return run;
}
// A depth of zero or less is logged as the bare word, so expected logs must not carry a number
// there.
void RecordingServices::checkpoint(game::LeaderboardRun&, int depth) {
    note(depth > 0 ? fmt::format("checkpoint {}", depth) : std::string("checkpoint"));
}
void RecordingServices::resume_run(game::LeaderboardRun& run, std::string_view saved_id) {
    run.run = std::string(saved_id);
    note(fmt::format("resume_run {}", saved_id));
}
// Only a strictly higher wave is a record: with a best of 5, wave 5 returns false and wave 6
// returns true and becomes the new best.
bool RecordingServices::record_rift_wave(int wave) {
    note(fmt::format("record_rift_wave {}", wave));
    if (wave <= rift_best) return false;
    rift_best = wave;
    return true;
}
bool RecordingServices::record_tide_wave(int tide_number, int wave) {
    note(fmt::format("record_tide_wave {} {}", tide_number, wave));
    // A tide not seen before starts at 0 here, so its first wave above 0 counts as a record.
    int& best = tide_bests[tide_number];
    if (wave <= best) return false;
    best = wave;
    return true;
}
int RecordingServices::rift_best_wave() {
    note("? rift_best_wave");
    return rift_best;
}
int RecordingServices::rift_best_wave_legacy() {
    note("? rift_best_wave_legacy");
    return rift_legacy;
}
int RecordingServices::tide_best(int tide_number) {
    note(fmt::format("? tide_best {}", tide_number));
    // Looks the tide up without indexing, so asking about an unknown tide returns 0 and adds no
    // entry.
    const auto found = tide_bests.find(tide_number);
    return found == tide_bests.end() ? 0 : found->second;
}
int RecordingServices::current_tide() {
    note("? current_tide");
    return tide;
}
void RecordingServices::raise_stat(std::string_view key, std::int64_t value) {
    note(fmt::format("raise_stat {} {}", key, value));
}
void RecordingServices::play_rift(int wave) { note(fmt::format("play_rift {}", wave)); }
void RecordingServices::record_kill(game::LeaderboardRun& run) {
    ++run.kills;
    note("record_kill");
}
void RecordingServices::count_boss(game::LeaderboardRun& run) {
    ++run.bosses;
    note("count_boss");
}
void RecordingServices::finish_run(game::LeaderboardRun& run, std::string_view outcome, std::int64_t net_gold,
                                   bool flawless) {
    // As the leaderboard does: a run finishes once.
    if (run.finished) return;
    run.finished = true;
    note(fmt::format("finish_run {} {}{}", outcome, net_gold, flawless ? " flawless" : ""));
}
// Leaves no line in the log, so the check inside consume does not show up beside the consume
// entry.
bool RecordingServices::is_owned(std::string_view id) {
    const auto it = stock.find(id);
    return it != stock.end() && it->second > 0;
}
bool RecordingServices::consume(std::string_view id) {
    // Noted before the stock is checked, so refused attempts are logged too. Past the check the
    // item exists with a count above 0, so the decrement cannot go below zero.
    note(fmt::format("consume {}", id));
    if (consume_fails || !is_owned(id)) return false;
    --stock.find(id)->second;
    return true;
}
bool RecordingServices::dismiss_active_tip() {
    const bool was = tip_showing;
    tip_showing = false;
    // Logged only when a tip was really showing; a call with nothing to dismiss leaves no trace.
    if (was) note("dismiss_active_tip");
    return was;
}
void RecordingServices::play_stage_music(int stage) { note(fmt::format("play_stage_music {}", stage)); }
void RecordingServices::start_boss_music(double lead) { note(fmt::format("start_boss_music {}", lead)); }
void RecordingServices::end_boss_music() { note("end_boss_music"); }
const game::balance::Preset& RecordingServices::preset() { return game::balance::preset_of("normal"); }

Stage::Stage(int number, const std::function<void(game::StageScreen&, RecordingServices&)>& before)
    : Stage(fmt::format("scenes/levels/stage_{}", number), before) {}

Stage::Stage(const std::string& scene, const std::function<void(game::StageScreen&, RecordingServices&)>& before) {
    tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
    library = &tree.root().add_child<game::CreatureLibrary>(content, 7);
    // The callbacks capture this Stage and use its textures and library, so the library has to be
    // created before any scene is loaded.
    game::register_scene_types(
        types, {.picture = [this](std::string_view path) { return textures.load(path); },
                .frame_sets = [this](std::string_view path) { return library->frame_sets().load(path); },
                .content = &content});
    const engine::SceneLoader loader(types);
    const std::string& path = scene;
    const auto text = content.read(path + ".json");
    EXPECT_TRUE(text) << path;
    engine::SceneLoadReport report;
    // Unreadable text gives a null root, the cast of null gives null, and the constructor returns
    // early. A test then finds level null and must check it before using any helper.
    std::unique_ptr<engine::Node> root = text ? loader.load_text(*text, path, &report) : nullptr;
    level = dynamic_cast<game::StageScreen*>(root.get());
    EXPECT_NE(level, nullptr) << path;
    if (!level) return;
    auto fake = std::make_unique<RecordingServices>(log);
    // The plain pointer is taken before ownership moves to the level, so the test can still reach
    // the recorder while the level lives.
    services = fake.get();
    level->services = std::move(fake);
    // Runs before the scene enters the tree, so a test can set stock, salvage or a favour that the
    // stage will find when it starts.
    if (before) before(*level, *services);
    tree.set_current_scene(std::move(root));
}

Stage::~Stage() {
    // The driver goes first, while the library its enemies wear is still there.
    tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
    // Members are destroyed only after this body returns, so the library still exists during the
    // swap and this step, which advances no time.
    tree.step(0.0);
}

void Stage::run(double dt_sec, int frames) {
    for (int i = 0; i < frames; ++i) tree.step(dt_sec);
}

// The condition is tested before each step, so one that already holds costs no time, and once more
// after the last step. False means max_sec ran out first.
bool Stage::run_until(const std::function<bool()>& done, double max_sec) {
    for (double t = 0.0; t < max_sec; t += 1.0 / 60.0) {
        if (done()) return true;
        tree.step(1.0 / 60.0);
    }
    return done();
}

// The cast is unchecked, so every enemy in the battle has to be a BasicEnemy.
void Stage::kill_all() {
    for (engine::Node2D* enemy : level->battle().enemies()) static_cast<game::BasicEnemy*>(enemy)->take_damage(1e12);
}

void Stage::clear_wave() {
    level->battle().start_wave_now();
    // The condition does the killing itself: it runs before every step, so enemies that spawn
    // later in the wave die at the next check. A lost or finished level also stops the loop.
    run_until([this] {
        kill_all();
        return !level->battle().state().wave_in_progress || level->level_over();
    });
}

// Builds as a player does, by clicking the plot and pressing a menu option. The tower count is
// compared around the press: if it goes from 2 to 3 the last tower is returned, and if nothing was
// built the result is null. The plot index must be zero or more; one past the end returns null.
game::BasicTower* Stage::build(int plot, int slot) {
    const auto plots = level->plots();
    if (plot >= static_cast<int>(plots.size())) return nullptr;
    level->on_plot_clicked(*plots[static_cast<std::size_t>(plot)].plot);
    const std::size_t before = level->battle().tower_plots().size();
    level->on_tower_option_pressed(slot);
    const auto towers = level->battle().tower_plots();
    return towers.size() > before ? towers.back().first : nullptr;
}

// Returns the actions from index from onwards and drops the questions, so a test does not depend
// on how often the stage asks. A from at or past the end gives an empty list.
std::vector<std::string> calls_in(const std::vector<std::string>& log, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < log.size(); ++i)
        if (!log[i].starts_with("?")) out.push_back(log[i]);
    return out;
}

// The index counts lines of the full log, questions included, so a starting mark must come from
// log.size() and not from the size of an earlier result of this method.
std::vector<std::string> Stage::calls(std::size_t from) const { return calls_in(log, from); }

}  // namespace battle_test
