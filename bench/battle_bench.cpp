// A whole campaign battle through its stage driver: stage 1 with 40 towers of the four kinds on
// plots of its own, 500 enemies from the stage's enemy scene along the road (1,000 and 2,000 too,
// for the logic's growth) and 300 shots in flight. One iteration is one frame: logic alone, and
// logic with the frame recorded for drawing. Then all 50 stages played headless by one scripted
// policy, reported as battle seconds simulated per wall second, and one frame of a Maelstrom
// descent at wave 40.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/cached_cast.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/path_follower.h"
#include "engine/io/content.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "game/app/scene_types.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/basic_projectile.h"
#include "game/battle/basic_tower.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/creature_library.h"
#include "game/stage/battle_script.h"
#include "game/stage/stage_screen.h"

namespace {

constexpr int TOWERS = 40;
constexpr int ENEMIES = 500;
constexpr int IN_FLIGHT = 300;
constexpr double FRAME = 1.0 / 60.0;

// The content, the caches and a tree that loads stage scenes as the game does, without services.
struct Battlefield {
    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    engine::SceneTypeRegistry types;
    game::CreatureLibrary* library = nullptr;

    Battlefield() {
        tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
        library = &tree.root().add_child<game::CreatureLibrary>(content, 5);
        game::register_scene_types(
            types, {.picture = [this](std::string_view path) { return textures.load(path); },
                    .frame_sets = [this](std::string_view path) { return library->frame_sets().load(path); },
                    .content = &content});
    }
    ~Battlefield() {
        tree.set_current_scene(std::make_unique<engine::Node>("Empty"));
        tree.step(0.0);
    }

    std::unique_ptr<engine::Node> stage(int number) { return scene("scenes/levels/stage_" + std::to_string(number)); }
    std::unique_ptr<engine::Node> scene(const std::string& path) {
        const auto text = content.read(path + ".json");
        return text ? engine::SceneLoader(types).load_text(*text, path) : nullptr;
    }
};

struct BusyBattle : Battlefield {
    game::StageScreen* level = nullptr;
    engine::Random rng{17};

    explicit BusyBattle(int enemies = ENEMIES) {
        std::unique_ptr<engine::Node> root = stage(1);
        level = dynamic_cast<game::StageScreen*>(root.get());
        if (!level) return;
        // Forty plots of its own, in a grid over the field.
        auto* spots = level->find<engine::Node2D>("PlacementSpots", false);
        for (int i = 0; i < TOWERS; ++i)
            spots->add_child<engine::Node2D>("Bench" + std::to_string(i))
                .set_position({120.0 + (i % 8) * 240.0, 130.0 + (i / 8) * 200.0});
        tree.set_current_scene(std::move(root));
        tree.step(FRAME);
        level->battle().add_gold(1'000'000);
        const auto plots = level->plots();
        for (std::size_t i = plots.size() - TOWERS; i < plots.size(); ++i) {
            level->on_plot_clicked(*plots[i].plot);
            level->on_tower_option_pressed(static_cast<int>(i % 4));
        }
        // Enemies that live through the whole run, spread along the road.
        level->battle().start_wave_now();
        level->spawn_timer()->stop();
        level->battle().edit_state().current_plan.hp = 1e12;
        // Slow enough that none reaches the gate in a long run: a fast frame runs more iterations,
        // and the road would empty as it ran (walking costs the same at any pace).
        level->battle().edit_state().current_plan.speed = 4.0;
        // Any that reach the gate cost no battle: the frame timed is a running one.
        level->battle().edit_state().lives = 1'000'000;
        for (int i = 0; i < enemies; ++i) {
            level->battle().spawn_enemy();
            auto* enemy = static_cast<game::BasicEnemy*>(level->battle().enemies().back());
            if (auto* follower = enemy->path_follow.get()) follower->set_progress_px(rng.range_real(0.0, 1800.0));
        }
        for (int i = 0; i < 60; ++i) step();
    }

