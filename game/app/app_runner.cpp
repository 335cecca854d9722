#include "game/app/app_runner.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/input/input_router.h"
#include "engine/input/sdl_input.h"
#include "engine/io/command_line.h"
#include "engine/io/content.h"
#include "engine/io/os_services.h"
#include "engine/io/process_memory.h"
#include "engine/io/user_dir.h"
#include "engine/render/gl_driver_warmup.h"
#include "engine/render/recording_canvas.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_cache.h"
#include "engine/render/texture_cache.h"
#include "engine/render/view_fit.h"
#include "engine/render/window.h"
#include "engine/ui/font_text_measure.h"
#include "engine/ui/gui.h"
#include "game/app/dev_menu_hooks.h"
#include "game/app/runtime_setup.h"
#include "game/devmenu/dev_menu.h"
#include "game/front/front_screens.h"
#include "game/kit/body_fonts.h"
#include "game/kit/default_theme.h"
#include "game/kit/palette.h"
#include "game/maelstrom/rift_run_save.h"
#include "game/maelstrom/rift_screen.h"
#include "game/services/find_service.h"
#include "game/services/level_manager.h"
#include "game/services/screen_switcher.h"
#include "game/services/services.h"
#include "game/services/settings_manager.h"
#include "game/services/window_video_backend.h"
#include "game/stage/battle_script.h"
#include "game/stage/stage_screen.h"

namespace game {

namespace {

constexpr double FRAME_SEC = 1.0 / 60.0;
constexpr const char* WINDOW_TITLE = "Gloamride";

// What the display module asked of the window: kept until the window opens, then applied at once.
// The design space always keeps its proportions (WINDOW_FIT); a touch screen asks for black bars.
struct WindowLook {
    engine::Window* window = nullptr;
    engine::FitMode fit = WINDOW_FIT;
    engine::Color clear = palette::INK;

