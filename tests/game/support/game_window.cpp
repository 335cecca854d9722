#include "game/support/game_window.h"

#include "engine/input/input_events.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/window.h"
#include "engine/ui/control.h"
#include "game/battle_ui/battle_interface.h"
#include "game/services/app_runner.h"
#include "game/services/runtime_setup.h"

namespace test_support {

void GameWindowTest::SetUp() {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    auto ctx = context();
    ctx.audio = &audio;
    tree.set_context(ctx);
    os_ = std::make_unique<engine::SystemOsServices>(engine::CommandLine{});
    game::Platform platform{*os_, content_};
    platform.audio = &audio;
    services_ = std::make_unique<game::Services>(tree, engine::UserDir(user.path()), platform);
    game::start_battle_interface(tree.root(), *services_);
    gui = &game::add_input_stages(tree, {1920, 1080});
    gui->set_text_measure(&fonts_);
    game::declare_shader_globals(window_->canvas().globals());
    tree.set_draw_callback([this](engine::SceneTree& t) {
        engine::GlCanvas& canvas = window_->begin_frame(engine::Color::hex(0x000000));
        canvas.globals().set("motion_time", t.real_time_sec());
        renderer_.draw(t.root(), canvas);
        window_->end_frame();
    });
    tree.set_current_scene(std::make_unique<engine::Node>("Boot"));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void GameWindowTest::TearDown() {
    if (services_) {
        tree.set_draw_callback(nullptr);
        if (gui) gui->set_text_measure(nullptr);
        services_.reset();
    }
    WindowFixture::TearDown();
}

void GameWindowTest::frames(int count, double dt) {
    for (int i = 0; i < count; ++i) {
        std::vector<std::unique_ptr<engine::InputEvent>> events;
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (window_->handle_event(ev)) continue;
            input_.set_window_size(window_->size());
            input_.translate(ev, events);
        }
        const engine::ViewFit fit = engine::fit_design_space(window_->size(), window_->fit_mode());
        const engine::Transform2D to_design = fit.transform.affine_inverse();
        for (auto& e : events) {
            game::map_pointer_to_design(*e, to_design);
            tree.push_input(std::move(e));
        }
        tree.step(dt);
    }
}

void GameWindowTest::push(SDL_Event ev) { SDL_PushEvent(&ev); }

void GameWindowTest::move_pointer(engine::Vec2 to) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = static_cast<Sint32>(to.x);
    ev.motion.y = static_cast<Sint32>(to.y);
    push(ev);
    frames(1);
}

void GameWindowTest::click(engine::Vec2 at) {
    move_pointer(at);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.button.clicks = 1;
        ev.button.x = static_cast<Sint32>(at.x);
        ev.button.y = static_cast<Sint32>(at.y);
        push(ev);
        frames(1);
    }
}

void GameWindowTest::key(SDL_Keycode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = code;
        ev.key.keysym.scancode = SDL_GetScancodeFromKey(code);
        push(ev);
        frames(1);
    }
}

engine::Vec2 GameWindowTest::centre_of(const engine::Control& control) {
    const engine::Transform2D xf = control.global_transform();
    return xf.xform(control.size() * 0.5);
}

bool GameWindowTest::screenshot(const std::filesystem::path& path) {
    frames(1);
    std::filesystem::create_directories(path.parent_path());
    return window_->save_screenshot(path);
}

}  // namespace test_support
