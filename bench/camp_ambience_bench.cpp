// One frame of the camp map's zone ambience: the director over the ten zone panels with the
// view on the busiest zone (Hellscar: ten fires, four torches, its updraft, fall and clouds),
// and the same while the view scrolls between two panels so both run. Each iteration is one
// frame of logic and the drawing recorded (no GPU), so the figures are the processor's cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/scene_tree.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/ui/box_container.h"
#include "engine/ui/gui.h"
#include "engine/ui/rect_controls.h"
#include "engine/ui/scroll_container.h"
#include "game/camp/ambience_director.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr double PANEL = 1920.0;
constexpr int HELLSCAR = 7;

struct Map {
    Map() {
        gui.set_viewport_size({1920, 1080});
        auto& screen = tree.root().add_child<engine::Control>("Camp");
        screen.set_size({1920, 1080});
        scroller = &screen.add_child<engine::ScrollContainer>("SCROLLER");
        scroller->set_size({1920, 1080});
        auto& row = scroller->add_child<engine::HBoxContainer>("Row");
        row.add_theme_constant_override("separation", 0);
        for (int i = 0; i < 10; ++i) {
            auto& panel = row.add_child<engine::Control>("Zone" + std::to_string(i + 1));
            panel.set_custom_minimum_size({PANEL, 1080});
            panel.add_child<engine::TextureRect>("Picture").set_size({PANEL, 1080});
        }
        tree.step(FRAME);
        director = game::AmbienceDirector::install(screen, *scroller);
        director->set_seed(5);
    }
    int running() const {
        int n = 0;
        for (const auto& zone : director->zones()) n += zone.active;
        return n;
    }

    engine::SceneTree tree;
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    engine::ScrollContainer* scroller = nullptr;
    game::AmbienceDirector* director = nullptr;
    engine::SceneRenderer renderer;
    engine::RecordingCanvas canvas;
};

void run(benchmark::State& state, double scroll_x) {
    Map map;
    map.scroller->set_scroll({scroll_x, 0});
    for (int i = 0; i < 120; ++i) map.tree.step(FRAME);  // streams at their full count
    for (auto _ : state) {
        map.tree.step(FRAME);
        map.canvas.clear();
        map.renderer.draw(map.tree.root(), map.canvas);
        benchmark::DoNotOptimize(map.canvas.records().size());
    }
    state.counters["zones_running"] = map.running();
    state.counters["draw_calls"] = static_cast<double>(map.canvas.records().size());
}

// The view square on the busiest zone: it and the neighbours within the 700 px margin run.
void BM_BusiestZone(benchmark::State& state) { run(state, PANEL * HELLSCAR); }
// Halfway from Hellscar into the Abyss, as while scrolling.
void BM_TwoPanelsWhileScrolling(benchmark::State& state) { run(state, PANEL * HELLSCAR + PANEL / 2); }

}  // namespace

BENCHMARK(BM_BusiestZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPanelsWhileScrolling)->Unit(benchmark::kMillisecond);