    void set(bool keep_aspect, engine::Color colour) {
        if (keep_aspect) fit = engine::FitMode::Letterbox;
        clear = colour;
        if (window) window->set_fit_mode(fit);
    }
};

int run_headless(engine::SceneTree& tree, long frames) {
    for (long i = 0; (frames < 0 || i < frames) && !tree.quit_requested(); ++i) tree.step(FRAME_SEC);
    return tree.exit_code();
}

// What --stage, --script and --speed ask for; a bad value is an error before anything starts.
struct StageLaunch {
    std::optional<int> stage;
    // --maelstrom: a descent of the Maelstrom in place of a stage.
    bool maelstrom = false;
    std::optional<BattleScript> script;
    double speed = 1.0;
    std::string error;
};

StageLaunch read_stage_launch(const engine::CommandLine& cl, bool headless, long frames) {
    StageLaunch launch;
    if (cl.has("--stage") && !cl.value("--stage")) {
        launch.error = fmt::format("--stage needs a stage number from 1 to {}", LevelManager::FINAL_LEVEL);
        return launch;
    }
    if (auto text = cl.value("--stage")) {
        int stage = 0;
        std::istringstream in(*text);
        if (!(in >> stage) || !in.eof() || stage < 1 || stage > LevelManager::FINAL_LEVEL) {
            launch.error =
                fmt::format("--stage '{}' is not a stage number from 1 to {}", *text, LevelManager::FINAL_LEVEL);
            return launch;
        }
        launch.stage = stage;
    }
    launch.maelstrom = cl.has("--maelstrom");
    if (launch.maelstrom && launch.stage) {
        launch.error = "--maelstrom and --stage each open a battle: give one of them";
        return launch;
    }
    const bool battle = launch.stage || launch.maelstrom;
    if (auto text = cl.value("--speed")) {
        // The Maelstrom's speed button goes up to 3x, a stage's to 2x.
        const char* top = launch.maelstrom ? "3" : "2";
        if (*text == "1" || *text == "2" || *text == top) {
            launch.speed = std::stod(*text);
        } else {
            launch.error = fmt::format("--speed '{}' is not a battle speed (1 to {})", *text, top);
            return launch;
        }
    }
    const auto path = cl.value("--script");
    if (path && !battle) {
        launch.error = fmt::format("the battle script '{}' needs --stage N or --maelstrom to play on", *path);
        return launch;
    }
    if (headless && battle && frames == 0) {
        launch.error = "--frames 0 leaves the battle no frame to play";
        return launch;
    }
    if (!headless || !battle || !path) return launch;
    std::string why;
    const auto bytes = engine::read_named_file(*path, BattleScript::MAX_BYTES, why);
    if (!bytes) {
        launch.error = fmt::format("cannot read the battle script '{}': it {}", *path, why);
        return launch;
    }
    launch.script = parse_battle_script(*bytes, why);
    if (!launch.script) launch.error = fmt::format("the battle script '{}' is broken: {}", *path, why);
    return launch;
}

// Steps a headless battle until it ends (or the frame budget runs out) and prints its summary.
int run_headless_battle(engine::SceneTree& tree, long frames, double speed, std::string_view difficulty) {
    constexpr long BATTLE_FRAME_BUDGET = 60L * 60 * 60 * 4;
    const long budget = frames < 0 ? BATTLE_FRAME_BUDGET : frames;
    StageScreen* level = nullptr;
    bool speed_set = false;
    for (long i = 0; i < budget && !tree.quit_requested(); ++i) {
        level = dynamic_cast<StageScreen*>(tree.current_scene());
        if (level && level->level_over()) break;
        // Once, as the player's speed button would: the battle may set it back itself.
        if (level && level->is_ready() && !speed_set) {
            tree.set_time_scale(speed);
            speed_set = true;
        }
        tree.step(FRAME_SEC);
    }
    level = dynamic_cast<StageScreen*>(tree.current_scene());
    if (!level) {
        spdlog::error("Gloamride: the stage did not open as a battle");
        return 1;
    }
    const auto* descent = dynamic_cast<const RiftScreen*>(level);
    const std::string summary = descent ? descent_summary(*descent) : battle_summary(*level, difficulty);
    std::fputs((summary + "\n").c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

// The window the game opens: where the video settings place a window of the default size, so
// that a player who never changed them sees it open in its place rather than move there.
engine::WindowSettings game_window_settings(engine::FitMode fit) {
    engine::WindowSettings settings;
    settings.title = WINDOW_TITLE;
    settings.fit = fit;
    const engine::Rect2 usable = engine::Window::monitor_usable_rect(settings.monitor);
    if (usable.size.x > 0.0 && usable.size.y > 0.0) {
        const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
        const PixelRect placed = SettingsManager::windowed_rect(
            {settings.width, settings.height},
            {whole(usable.position.x), whole(usable.position.y), whole(usable.size.x), whole(usable.size.y)});
        settings.width = placed.w;
        settings.height = placed.h;
        settings.position = engine::Vec2(placed.x, placed.y);
    }
    return settings;
}

std::unique_ptr<engine::Window> open_game_window(const engine::WindowSettings& settings,
                                                 std::unique_ptr<engine::GlDriverWarmup> warmup) {
    auto window = engine::Window::open(settings);
    // The window's context holds the driver now; the warm-up's connection goes.
    warmup.reset();
    return window;
}

// The first frame drawn ahead, on the worker that builds the game, into a canvas that only keeps
// what it is given: the texts of the first screen are laid out and rendered there, beside the
// window's opening, and the window's canvas takes the rendered runs; the renderer keeps what each
// item drew, as after any frame.
void draw_first_frame_ahead(engine::SceneTree& tree, engine::Gui& gui, engine::SceneRenderer& renderer,
                            engine::Canvas& ahead, const engine::WindowSettings& window, const WindowLook& look) {
    const engine::ViewFit fit =
        engine::fit_design_space({static_cast<double>(window.width), static_cast<double>(window.height)}, window.fit);
    gui.set_viewport_size(fit.visible_size);
    ahead.begin_frame(fit.visible_size, look.clear);
    renderer.draw(tree.root(), ahead);
    ahead.end_frame();
}

int run_windowed(engine::SceneTree& tree, engine::Gui& gui, const engine::FontTextMeasure& fonts, WindowLook& look,
                 engine::AudioServer& audio, engine::SceneRenderer& renderer, std::unique_ptr<engine::Window> window) {
    // The display module may have asked for black bars while the window opened.
    window->set_fit_mode(look.fit);
    look.window = window.get();
    window->close_requested.connect([&tree] { tree.quit(0); });
    // The video settings take the window and the shader values from here on, and let
    // go of them before the window closes.
    WindowVideoBackend video(*window);
    declare_shader_globals(window->canvas().globals());
    CanvasGlobalsSink globals(window->canvas().globals());
    SettingsManager* video_settings = find_service<SettingsManager>(tree.root());
    if (video_settings) video_settings->attach_video(&video, &globals);
    gui.set_text_measure(&fonts);
    struct Detach {
        SettingsManager* service;
        engine::Gui& gui;
        WindowLook& look;
        ~Detach() {
            if (service) service->attach_video(nullptr, nullptr);
            gui.set_text_measure(nullptr);
            look.window = nullptr;
        }
    } detach{video_settings, gui, look};
    DevMenu* dev_menu = find_service<DevMenu>(tree.root());
    if (dev_menu) hook_dev_menu_window(*dev_menu, window.get());
    struct DetachStats {
        DevMenu* menu;
        ~DetachStats() {
            if (menu) hook_dev_menu_window(*menu, nullptr);
        }
    } detach_stats{dev_menu};
    engine::SdlInput input;
    std::vector<std::unique_ptr<engine::InputEvent>> events;
    tree.set_draw_callback([&](engine::SceneTree& t) {
        engine::GlCanvas& canvas = window->begin_frame(look.clear);
        // Without the settings service the decorative clock simply runs.
        if (!video_settings) canvas.globals().set("motion_time", t.real_time_sec());
        renderer.draw(t.root(), canvas);
        window->end_frame();
    });
    bool audio_waits = true;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!tree.quit_requested()) {
        // Pointer positions come in window points; the screens are laid out in design space,
        // for the window's real size.
        const engine::Transform2D to_design = fit_interface_to_window(*window, &gui);
        const engine::Vec2 window_size = window->size();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (window->handle_event(ev)) continue;
            if (ev.type == SDL_QUIT) tree.quit(0);
            input.set_window_size(window_size);
            input.translate(ev, events);
        }
        for (auto& e : events) {
            map_pointer_to_design(*e, to_design);
            tree.push_input(std::move(e));
        }
        events.clear();
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt = std::min(0.1, static_cast<double>(now - last) / freq);
        last = now;
        tree.step(dt);
        // The pointer shows the cursor the control under it names.
        if (const engine::CursorShape cursor = gui.pointer_cursor(); cursor != window->cursor_shape())
            window->set_cursor_shape(cursor);
        window->present();
        // The device probe blocks for a while: open it once the first frame is up. Sounds
        // started before then wait at their start on the silent mixer, the title music too.
        if (audio_waits) audio.open_device();
        audio_waits = false;
        window->limit_frame_rate();
    }
    tree.set_draw_callback(nullptr);
    return tree.exit_code();
}

}  // namespace

engine::Transform2D fit_interface_to_window(const engine::Window& window, engine::Gui* gui) {
    const engine::ViewFit fit = engine::fit_design_space(window.size(), window.fit_mode());
    if (gui && gui->viewport_size() != fit.visible_size) gui->set_viewport_size(fit.visible_size);
    return fit.transform.affine_inverse();
}

engine::Gui& add_input_stages(engine::SceneTree& tree, engine::Vec2 viewport) {
    // The router first: the interface becomes its control stage as it enters the tree.
    tree.root().add_child<engine::InputRouter>();
    engine::Gui& gui = tree.root().add_child<engine::Gui>();
    gui.set_theme(default_theme());
    gui.set_viewport_size(viewport);
    return gui;
}

void map_pointer_to_design(engine::InputEvent& ev, const engine::Transform2D& to_design) {
    if (auto* b = ev.as<engine::MouseButtonEvent>()) {
        b->position = to_design.xform(b->position);
    } else if (auto* m = ev.as<engine::MouseMotionEvent>()) {
        m->position = to_design.xform(m->position);
        m->relative = to_design.basis_xform(m->relative);
    } else if (auto* t = ev.as<engine::TouchEvent>()) {
        t->position = to_design.xform(t->position);
    } else if (auto* d = ev.as<engine::TouchDragEvent>()) {
        d->position = to_design.xform(d->position);
        d->relative = to_design.basis_xform(d->relative);
    }
}

int run_app(int argc, char** argv) {
    engine::log::init(std::string(PROGRAM_NAME));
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
    const StageLaunch launch = read_stage_launch(cl, headless, frames);
    if (!launch.error.empty()) {
        // Nothing has started yet, so nothing of the player's is touched.
        std::fputs(fmt::format("Gloamride: {}\n", launch.error).c_str(), stderr);
        spdlog::error("Gloamride: {}", launch.error);
        return 2;
    }

    // Before the first picture loads: big blocks freed as screens change go back to the system.
    engine::keep_large_blocks_apart();
    // The GL driver loads on a worker while the services and the first screen are built.
    std::unique_ptr<engine::GlDriverWarmup> gl_warmup = headless ? nullptr : engine::GlDriverWarmup::start();
    // The mixer outlives the tree and every player in it; headless runs mix nothing, and a
    // windowed run opens the device after its first frame: until then the music started
    // (the title theme) decodes nothing.
    engine::AudioServer audio(bus_layout());
    if (!headless) audio.hold_decoding_until_device();
    // The packaged content and the caches over it outlive the tree too: every node loads
    // pictures, shaders and fonts through them, mounted patch packs included.
    engine::Content content;
    engine::TextureCache pictures(content);
    engine::ShaderCache shaders(content);

    // The video system starts before the services: the display module asks it for a touch screen.
    if (!headless && !engine::Window::start_video()) {
        spdlog::error("Gloamride: could not start the video system — {}", SDL_GetError());
        return 1;
    }
    struct VideoStop {
        bool started;
        ~VideoStop() {
            // All of SDL: its helpers (the desktop bus among them) go only with SDL_Quit.
            if (started) SDL_Quit();
        }
    } video_stop{!headless};

    // The text measure outlives the tree: the interface measures with it from its first screen on.
    const engine::FontTextMeasure fonts;
    engine::SceneTree tree;
    tree.set_context({&content, &audio, &pictures, &shaders});
    tree.process_frame.connect([&audio](double) { audio.update(); });
    // What the screen left behind freed goes back to the system, once the GL driver is done with it.
    engine::give_back_memory_after_scene_changes(tree);
    engine::SystemOsServices os(cl);
    os.set_program_name(std::string(PROGRAM_NAME));
    WindowLook look;
    Platform platform{os, content};
    platform.audio = &audio;
    platform.has_display = !headless;
    platform.touch_screen = !headless && engine::sdl_touch_screen_present();
    if (!headless)
        platform.window_setter = [&look](bool keep_aspect, engine::Color clear) { look.set(keep_aspect, clear); };

    // The game itself: its services, the interface and the first screen. A window's first
    // screen is set up at once, not in the first frame, since it is built beside the window's opening.
    std::optional<Services> services;
    engine::Gui* gui = nullptr;
    bool refused = false;
    // The windowed loop's renderer, which draws the first frame ahead too, into `ahead`.
    engine::SceneRenderer renderer;
    auto ahead = std::make_unique<engine::RecordingCanvas>();
    const engine::WindowSettings window_settings = headless ? engine::WindowSettings{} : game_window_settings(look.fit);
    const auto build = [&] {
        services.emplace(tree, engine::UserDir::from_environment(user_dir_place()), platform);
        // The packaged body fonts, once the patch loader has mounted any pack that replaces one.
        body_fonts::install(content);
        // Headless runs keep the interface too (scripted input goes through it), without a window.
        gui = &add_input_stages(tree, engine::DESIGN_SIZE);
        if (!headless) gui->set_text_measure(&fonts);
        // Over every screen, in the builds that have it; after the input stages, whose router it hears first.
        if (DevMenu* dev_menu = install_dev_menu(tree, services->screen_context(), os.features(), &content)) {
            dev_menu->rift_tools.tides = &services->tides();
            dev_menu->rift_tools.saved = saved_descent_tools(
                services->user_dir(), [&services] { return services->screen_context(); }, &os);
            hook_dev_menu_pages(*dev_menu);
        }
        tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
        if (!launch.stage && !launch.maelstrom) {
            // The language welcome first, or the title once a language was chosen.
            open_first_screen(services->screens());
            // Its big pictures decode on workers while the window opens.
            if (!headless) pictures.prefetch(first_screen_pictures(services->screens()));
        } else {
            const std::string path =
                launch.maelstrom ? std::string(RIFT_SCENE) : fmt::format("scenes/levels/stage_{}", *launch.stage);
            if (!services->screens().change_to_scene(path).accepted()) {
                refused = true;
                return;
            }
            if (launch.script) tree.root().add_child<ScriptedPlayer>(*launch.script);
            if (launch.speed != 1.0 && !headless)
                // Only the battle opened from the command line starts at that speed.
                tree.scene_changed.connect_once([&tree, speed = launch.speed](engine::Node& scene) {
                    if (dynamic_cast<StageScreen*>(&scene)) tree.set_time_scale(speed);
                });
        }
        if (headless) return;
        tree.apply_scene_change();
        draw_first_frame_ahead(tree, *gui, renderer, *ahead, window_settings, look);
    };
    std::unique_ptr<engine::Window> window;
    if (headless) {
        build();
    } else {
        // The window opens here while a worker builds the game: the one touches SDL and the GL
        // driver, the other the tree, the files and the fonts, and neither sees the other's until
        // the worker is joined.
        std::exception_ptr failed;
        std::thread builder;
        try {
            builder = std::thread([&] {
                try {
                    build();
                } catch (...) {
                    failed = std::current_exception();
                }
            });
        } catch (const std::system_error& e) {
            spdlog::debug("Gloamride: no worker thread ({}); the game is built before the window opens", e.what());
            build();
        }
        window = open_game_window(window_settings, std::move(gl_warmup));
        if (builder.joinable()) builder.join();
        if (failed) std::rethrow_exception(failed);
        // The texts the first frame drew ahead are drawn from the window's pages; what else it
        // kept (the first screen's pictures among it) goes.
        if (window) window->canvas().text_runs() = std::move(ahead->text_runs());
        ahead.reset();
    }
    if (refused) return 1;
    int code = 0;
    if (headless && (launch.stage || launch.maelstrom))
        code = run_headless_battle(tree, frames, launch.speed, services->profiles().difficulty());
    else if (headless)
        code = run_headless(tree, frames);
    else
        code = window ? run_windowed(tree, *gui, fonts, look, audio, renderer, std::move(window)) : 1;
    services->save_on_exit();
    spdlog::info("Gloamride: quitting after {} frames", tree.frame_count());
    // Only returns when no restart was asked for (an update waits) or it failed.
    os.exec_restart_if_requested();
    return code;
}

}  // namespace game
