// Full frames at 1920 x 1080 through the window backend, presented every frame: animated
// sprites (500, 2,000 or 8,000) with 300 turning polygons, clear and present alone, and the
// battle's load with 200 text labels. bare_gl_bench draws the same quads as the yardstick.
// Needs a display (run under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>

#include "bench/thread_cpu.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/render/atlas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/text_layout.h"
#include "engine/render/window.h"

namespace {

using namespace engine;

class TurningPolygon : public Node2D {
public:
    void process(double dt_sec) override { set_rotation(rotation() + dt_sec); }
    void draw(Canvas& canvas) override {
        static const std::vector<Vec2> star{{0, -30}, {7, -9},   {29, -9}, {11, 4},   {18, 25},
                                            {0, 12},  {-18, 25}, {-11, 4}, {-29, -9}, {-7, -9}};
        canvas.draw_colored_polygon(star, Color(0.9, 0.6, 0.2, 0.8));
    }
};

class TextLabel : public Node2D {
public:
    TextLabel(FontPtr font, std::string text) : layout_(std::move(font), std::move(text)) {}
    void draw(Canvas& canvas) override {
        TextStyle style;
        style.outline_px = 1;
        canvas.draw_text(layout_, {}, style);
    }

private:
    TextLayout layout_;
};

double thread_cpu_ms() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

struct Load {
    int sprites = 0;
    int polygons = 0;
    int labels = 0;
    bool present = true;  // a shown window, swapped every frame; else hidden and offscreen only
};

void run_frames(benchmark::State& state, const Load& load) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video (run under xvfb-run)");
        return;
    }
    WindowSettings ws;
    ws.width = 1920;
    ws.height = 1080;
    ws.hidden = !load.present;
    ws.vsync = VsyncMode::Off;
    auto window = Window::open(ws);
    if (!window) {
        state.SkipWithError("no OpenGL 3.3 context");
        return;
    }
    SceneTree tree;
    Random rng(11);

    // Eight-frame walk cycles packed into one atlas page.
    AtlasPacker packer(1024);
    for (int i = 0; i < 8; ++i) {
        Image img(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                img.set_color(x, y, Color::from_hsv(i / 8.0, 0.7, 0.9, (x + y) % 7 ? 1.0 : 0.0));
        packer.add(std::move(img));
    }
    packer.pack();
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk", 12.0, true);
    for (std::size_t i = 0; i < packer.size(); ++i) frames->add_frame("walk", packer.region(i));

    auto& field = tree.root().add_child<Node2D>("Field");
    field.set_y_sort_enabled(true);
    for (int i = 0; i < load.sprites; ++i) {
        auto& s = field.add_child<AnimatedSprite>();
        s.set_frames(frames);
        s.set_position({rng.range_real(0, 1920), rng.range_real(0, 1080)});
        s.set_frame(static_cast<int>(rng.range_int(0, 7)));
        s.play("walk");
    }
    for (int i = 0; i < load.polygons; ++i) {
        auto& p = field.add_child<TurningPolygon>();
        p.set_position({rng.range_real(0, 1920), rng.range_real(0, 1080)});
    }
    auto& hud = tree.root().add_child<CanvasLayer>(15, "Hud");
    const FontPtr font = Font::default_font(18);
    for (int i = 0; i < load.labels; ++i) {
        auto& l = hud.add_child<TextLabel>(font, "Wave " + std::to_string(i) + " — gold " + std::to_string(i * 7));
        l.set_position({static_cast<double>(i % 10) * 190.0, static_cast<double>(i / 10) * 50.0});
    }

    SceneRenderer renderer;
    std::size_t draw_calls = 0;
    double driver_ms = 0.0;  // this thread's time in the GL driver at the frame's end
    tree.set_draw_callback([&](SceneTree& t) {
        GlCanvas& canvas = window->begin_frame(Color(0.1, 0.1, 0.1));
        renderer.draw(t.root(), canvas);
        const double before = thread_cpu_ms();
        window->end_frame();  // waits for the GPU, so the time is the whole frame
        driver_ms += thread_cpu_ms() - before;
        draw_calls = canvas.draw_calls();
    });
    const auto frame = [&] {
        tree.step(1.0 / 60.0);
        const double before = thread_cpu_ms();
        window->present();
        driver_ms += thread_cpu_ms() - before;
    };
    frame();  // warm the caches: text runs, uploads
    driver_ms = 0.0;
    double cpu_ms = 0.0;
    const bench::ThreadCpu threads_before = bench::thread_cpu();
    for (auto _ : state) {
        const double before = thread_cpu_ms();
        frame();
        cpu_ms += thread_cpu_ms() - before;
    }
    const bench::ThreadCpu threads_after = bench::thread_cpu();
    state.counters["draw_calls"] = static_cast<double>(draw_calls);
    // The main thread's own CPU time per frame (the GL driver's work on this thread included;
    // under Mesa's threaded dispatch, which Window::open asks for, most of the driver's work
    // runs on a thread of its own and is not in it).
    const auto frames_run = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cpu_ms"] = cpu_ms / frames_run;
    // The same without the driver's work at the frame's end (the final flush, the wait, the
    // swap): the game's own time, processing, walking the scene and building the batch.
    state.counters["engine_cpu_ms"] = (cpu_ms - driver_ms) / frames_run;
    // The CPU time per frame of the GL dispatch thread (the driver's vertex work) and of the
    // rasteriser's threads: on a shared machine they follow the work where the wall clock
    // follows the load.
    state.counters["driver_thread_ms"] = (threads_after.driver_ms - threads_before.driver_ms) / frames_run;
    state.counters["raster_cpu_ms"] = (threads_after.raster_ms - threads_before.raster_ms) / frames_run;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    tree.set_draw_callback(nullptr);
}

// sprites = 0 is clear and present alone; otherwise 300 turning polygons come with them.
void BM_RenderFrame(benchmark::State& state) {
    const auto sprites = static_cast<int>(state.range(0));
    run_frames(state, {sprites, sprites > 0 ? 300 : 0, 0, true});
}
BENCHMARK(BM_RenderFrame)->Arg(0)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The battle's load with the HUD: 2,000 sprites, 300 polygons and 200 outlined labels.
void BM_RenderFrameWithLabels(benchmark::State& state) { run_frames(state, {2000, 300, 200, state.range(0) != 0}); }
BENCHMARK(BM_RenderFrameWithLabels)->ArgName("present")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// 200 outlined labels alone, against sprites covering the same area. Each label draws one
// picture, its outline and its line's clear rows with it (about 4,850 px, the widest
// 194 x 27), so the 200 draw about 970,000 px, what 950 sprites of 32 x 32 do. The row
// used 650 before, counted from about 150 x 22 px a label, and so set the labels against
// two thirds of the pixels they draw.
void BM_RenderLabelsAlone(benchmark::State& state) { run_frames(state, {0, 0, 200, true}); }
BENCHMARK(BM_RenderLabelsAlone)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_RenderSpritesOfTheLabelsArea(benchmark::State& state) { run_frames(state, {950, 0, 0, true}); }
BENCHMARK(BM_RenderSpritesOfTheLabelsArea)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
