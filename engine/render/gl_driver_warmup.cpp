#include "engine/render/gl_driver_warmup.h"

#include <dlfcn.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace engine {

namespace {

// The few Xlib and GLX entry points the warm-up needs, looked up at run time as SDL does,
// so that the game links neither library.
using InitThreads = int (*)();
using OpenDisplay = void* (*)(const char*);
using CloseDisplay = int (*)(void*);
using DefaultScreen = int (*)(void*);
using Free = int (*)(void*);
using ChooseFbConfig = void** (*)(void*, int, const int*, int*);

constexpr int GLX_X_RENDERABLE = 0x8012;
constexpr int GLX_DRAWABLE_TYPE = 0x8010;
constexpr int GLX_WINDOW_BIT = 0x0001;
constexpr int GLX_RENDER_TYPE = 0x8011;
constexpr int GLX_RGBA_BIT = 0x0001;
constexpr int GLX_DOUBLEBUFFER = 5;
constexpr int NONE = 0;

}  // namespace

struct GlDriverWarmup::State {
    std::thread worker;
    void* x11 = nullptr;
    void* gl = nullptr;
    void* display = nullptr;
    bool found = false;
    bool joined = false;

    // Xlib is used from two threads at once from here on (the worker's connection and SDL's):
    // it must know before either starts. Newer Xlib does so by itself; older needs the call.
    bool prepare() {
        x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        const auto init_threads = x11 ? reinterpret_cast<InitThreads>(dlsym(x11, "XInitThreads")) : nullptr;
        return init_threads && init_threads() != 0;
    }

    void run() {
        // The name SDL loads for a GL window on Linux.
        gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!gl) return;
        const auto open = reinterpret_cast<OpenDisplay>(dlsym(x11, "XOpenDisplay"));
        const auto screen_of = reinterpret_cast<DefaultScreen>(dlsym(x11, "XDefaultScreen"));
        const auto free = reinterpret_cast<Free>(dlsym(x11, "XFree"));
        const auto choose = reinterpret_cast<ChooseFbConfig>(dlsym(gl, "glXChooseFBConfig"));
        if (!open || !screen_of || !free || !choose) return;
        display = open(nullptr);
        if (!display) return;
        // clang-format off
        const int wanted[] = {GLX_X_RENDERABLE, 1,
                              GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                              GLX_RENDER_TYPE, GLX_RGBA_BIT,
                              GLX_DOUBLEBUFFER, 1,
                              NONE};
        // clang-format on
        int count = 0;
        // The first GLX request on a connection loads and starts the driver for its screen.
        void** configs = choose(display, screen_of(display), wanted, &count);
        found = configs && count > 0;
        if (configs) free(configs);
    }

    void join() {
        if (joined) return;
        joined = true;
        if (worker.joinable()) worker.join();
    }

    ~State() {
        join();
        if (display && x11)
            if (const auto close = reinterpret_cast<CloseDisplay>(dlsym(x11, "XCloseDisplay"))) close(display);
        // The libraries stay: the window's context holds them, and unloading a GL driver
        // within a process is not safe with every driver.
    }
};

bool gl_warmup_applies(const char* display, const char* video_driver) {
    if (!display || !*display) return false;
    return !video_driver || !*video_driver || std::strcmp(video_driver, "x11") == 0;
}

GlDriverWarmup::GlDriverWarmup() : state_(std::make_unique<State>()) {}

GlDriverWarmup::~GlDriverWarmup() = default;

std::unique_ptr<GlDriverWarmup> GlDriverWarmup::start() {
    if (!gl_warmup_applies(std::getenv("DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) return nullptr;
    std::unique_ptr<GlDriverWarmup> warmup(new GlDriverWarmup());
    State* state = warmup->state_.get();
    if (!state->prepare()) return nullptr;
    try {
        state->worker = std::thread([state] { state->run(); });
    } catch (const std::system_error& e) {
        spdlog::debug("GlDriverWarmup: no worker thread ({}); the window loads the driver itself", e.what());
        return nullptr;
    }
    return warmup;
}

bool GlDriverWarmup::wait() {
    state_->join();
    return state_->found;
}

}  // namespace engine