    std::size_t flying() const {
        std::size_t n = 0;
        for (const auto& c : level->children())
            if (engine::cached_cast<game::Projectile>(c.get()) && !c->is_queued_for_deletion()) ++n;
        return n;
    }

    void top_up() {
        const auto enemies = level->battle().enemies();
        if (enemies.empty()) return;
        for (std::size_t n = flying(); n < IN_FLIGHT; ++n) {
            auto shot = std::make_unique<game::BasicProjectile>();
            shot->target = static_cast<engine::Area2D*>(
                enemies[static_cast<std::size_t>(rng.range_int(0, static_cast<int>(enemies.size()) - 1))]);
            shot->damage = 1.0;
            shot->speed = 250.0;
            shot->run_mods = level->battle().run_mods();
            shot->set_position({rng.real() < 0.5 ? -300.0 : 2220.0, rng.range_real(0, 1080)});
            level->add_child_node(std::move(shot));
        }
    }

    void step() {
        top_up();
        tree.step(FRAME);
    }
    // One frame with the top-up left out of the time: counting and making shots is the
    // bench's own work, not the game's.
    void step(benchmark::State& state) {
        state.PauseTiming();
        top_up();
        state.ResumeTiming();
        tree.step(FRAME);
    }
};

void report(benchmark::State& state, const BusyBattle& b) {
    state.counters["enemies"] = static_cast<double>(b.level->battle().enemies().size());
    state.counters["towers"] = static_cast<double>(b.level->battle().tower_plots().size());
    state.counters["shots_in_flight"] = static_cast<double>(b.flying());
}

void BM_BattleFrameLogic(benchmark::State& state) {
    BusyBattle b(static_cast<int>(state.range(0)));
    if (!b.level) {
        state.SkipWithError("stage 1 did not load as a battle");
        return;
    }
    for (auto _ : state) b.step(state);
    if (b.level->battle().state().level_over) state.SkipWithError("the battle ended during the run");
    report(state, b);
}
// 500 enemies as the drawing row has them, and 1,000 and 2,000 for the growth.
BENCHMARK(BM_BattleFrameLogic)->Arg(ENEMIES)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_BattleFrameLogicAndDrawing(benchmark::State& state) {
    BusyBattle b;
    if (!b.level) {
        state.SkipWithError("stage 1 did not load as a battle");
        return;
    }
    engine::SceneRenderer renderer;
    engine::RecordingCanvas canvas;
    for (auto _ : state) {
        b.step(state);
        // Each frame starts the record afresh, as the window's canvas does; kept records would
        // time the canvas's own growth.
        canvas.begin_frame({1920, 1080}, engine::Color::black());
        renderer.draw(b.tree.root(), canvas);
    }
    if (b.level->battle().state().level_over) state.SkipWithError("the battle ended during the run");
    report(state, b);
}
BENCHMARK(BM_BattleFrameLogicAndDrawing)->Unit(benchmark::kMillisecond);

// A descent of the Maelstrom at wave 40: its twelve plots built with the four kinds and raised
// to the top tier, and the wave's creatures on both arms, spread along them and living through
// the run. One iteration is one frame of logic.
struct DeepDescent : Battlefield {
    static constexpr int WAVE = 40;
    game::StageScreen* level = nullptr;
    engine::Random rng{23};

