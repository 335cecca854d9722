// A wave on the road: 500 enemies walking a winding road of the battle, a share of them
// slowed, snared or frozen in ice at any time, every one hurt so its health bar shows.
// One iteration is one frame: BM_EnemyLogicFrame runs the frame's logic headless,
// BM_EnemyDrawFrame draws that field through the window backend (needs a display; run
// under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/geom/overlap_world.h"
#include "engine/geom/path_2d.h"
#include "engine/io/content.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window.h"
#include "engine/scene/scene_loader.h"
#include "game/battle/basic_enemy.h"
#include "game/battle/battle_scene_types.h"
#include "game/data/mob_stats.h"
#include "game/services/creature_library.h"

using namespace engine;

namespace {

constexpr int ENEMIES = 500;

// The creature's sheet when the build made one, else a plain stand-in of the same size.
game::FramesPtr skin(game::FrameSets& sets, const std::string& kind) {
    if (auto frames = sets.load("assets/characters/mob_pack/" + kind, true)) return frames;
    Image sheet(2400, 300);
    for (int y = 40; y < 290; ++y)
        for (int x = 0; x < 2400; ++x)
            if (std::abs(x % 300 - 150) < 60) sheet.set_color(x, y, Color(0.5, 0.6, 0.3));
    auto tex = std::make_shared<Texture>(std::move(sheet), "bench/" + kind);
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk", 10.0, true);
    for (int f = 0; f < 8; ++f) frames->add_frame("walk", TextureRegion{tex, Rect2(f * 300.0, 0, 300, 300)});
    sets.tag(frames, "assets/characters/mob_pack/" + kind, kind);
    return frames;
}

// The battle: a road winding across 1920 x 1080 and 500 enemies spread along it.
struct Wave {
    Content content;
    TextureCache textures{content};
    ShaderCache shaders{content};
    SceneTree tree;
    Node2D* field = nullptr;
    OverlapWorld* world = nullptr;
    std::vector<NodeRef<game::BasicEnemy>> enemies;
    Random rng{5};
    int frame = 0;

    Wave() {
        tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
        auto& library = tree.root().add_child<game::CreatureLibrary>(content, 5);
        auto root = std::make_unique<Node2D>("Battle");
        field = root.get();
        tree.set_current_scene(std::move(root));
        world = &field->add_child<OverlapWorld>();
        auto& road = field->add_child<Path2D>("Road");
        Curve2D& curve = road.ensure_curve();
        for (int i = 0; i <= 12; ++i)
            curve.add_point({80.0 + 146.0 * i, 540.0 + 380.0 * std::sin(i * 1.1)}, {-50, 0}, {50, 0});
        auto& units = field->add_child<Node2D>("Units");
        units.set_y_sort_enabled(true);

        SceneTypeRegistry types;
        game::register_enemy_types(types, [&](std::string_view path) { return library.frame_sets().load(path); });
        const SceneLoader loader(types);
        const auto scene = content.resolve("scenes/enemies/basic_enemy", std::vector<std::string>{".json"});
        std::vector<game::FramesPtr> skins;
        for (const auto& row : game::mob_stats::PROFILES)
            skins.push_back(skin(library.frame_sets(), std::string(row.id)));
        const double length = curve.baked_length();
        for (int i = 0; i < ENEMIES; ++i) {
            auto node = scene ? loader.load_file(scene->file.string()) : nullptr;
            auto* enemy = dynamic_cast<game::BasicEnemy*>(node.get());
            if (!enemy) return;
            auto& follower = road.add_child<PathFollower>();
            follower.set_rotates(false);
            follower.set_loop(true);  // the wave walks round and round: no enemy ever leaves
            follower.set_progress_px(length * i / ENEMIES);
            enemy->path_follow = &follower;
            enemy->apply_appearance(skins[static_cast<std::size_t>(i) % skins.size()]);
            enemy->speed = 60.0 + rng.range_real(0.0, 40.0);
            enemy->max_health = 1e9;
            units.add_child_node(std::move(node));
            enemy->take_damage(1e9 * rng.range_real(0.05, 0.6));
            enemies.emplace_back(enemy);
        }
        tree.step(1.0 / 60.0);
    }

    // What the towers do to the wave each frame: frost bolts chill a few, rank-5 frost
    // hits freeze some, the snare holds one stretch of road, arrows chip at health.
    void hurt() {
        ++frame;
        for (int k = 0; k < 12; ++k) {
            auto& e = enemies[static_cast<std::size_t>(rng.range_int(0, ENEMIES - 1))];
            if (!e) continue;
            e->apply_slow(0.5, 2.0);
            e->take_damage(1.0);
        }
        if (frame % 20 == 0) {
            auto& e = enemies[static_cast<std::size_t>(rng.range_int(0, ENEMIES - 1))];
            if (e) e->apply_freeze(1.5);
        }
        for (std::size_t i = 0; i < enemies.size(); ++i)
            if (auto* e = enemies[i].get()) e->snare_factor = (i / 50) % 4 == 0 ? 0.6 : 1.0;
    }
};

void BM_EnemyLogicFrame(benchmark::State& state) {
    Wave wave;
    if (wave.enemies.size() != ENEMIES) {
        state.SkipWithError("no enemy scene in the content");
        return;
    }
    for (auto _ : state) {
        wave.hurt();
        wave.tree.step(1.0 / 60.0);
    }
    int frozen = 0;
    for (auto& e : wave.enemies) frozen += e && e->is_frozen();
    state.counters["frozen"] = frozen;
}
BENCHMARK(BM_EnemyLogicFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_EnemyDrawFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video (run under xvfb-run)");
        return;
    }
    WindowSettings ws;
    ws.width = 1920;
    ws.height = 1080;
    ws.hidden = true;
    ws.vsync = VsyncMode::Off;
    auto window = Window::open(ws);
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    Wave wave;
    if (wave.enemies.size() != ENEMIES) {
        state.SkipWithError("no enemy scene in the content");
        return;
    }
    for (int i = 0; i < 120; ++i) {  // a couple of seconds in: ice standing, bars shown
        wave.hurt();
        wave.tree.step(1.0 / 60.0);
    }
    SceneRenderer renderer;
    std::size_t draw_calls = 0;
    for (auto _ : state) {
        GlCanvas& canvas = window->begin_frame(Color(0.22, 0.27, 0.16));
        renderer.draw(wave.tree.root(), canvas);
        window->end_frame();  // waits for the GPU, so the time is the whole frame
        draw_calls = canvas.draw_calls();
    }
    state.counters["draw_calls"] = static_cast<double>(draw_calls);
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_EnemyDrawFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
