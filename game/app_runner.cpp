/*
 * Turns the command line into a running game and returns its exit code. run_app builds the audio
 * server, scene tree, content and services on its stack, in an order that lets each one outlive
 * what depends on it. It then hands the tree to one of two loops: fixed steps without a display,
 * or a window loop that polls input, steps by measured time and presents. Both loops end when the
 * tree is asked to quit, and the headless one can also stop at a frame limit. Saving comes after
 * the loop and before a possible restart.
 */
#include "game/app_runner.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/command_line.h"
#include "engine/platform/content.h"
#include "engine/platform/os_services.h"
#include "engine/platform/user_dir.h"
#include "engine/platform/window.h"
#include "engine/render/scene_renderer.h"
#include "game/services.h"
#include "game/settings_manager.h"
#include "game/window_video_backend.h"

namespace game {

namespace {

// Headless runs advance by this fixed step whatever the real time, so 60 steps make one second of
// game time.
constexpr double FRAME_SEC = 1.0 / 60.0;

// A negative count means no limit and 0 runs no step at all; a quit request ends the loop early in
// either case.
int run_headless(engine::SceneTree& tree, long frames) {
    for (long i = 0; (frames < 0 || i < frames) && !tree.quit_requested(); ++i) tree.step(FRAME_SEC);
    return tree.exit_code();
}

int run_windowed(engine::SceneTree& tree) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        spdlog::error("Gloamride: could not start the video system — {}", SDL_GetError());
        return 1;
    }
    // Stays 1 unless the loop is reached and finishes. The inner block destroys the renderer,
    // input and window before SDL_Quit runs below.
    int code = 1;
    {
        engine::WindowSettings settings;
        settings.fit = GLOAMRIDE_FEATURE_MOBILE ? engine::FitMode::Letterbox : engine::FitMode::Expand;
        auto window = engine::Window::open(settings);
        if (!window) {
            // This early return bypasses the SDL_Quit at the end, so the video system is shut down
            // here.
            SDL_Quit();
            return 1;
        }
        window->close_requested.connect([&tree] { tree.quit(0); });
        // The video settings take the window and the shader values from here on, and let
        // go of them before the window closes.
        WindowVideoBackend video(*window);
        CanvasGlobalsSink globals(window->canvas().globals());
        SettingsManager* video_settings = find_service<SettingsManager>(tree.root());
        if (video_settings) video_settings->attach_video(&video, &globals);
        // Declared after video and globals, so it is destroyed before them and the settings
        // service drops its pointers while both still exist.
        struct Detach {
            SettingsManager* service;
            ~Detach() {
                if (service) service->attach_video(nullptr, nullptr);
            }
        } detach{video_settings};
        engine::SdlInput input;
        std::vector<std::unique_ptr<engine::InputEvent>> events;
        engine::SceneRenderer renderer;
        // The callback holds references to locals of this block, which is why it is cleared after
        // the loop, before they go out of scope.
        tree.set_draw_callback([&](engine::SceneTree& t) {
            engine::GlCanvas& canvas = window->begin_frame(engine::Color::hex(0x1e1008));
            // Without the settings service the decorative clock simply runs.
            if (!video_settings) canvas.globals().set("motion_time", t.real_time_sec());
            renderer.draw(t.root(), canvas);
            window->end_frame();
        });
        Uint64 last = SDL_GetPerformanceCounter();
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        while (!tree.quit_requested()) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                // An event the window handles itself goes no further and is not turned into game
                // input.
                if (window->handle_event(ev)) continue;
                if (ev.type == SDL_QUIT) tree.quit(0);
                input.set_window_size(window->size());
                input.translate(ev, events);
            }
            // Input is pushed before the step, so this frame's step already has it.
            for (auto& e : events) tree.push_input(std::move(e));
            events.clear();
            const Uint64 now = SDL_GetPerformanceCounter();
            // A long stall is cut to 0.1 s: after a 2 s pause the game moves on by 0.1 s instead
            // of leaping, while a 0.03 s frame passes unchanged.
            const double dt = std::min(0.1, static_cast<double>(now - last) / freq);
            last = now;
            tree.step(dt);
            window->present();
            window->limit_frame_rate();
        }
        tree.set_draw_callback(nullptr);
        code = tree.exit_code();
    }
    SDL_Quit();
    return code;
}

}  // namespace

int run_app(int argc, char** argv) {
    engine::log::init();
    const auto cl = engine::CommandLine::parse(argc, argv);
    long frames = -1;
    if (auto f = cl.value("--frames")) {
        try {
            // stol throws for text without a leading number and for values out of range; frames
            // then keeps -1, meaning no limit.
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
    // Destroyed after the tree but before the mixer, since locals go in reverse order, so the
    // global pointer is cleared while the mixer still exists.
    struct DefaultServerReset {
        ~DefaultServerReset() { engine::set_default_audio_server(nullptr); }
    } reset_default_server;

    engine::SceneTree tree;
    tree.process_frame.connect([&audio](double) { audio.update(); });
    engine::SystemOsServices os(cl);
    engine::Content content;
    // Pictures and shaders load through the same content, mounted patch packs included.
    engine::set_default_content(&content);
    struct DefaultContentReset {
        ~DefaultContentReset() { engine::set_default_content(nullptr); }
    } reset_default_content;
    Platform platform{os, content};
    platform.audio = &audio;
    platform.has_display = !headless;
    Services services(tree, engine::UserDir::from_environment(), platform);
    tree.set_current_scene(std::make_unique<engine::Node>("Boot"));

    const int code = headless ? run_headless(tree, frames) : run_windowed(tree);
    // Must come before the restart call below, which does not return when it succeeds.
    services.save_on_exit();
    spdlog::info("Gloamride: quitting after {} frames", tree.frame_count());
    // Only returns when no restart was asked for (an update waits) or it failed.
    os.exec_restart_if_requested();
    return code;
}

}  // namespace game
