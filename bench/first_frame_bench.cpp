// Time from process start to the first presented frame, each run in a fresh process:
// a bare SDL window with a GL context cleared and swapped once (the yardstick), and the
// game's start-up path (video, the window with its canvas, one frame through the scene
// renderer, then the audio device, in run_app's order). "audio_first" opens the audio
// device before the window, as start-up used to. Needs a display (run under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "game/app/runtime_setup.h"

extern char** environ;

namespace {

constexpr const char* MODE_VAR = "FIRST_FRAME_CHILD";
constexpr const char* PIPE_VAR = "FIRST_FRAME_PIPE";

void report_presented() {
    const char* fd = std::getenv(PIPE_VAR);
    if (!fd) return;
    const char byte = 1;
    (void)!write(std::atoi(fd), &byte, 1);
}

void bare_first_frame() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) return;
    SDL_GLContext gl = SDL_GL_CreateContext(w);
    if (!gl) return;
    glClearColor(0.1f, 0.1f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    report_presented();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(w);
    SDL_Quit();
}

void game_first_frame(bool audio_first) {
    engine::AudioServer audio(game::bus_layout());
    if (audio_first) audio.open_device();
    if (!engine::Window::start_video()) return;
    {
        auto window = engine::Window::open(engine::WindowSettings{});
        if (!window) return;
        engine::SceneTree tree;
        engine::SceneRenderer renderer;
        tree.set_draw_callback([&](engine::SceneTree& t) {
            renderer.draw(t.root(), window->begin_frame(engine::Color(0.1, 0.1, 0.1)));
            window->end_frame();
        });
        tree.step(1.0 / 60.0);
        window->present();
        report_presented();
        if (!audio_first) audio.open_device();
        tree.set_draw_callback(nullptr);
    }
    audio.close_device();
    SDL_Quit();
}

// Spawns this program in the given mode; the time until it reports its first frame.
double spawn_ms(const char* mode, bool& ok) {
    int fds[2];
    if (pipe(fds) != 0) return ok = false, 0.0;
    const std::string mode_env = std::string(MODE_VAR) + "=" + mode;
    const std::string pipe_env = std::string(PIPE_VAR) + "=" + std::to_string(fds[1]);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(mode_env.c_str()));
    env.push_back(const_cast<char*>(pipe_env.c_str()));
    env.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, env.data()) != 0) {
        close(fds[0]);
        close(fds[1]);
        return ok = false, 0.0;
    }
    close(fds[1]);
    char byte = 0;
    ok = read(fds[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double, std::milli>(end - start).count();
}

void first_frame(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        bool ok = false;
        const double ms = spawn_ms(mode, ok);
        if (!ok) {
            state.SkipWithError("the child showed no frame (run under xvfb-run)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_FirstFrameBareWindow(benchmark::State& state) { first_frame(state, "bare"); }
void BM_FirstFrameGame(benchmark::State& state) { first_frame(state, "game"); }
void BM_FirstFrameGameAudioFirst(benchmark::State& state) { first_frame(state, "audio_first"); }
BENCHMARK(BM_FirstFrameBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameGameAudioFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// A child started by the benchmark does its one run and leaves; otherwise the benchmarks run.
int main(int argc, char** argv) {
    if (const char* mode = std::getenv(MODE_VAR)) {
        if (std::strcmp(mode, "bare") == 0)
            bare_first_frame();
        else
            game_first_frame(std::strcmp(mode, "audio_first") == 0);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
