// Time from process start to the first presented frame, each run in a fresh process:
// a bare SDL window with a GL context cleared and swapped once (the yardstick, bare_first_frame,
// a program that links SDL and the GL loader alone), and the
// game's start-up path (the GL driver loading on a worker, video, the window with its canvas,
// one frame through the scene renderer, then the audio device, in run_app's order). "audio_first" opens the audio
// device before the window, as start-up used to.
//
// The real starts run the game's own run_app on a new user folder: an empty one (a first
// start, the language welcome) and one with a language chosen and the intro seen (a
// returning player, the title). Their first frame is the first one presented that shows the
// screen (a frame of the plain clear colour alone does not count); each is paired with a bare
// window started just before it, so the load of a shared machine falls on both alike, and
// the ratio is of the two medians. Needs a display (run under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/scene_tree.h"
#include "engine/render/gl_driver_warmup.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/window.h"
#include "game/app/app_runner.h"
#include "game/app/runtime_setup.h"
#include "game/services/settings_manager.h"
#include "tests/support/presented_frame.h"

extern char** environ;

namespace {

constexpr const char* MODE_VAR = "FIRST_FRAME_CHILD";
constexpr const char* PIPE_VAR = "FIRST_FRAME_PIPE";
constexpr const char* FRAMES_VAR = "FIRST_FRAME_FRAMES";

void report_presented() {
    const char* fd = std::getenv(PIPE_VAR);
    if (!fd) return;
    const char byte = 1;
    (void)!write(std::atoi(fd), &byte, 1);
}

// Set in a child running the game's own start: its swaps are watched for the first frame
// that shows something besides the clear colour, or counted up to frames_to_run.
bool watch_real_start = false;
int frames_to_run = 0;
int frames_run = 0;

}  // namespace

// The game's swaps come here first (this program's own definition wins over SDL's), then go
// on to SDL's. In a real start's child, the first frame with a screen ends the run (or the
// last of the frames it was asked to run).
extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap sdl_swap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    const bool counting = frames_to_run > 0;
    const bool shows = watch_real_start && !counting && test_support::frame_shows_a_screen(window);
    if (sdl_swap) sdl_swap(window);
    if (!(shows || (counting && ++frames_run == frames_to_run))) return;
    glFinish();
    report_presented();
    std::_Exit(0);
}

namespace {

void game_first_frame(bool audio_first) {
    auto warmup = engine::GlDriverWarmup::start();
    engine::AudioServer audio(game::bus_layout());
    if (audio_first) audio.open_device();
    if (!engine::Window::start_video()) return;
    {
        auto window = engine::Window::open(engine::WindowSettings{});
        warmup.reset();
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

// The game's own start, on the user folder the parent made; leaves at its first frame.
int real_start() {
    watch_real_start = true;
    if (const char* frames = std::getenv(FRAMES_VAR)) frames_to_run = std::atoi(frames);
    char program[] = "gloamride";
    char* argv[] = {program, nullptr};
    return game::run_app(1, argv);
}

struct Child {
    bool ok = false;        // it reported its frame
    double ms = 0.0;        // from the spawn to that report
    double peak_mib = 0.0;  // its peak resident memory over its whole life
};

// Spawns a program (this one by default, in the given mode, with extra "NAME=value" settings
// in its environment) and waits for it to end.
Child spawn(const char* mode, const std::vector<std::string>& extra_env = {},
            std::vector<std::string> args = {"/proc/self/exe"}) {
    Child child;
    int fds[2];
    if (pipe(fds) != 0) return child;
    const std::string mode_env = std::string(MODE_VAR) + "=" + mode;
    const std::string pipe_env = std::string(PIPE_VAR) + "=" + std::to_string(fds[1]);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    env.push_back(const_cast<char*>(mode_env.c_str()));
    env.push_back(const_cast<char*>(pipe_env.c_str()));
    for (const std::string& e : extra_env) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    // What the children print (the game's log, the bare program's table) is not ours.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        close(fds[0]);
        close(fds[1]);
        return child;
    }
    close(fds[1]);
    char byte = 0;
    child.ok = read(fds[0], &byte, 1) == 1;
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    child.ms = std::chrono::duration<double, std::milli>(end - start).count();
    child.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return child;
}

// A program built beside this one.
std::string beside_this(const char* program) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / program).string();
}

// The yardstick, a program of its own that links SDL and the GL loader alone: run as a mode of
// this one, it would pay all of the game's libraries at its start too.
Child spawn_bare() { return spawn("bare", {}, {beside_this("bare_first_frame")}); }

