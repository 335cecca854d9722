// The arrival into the camp, drawn in a window: the frame times while its greeting plays and
// at the change to the camp map. Each iteration is one whole arrival on a fresh user folder
// with fresh picture caches (as after a start), stepped at a fixed 60 frames a second of game
// time; every frame is timed from the start of its step to the end of its swap. Counters
// (medians over the iterations):
//   first_ms                           the greeting's first frame, behind the black curtain
//   greeting_p50_ms / greeting_max_ms  the greeting's other frames
//   change_max_ms                      the longest frame from the curtain closing to the
//                                      camp map's first 30 frames
// Needs a display (run under xvfb-run).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/window.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/front/defender_transition.h"
#include "game/kit/body_fonts.h"
#include "game/services/profile_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int CAMP_FRAMES = 30;

struct ArrivalTimes {
    double first_ms = 0;
    std::vector<double> greeting_ms;
    double change_max_ms = 0;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One arrival, from the change into it to the camp map's first frames.
ArrivalTimes arrive(engine::Window& window) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("arrival_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ArrivalTimes times;
    {
        engine::AudioServer audio(game::bus_layout());
        engine::Content content;
        engine::TextureCache pictures(content);
        engine::ShaderCache shaders(content);
        engine::SceneTree tree;
        tree.set_context({&content, &audio, &pictures, &shaders});
        engine::SystemOsServices os(engine::CommandLine{});
        game::Platform platform{os, content};
        platform.audio = &audio;
        platform.has_display = true;
        game::Services services(tree, engine::UserDir(folder), platform);
        game::body_fonts::install(content);
        engine::Gui& gui = game::add_input_stages(tree, engine::DESIGN_SIZE);
        const engine::FontTextMeasure fonts;
        gui.set_text_measure(&fonts);
        engine::SceneRenderer renderer;
        tree.set_draw_callback([&](engine::SceneTree& t) {
            renderer.draw(t.root(), window.begin_frame(engine::Color(0, 0, 0)));
            window.end_frame();
        });
        tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
        services.profiles().select_profile(1, "Wren", "normal");
        game::ScreenSwitcher& screens = services.screens();
        screens.change_to<game::DefenderTransition>(screens.context());

        const auto timed_step = [&] {
            const auto start = std::chrono::steady_clock::now();
            tree.step(FRAME);
            window.present();
            return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        };
        timed_step();  // the change into the arrival
        int camp_frames = 0;
        for (int frame = 0; frame < 60 * 10 && camp_frames < CAMP_FRAMES; ++frame) {
            const auto* arrival = dynamic_cast<const game::DefenderTransition*>(tree.current_scene());
            const bool greeting = arrival && !arrival->leaving();
            const double ms = timed_step();
            if (frame == 0)
                times.first_ms = ms;
            else if (greeting)
                times.greeting_ms.push_back(ms);
            else
                times.change_max_ms = std::max(times.change_max_ms, ms);
            if (screens.current_name() == game::screen_names::HOME_BASE) ++camp_frames;
        }
        tree.set_draw_callback(nullptr);
        gui.set_text_measure(nullptr);
    }
    std::filesystem::remove_all(folder);
    return times;
}

void BM_ArrivalFrames(benchmark::State& state) {
    if (!engine::Window::start_video()) {
        state.SkipWithError("no video system");
        return;
    }
    auto window = engine::Window::open(engine::WindowSettings{});
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    game::declare_shader_globals(window->canvas().globals());
    std::vector<double> first;
    std::vector<double> greeting_p50;
    std::vector<double> greeting_max;
    std::vector<double> change_max;
    for (auto _ : state) {
        const ArrivalTimes t = arrive(*window);
        first.push_back(t.first_ms);
        greeting_p50.push_back(median(t.greeting_ms));
        greeting_max.push_back(t.greeting_ms.empty() ? 0
                                                     : *std::max_element(t.greeting_ms.begin(), t.greeting_ms.end()));
        change_max.push_back(t.change_max_ms);
    }
    state.counters["first_ms"] = median(first);
    state.counters["greeting_p50_ms"] = median(greeting_p50);
    state.counters["greeting_max_ms"] = median(greeting_max);
    state.counters["change_max_ms"] = median(change_max);
}
BENCHMARK(BM_ArrivalFrames)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
