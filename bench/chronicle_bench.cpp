// Cost of the chronicle's content: building the whole entry list as the chronicle does on
// opening (the four tower scenes read and freed, every table walked; target: under 50 ms in
// release), and composing one page of each kind, the tower page with its tower and
// projectile scenes read and freed. And one frame of the open chronicle screen on a creature's
// page (the embers, the portrait's frame, the page and the controls stepped and drawn into a
// recording canvas; target: under 1 ms in release).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/user_dir.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_type_registry.h"
#include "engine/ui/gui.h"
#include "game/battle/tower_scene_types.h"
#include "game/progression/chronicle_screen.h"
#include "game/progression/encyclopedia_data.h"
#include "game/services/creature_library.h"
#include "game/services/level_manager.h"
#include "game/services/profile_manager.h"
#include "game/services/shop_manager.h"
#include "game/services/skill_manager.h"

namespace {

namespace ed = game::encyclopedia_data;

// A throw-away user folder under the system's temporary folder.
struct BenchDir {
    BenchDir() {
        path = std::filesystem::temp_directory_path() / ("gloamride_chronicle_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The packaged content, the tower types and a fresh profile's services.
struct Library {
    engine::Content content;
    engine::TextureCache textures{content};
    engine::ShaderCache shaders{content};
    engine::SceneTree tree;
    game::CreatureLibrary* creatures = nullptr;
    engine::SceneTypeRegistry types;
    BenchDir dir_path;
    engine::UserDir dir{dir_path.path};
    game::ProfileManager profiles{dir};
    game::LevelManager levels{profiles, dir};
    game::SkillManager skills{profiles, dir, levels};
    game::ShopManager shop{profiles, dir};

    Library() {
        tree.set_context({.content = &content, .textures = &textures, .shaders = &shaders});
        creatures = &tree.root().add_child<game::CreatureLibrary>(content, 5);
        game::register_tower_types(
            types, {.frame_sets = [this](std::string_view path) { return creatures->frame_sets().load(path); },
                    .content = &content});
    }

    ed::ChronicleSources sources() {
        ed::ChronicleSources s;
        s.open_scene = [this](const std::string& path) -> game::SceneMaker {
            const auto where = content.resolve(path, std::vector<std::string>{".json"});
            if (!where) return {};
            return [this, file = where->file.string()] { return engine::SceneLoader(types).load_file(file); };
        };
        s.load_frames = [this](std::string_view path) { return creatures->frame_sets().load(path, true); };
        s.load_picture = [this](std::string_view path) { return textures.load(path); };
        s.skills = &skills;
        s.shop = &shop;
        s.difficulty = &profiles.preset();
        return s;
    }
};

Library& library() {
    static Library lib;
    return lib;
}

void BM_ChronicleEntries(benchmark::State& state) {
    const ed::ChronicleSources sources = library().sources();
    for (auto _ : state) {
        auto list = ed::entries(sources);
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_ChronicleEntries)->Unit(benchmark::kMillisecond);

void BM_ChroniclePage(benchmark::State& state, std::string name) {
    const ed::ChronicleSources sources = library().sources();
    const auto list = ed::entries(sources);
    const ed::ChronicleEntry* entry = nullptr;
    for (const auto& e : list)
        if (e.name == name) entry = &e;
    if (!entry) {
        state.SkipWithError(("no entry " + name).c_str());
        return;
    }
    const auto facts = ed::stage_data(12);
    for (auto _ : state) {
        std::string text = ed::details(*entry, 12, 2, 4, true, facts, sources);
        benchmark::DoNotOptimize(text.data());
    }
}
// The open screen on the Stone Golem's page, its turn and fade played out: what each frame costs.
void BM_ChronicleFrame(benchmark::State& state) {
    Library& lib = library();
    auto& gui = lib.tree.root().add_child<engine::Gui>();
    auto& screen = gui.add_child<game::ChronicleScreen>(game::ScreenContext{}, lib.sources());
    screen.set_size({1920, 1080});
    constexpr double FRAME = 1.0 / 60.0;
    lib.tree.step(FRAME);
    screen.open_chapter("Bestiary");
    screen.select(12);
    for (int i = 0; i < 60; ++i) lib.tree.step(FRAME);
    engine::SceneRenderer renderer;
    engine::RecordingCanvas canvas;
    for (auto _ : state) {
        lib.tree.step(FRAME);
        canvas.clear();
        renderer.draw(lib.tree.root(), canvas);
        benchmark::DoNotOptimize(canvas.records().size());
    }
    state.counters["draw_calls"] = static_cast<double>(canvas.records().size());
    lib.tree.root().remove_child(gui);
}
BENCHMARK(BM_ChronicleFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_ChroniclePage, tower, std::string("Cannon Tower"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChroniclePage, creature, std::string("Stone Golem"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChroniclePage, boss, std::string("The Hollow King"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChroniclePage, talent, std::string("Flurry"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChroniclePage, ability, std::string("Last Stand"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ChroniclePage, supply, std::string("Area Bomb"))->Unit(benchmark::kMicrosecond);

}  // namespace