void first_frame(benchmark::State& state, const char* mode) {
    for (auto _ : state) {
        const Child child = std::strcmp(mode, "bare") == 0 ? spawn_bare() : spawn(mode);
        const double ms = child.ms;
        if (!child.ok) {
            state.SkipWithError("the child showed no frame (run under xvfb-run)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

double median(std::vector<double> xs) {
    if (xs.empty()) return 0.0;
    std::sort(xs.begin(), xs.end());
    const std::size_t n = xs.size();
    return n % 2 ? xs[n / 2] : (xs[n / 2 - 1] + xs[n / 2]) / 2.0;
}

// A new user folder for one real start: empty, or with the settings a returning player has.
std::filesystem::path make_user_folder(bool returning) {
    std::string pattern = (std::filesystem::temp_directory_path() / "first_frame_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    const std::filesystem::path dir(pattern);
    if (returning)
        std::ofstream(dir / std::string(game::SettingsManager::SAVE_PATH))
            << R"({"language": "en", "language_selected": true, "cave_intro_completed": true})";
    return dir;
}

// Each iteration starts a bare window, then the game on a new user folder; the iteration's
// time is the game's, and the counters give both medians and their ratio.
void real_first_frame(benchmark::State& state, bool returning) {
    std::vector<double> bare;
    std::vector<double> ours;
    for (auto _ : state) {
        const Child bare_child = spawn_bare();
        bare.push_back(bare_child.ms);
        const std::filesystem::path dir = make_user_folder(returning);
        const Child child = spawn("real", {"GLOAMRIDE_USER_DIR=" + dir.string()});
        const double ms = child.ms;
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        if (!child.ok || !bare_child.ok || dir.empty()) {
            state.SkipWithError(
                "a child showed no frame (run under xvfb-run, with bare_first_frame built beside this)");
            return;
        }
        ours.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    const double b = median(bare);
    const double o = median(ours);
    state.counters["bare_ms"] = b;
    state.counters["ours_ms"] = o;
    state.counters["ratio"] = b > 0.0 ? o / b : 0.0;
}

void BM_FirstFrameBareWindow(benchmark::State& state) { first_frame(state, "bare"); }
void BM_FirstFrameGame(benchmark::State& state) { first_frame(state, "game"); }
void BM_FirstFrameGameAudioFirst(benchmark::State& state) { first_frame(state, "audio_first"); }
BENCHMARK(BM_FirstFrameBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameGameAudioFirst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak resident memory of 600 windowed frames of a first start (the welcome), against the
// bare program drawing 2,000 sprites (bare_gl_bench's row, a few seconds of it, in a process
// of its own); one of each an iteration.
void BM_PeakResidentFirstStart(benchmark::State& state) {
    const std::string bare_program = beside_this("bare_gl_bench");
    std::vector<double> bare;
    std::vector<double> ours;
    for (auto _ : state) {
        const Child sprites =
            spawn("none", {}, {bare_program, "--benchmark_filter=BM_BareGlFrame/2000/", "--benchmark_min_time=4"});
        const std::filesystem::path dir = make_user_folder(false);
        const Child game = spawn("real", {"GLOAMRIDE_USER_DIR=" + dir.string(), std::string(FRAMES_VAR) + "=600"});
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        if (!game.ok || sprites.peak_mib <= 0.0) {
            state.SkipWithError("a child did not run (run under xvfb-run, with bare_gl_bench built beside this)");
            return;
        }
        bare.push_back(sprites.peak_mib);
        ours.push_back(game.peak_mib);
        state.SetIterationTime(game.ms / 1000.0);
    }
    const double b = median(bare);
    const double o = median(ours);
    state.counters["bare_mib"] = b;
    state.counters["ours_mib"] = o;
    state.counters["ratio"] = b > 0.0 ? o / b : 0.0;
}
BENCHMARK(BM_PeakResidentFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The game's own main: a first start (the language welcome) and a returning player (the title).
void BM_FirstFrameWelcome(benchmark::State& state) { real_first_frame(state, false); }
void BM_FirstFrameReturning(benchmark::State& state) { real_first_frame(state, true); }
BENCHMARK(BM_FirstFrameWelcome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFrameReturning)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

// A child started by the benchmark does its one run and leaves; otherwise the benchmarks run.
int main(int argc, char** argv) {
    if (const char* mode = std::getenv(MODE_VAR)) {
        if (std::strcmp(mode, "real") == 0)
            return real_start();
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