    DeepDescent() {
        std::unique_ptr<engine::Node> root = scene("scenes/levels/rift");
        level = dynamic_cast<game::StageScreen*>(root.get());
        if (!level) return;
        tree.set_current_scene(std::move(root));
        tree.step(FRAME);
        game::Battle& battle = level->battle();
        battle.add_gold(1'000'000);
        const auto plots = level->plots();
        for (std::size_t i = 0; i < plots.size(); ++i) {
            level->on_plot_clicked(*plots[i].plot);
            level->on_tower_option_pressed(static_cast<int>(i % 4));
        }
        for (int round = 0; round < 4; ++round)
            for (const game::BattlePlot& plot : level->plots())
                if (auto* tower = dynamic_cast<game::BasicTower*>(plot.tower)) battle.upgrade(*tower);
        // One descent every run: the wave's mutations come from the descent's generator.
        if (auto* rift = dynamic_cast<game::RiftScreen*>(level)) rift->rift().rift_rng.set_seed(23);
        battle.edit_state().wave_index = WAVE - 1;
        battle.start_wave_now();
        level->spawn_timer()->stop();
        // The wave's creatures live through the run and walk slowly enough that none reaches the
        // eye in a long run (walking costs the same at any pace): the arms are shorter than the
        // campaign's road, and a fast frame runs tens of thousands of iterations.
        battle.edit_state().current_plan.hp = 1e12;
        battle.edit_state().current_plan.speed = 0.25;
        battle.edit_state().lives = 1'000'000;
        const int count = battle.state().enemies_to_spawn_this_wave;
        for (int i = 0; i < count; ++i) {
            battle.spawn_enemy();
            auto* enemy = static_cast<game::BasicEnemy*>(battle.enemies().back());
            // Spread along its own arm, short of the eye.
            if (auto* follower = enemy->path_follow.get()) follower->set_progress_ratio(rng.range_real(0.0, 0.9));
        }
        for (int i = 0; i < 60; ++i) tree.step(FRAME);
    }
};

void BM_DescentFrameAtWaveForty(benchmark::State& state) {
    DeepDescent d;
    if (!d.level) {
        state.SkipWithError("the Maelstrom did not load as a battle");
        return;
    }
    for (auto _ : state) d.tree.step(FRAME);
    if (d.level->battle().state().level_over) state.SkipWithError("the descent ended during the run");
    state.counters["enemies"] = static_cast<double>(d.level->battle().enemies().size());
    state.counters["towers"] = static_cast<double>(d.level->battle().tower_plots().size());
}
BENCHMARK(BM_DescentFrameAtWaveForty)->Unit(benchmark::kMillisecond);

// One policy for every stage: a Basic Tower on each plot in turn, then each raised in turn.
game::BattleScript build_everywhere() {
    game::BattleScript script;
    for (int plot = 0; plot < 11; ++plot) script.actions.push_back({.wave = 0, .plot = plot, .build = 0});
    for (int round = 0; round < 2; ++round)
        for (int plot = 0; plot < 11; ++plot) script.actions.push_back({.wave = 1, .plot = plot});
    return script;
}

void BM_FiftyStagesHeadless(benchmark::State& state) {
    double battle_sec = 0.0;
    double wall_sec = 0.0;
    int won = 0;
    // One tree for every stage, as the game keeps its caches from battle to battle.
    Battlefield field;
    for (auto _ : state) {
        for (int number = 1; number <= 50; ++number) {
            auto& player = field.tree.root().add_child<game::ScriptedPlayer>(build_everywhere());
            std::unique_ptr<engine::Node> root = field.stage(number);
            auto* level = dynamic_cast<game::StageScreen*>(root.get());
            if (!level) continue;
            field.tree.set_current_scene(std::move(root));
            const auto start = std::chrono::steady_clock::now();
            for (long frame = 0; frame < 60L * 60 * 60 && !level->level_over(); ++frame) {
                field.tree.set_time_scale(level->is_ready() ? 2.0 : 1.0);
                battle_sec += FRAME * field.tree.time_scale();
                field.tree.step(FRAME);
            }
            wall_sec += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            won += level->outcome() == game::BattleOutcome::Victory;
            player.queue_free();
        }
    }
    state.counters["battle_s_per_wall_s"] = wall_sec > 0.0 ? battle_sec / wall_sec : 0.0;
    state.counters["battle_s"] = battle_sec;
    state.counters["stages_won"] = won;
}
BENCHMARK(BM_FiftyStagesHeadless)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
