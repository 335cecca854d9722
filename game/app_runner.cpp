#include "game/app_runner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <string>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/platform/command_line.h"
#include "engine/platform/user_dir.h"
#include "game/services.h"

namespace game {

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;

int run_headless(engine::SceneTree& tree, long frames) {
    for (long i = 0; (frames < 0 || i < frames) && !tree.quit_requested(); ++i) tree.step(FRAME_SEC);
    return tree.exit_code();
}

int run_windowed(engine::SceneTree& tree) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("Gloamride: could not start the video system — {}", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Gloamride", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) {
        spdlog::error("Gloamride: could not open a window — {}", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!tree.quit_requested()) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev))
            if (ev.type == SDL_QUIT) tree.quit(0);
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(0.1, static_cast<double>(now - last) / freq);
        last = now;
        tree.step(dt);
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 0x1e, 0x10, 0x08, 0xff);
            SDL_RenderClear(renderer);
            SDL_RenderPresent(renderer);
        } else {
            SDL_Delay(16);
        }
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return tree.exit_code();
}

}  // namespace

int run_app(int argc, char** argv) {
    engine::log::init();
    const auto cl = engine::CommandLine::parse(argc, argv);
    long frames = -1;
    if (auto f = cl.value("--frames")) {
        try {
            frames = std::stol(*f);
        } catch (const std::exception&) {
            spdlog::warn("Gloamride: ignored --frames '{}' (not a number)", *f);
        }
    }
    const bool headless = cl.has("--headless") || cl.is_script_run();

    // The mixer outlives the tree and every player in it; headless runs mix nothing.
    engine::AudioServer audio;
    if (!headless) audio.open_device();
    engine::set_default_audio_server(&audio);
    struct DefaultServerReset {
        ~DefaultServerReset() { engine::set_default_audio_server(nullptr); }
    } reset_default_server;

    engine::SceneTree tree;
    tree.process_frame.connect([&audio](double) { audio.update(); });
    Services services(tree, engine::UserDir::from_environment());
    tree.set_current_scene(std::make_unique<engine::Node>("Boot"));

    const int code = headless ? run_headless(tree, frames) : run_windowed(tree);
    services.save_on_exit();
    spdlog::info("Gloamride: quitting after {} frames", tree.frame_count());
    return code;
}

}  // namespace game
