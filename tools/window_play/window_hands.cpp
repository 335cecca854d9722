/*
 * Plays the game by pushing made-up SDL events and then running frames that read them back. The
 * free push functions only queue an event; nothing reacts until frames() polls the queue,
 * translates what the window did not consume, maps pointers to design space and steps the tree.
 * The gestures build on this, pairing each push with one frame, so their effect has been stepped
 * by the time they return. Drawing is separate from stepping, and happens per frame only when
 * switched on.
 */
#include "tools/window_play/window_hands.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/core/scene_tree.h"
#include "engine/input/input_events.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/window.h"
#include "engine/ui/control.h"
#include "engine/ui/gui.h"
#include "game/app/app_runner.h"

namespace window_play {

WindowHands::WindowHands(engine::Window& window, engine::SceneTree& tree) : window_(window), tree_(tree) {
    // Drops whatever was queued before the hands existed, so the first frame starts from an empty
    // queue.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

void WindowHands::frames(int count, double dt) {
    using Clock = std::chrono::steady_clock;
    for (int i = 0; i < count; ++i) {
        const Clock::time_point start = Clock::now();
        std::vector<std::unique_ptr<engine::InputEvent>> events;
        // As the game's loop: the interface fits the window's real size before its input.
        const engine::Transform2D to_design = game::fit_interface_to_window(window_, gui());
        const engine::Vec2 window_size = window_.size();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // An event the window handles itself stops here and never reaches the translator.
            if (window_.handle_event(ev)) continue;
            // A closed window or an interrupt (SDL turns SIGINT and SIGTERM into this).
            if (ev.type == SDL_QUIT) tree_.quit(0);
            input_.set_window_size(window_size);
            input_.translate(ev, events);
        }
        // Input goes in before the step, so this frame's step already sees it.
        for (auto& e : events) {
            game::map_pointer_to_design(*e, to_design);
            tree_.push_input(std::move(e));
        }
        tree_.step(dt);
        if (draw_every_frame_) {
            draw();
            window_.present();
        }
        frame_times_ms_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

engine::Gui* WindowHands::gui() const {
    // Looks only at the root's direct children and takes the first match; null when there is none.
    for (const auto& child : tree_.root().children())
        if (auto* g = dynamic_cast<engine::Gui*>(child.get())) return g;
    return nullptr;
}

std::vector<double> WindowHands::take_frame_times_ms() {
    std::vector<double> out;
    // The swap also empties the member, so the next call reports only later frames.
    out.swap(frame_times_ms_);
    return out;
}

void push_motion(engine::Vec2 at) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    // The cast drops the fraction: 100.7 becomes 100.
    ev.motion.x = static_cast<Sint32>(at.x);
    ev.motion.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&ev);
}

void push_button(engine::Vec2 at, bool down, Uint8 button) {
    SDL_Event ev{};
    ev.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    ev.button.button = button;
    ev.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.button.clicks = 1;
    ev.button.x = static_cast<Sint32>(at.x);
    ev.button.y = static_cast<Sint32>(at.y);
    SDL_PushEvent(&ev);
}

void push_key(SDL_Keycode code, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = code;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    SDL_PushEvent(&ev);
}

void push_text(std::string_view text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    // Leaves one byte of SDL's fixed buffer for the terminator; longer text is cut.
    const std::size_t n = std::min(text.size(), sizeof(ev.text.text) - 1);
    std::copy_n(text.data(), n, ev.text.text);
    SDL_PushEvent(&ev);
}

void WindowHands::move_pointer(engine::Vec2 to) {
    push_motion(to);
    frames(1);
}

void WindowHands::click(engine::Vec2 at) {
    move_pointer(at);
    // Press and release get a frame each, so the tree steps once with the button held; with the
    // move, a click takes three frames.
    for (const bool down : {true, false}) {
        push_button(at, down);
        frames(1);
    }
}

void WindowHands::key(SDL_Keycode code) {
    for (const bool down : {true, false}) {
        push_key(code, down);
        frames(1);
    }
}

void WindowHands::type(std::string_view text) {
    push_text(text);
    frames(1);
}

engine::Vec2 WindowHands::centre_of(const engine::Control& control) {
    // Half the size is a local point, so the transform adds position and scale: an unscaled 200 x
    // 100 control at (300, 400) gives (400, 450).
    return control.global_transform().xform(control.size() * 0.5);
}

void WindowHands::draw() {
    engine::GlCanvas& canvas = window_.begin_frame(engine::Color::hex(0x000000));
    canvas.globals().set("motion_time", tree_.real_time_sec());
    renderer_.draw(tree_.root(), canvas);
    window_.end_frame();
}

bool WindowHands::screenshot(const std::filesystem::path& path) {
    frames(1);
    // Drawn again after the step, so the picture is of the frame just run.
    draw();
    std::filesystem::create_directories(path.parent_path());
    return window_.save_screenshot(path);
}

}  // namespace window_play
