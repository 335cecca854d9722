#include "engine/render/window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/x11_drawable.h"

namespace engine {

namespace {

Uint32 fullscreen_flags(WindowMode m) {
    switch (m) {
        case WindowMode::Fullscreen:
            return SDL_WINDOW_FULLSCREEN;
        case WindowMode::Borderless:
            return SDL_WINDOW_FULLSCREEN_DESKTOP;
        case WindowMode::Windowed:
            break;
    }
    return 0;
}

// Asks Mesa for its threaded GL dispatch while a window and its context are made. Under
// it the main thread only queues GL calls and a driver thread runs them, so on llvmpipe
// (no GPU) the driver's vertex work leaves the main thread, most of the frame's CPU time
// at a battle's load. Mesa reads the option from the environment as it sets up the
// display for the first GL window, so it is set only for that moment and taken away
// again (programs started later do not inherit it), and not at all when the user has
// chosen either way. Drivers that are not Mesa's ignore it.
class ThreadedGlDispatchWhileOpening {
public:
    ThreadedGlDispatchWhileOpening() : set_(std::getenv(OPTION) == nullptr) {
        if (set_) setenv(OPTION, "true", 0);
    }
    ~ThreadedGlDispatchWhileOpening() {
        if (set_) unsetenv(OPTION);
    }
    ThreadedGlDispatchWhileOpening(const ThreadedGlDispatchWhileOpening&) = delete;
    ThreadedGlDispatchWhileOpening& operator=(const ThreadedGlDispatchWhileOpening&) = delete;

private:
    static constexpr const char* OPTION = "mesa_glthread";
    bool set_;
};

}  // namespace

bool Window::start_video() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // SDL connects to the desktop's session bus as it starts (input methods, the screen
    // saver). With no bus address in the environment libdbus would spawn dbus-launch to
    // make a bus; name the standard per-user bus instead, so a session without one goes
    // without and no helper process starts. The audio device does the same.
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) SDL_setenv("DBUS_SESSION_BUS_ADDRESS", "unix:runtime=yes", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

std::unique_ptr<Window> Window::open(const WindowSettings& s) {
    const ThreadedGlDispatchWhileOpening threaded_dispatch;
    if (!start_video()) {
        spdlog::error("Window: could not start the video system — {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Drawing is in painter's order and clips with the scissor: no depth or stencil buffer
    // (SDL asks for a depth buffer unless told; under the software driver it took about 8 MB at 1920 x 1080).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const int displays = std::max(1, SDL_GetNumVideoDisplays());
    const int monitor = std::clamp(s.monitor, 0, displays - 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= fullscreen_flags(s.mode);
    auto w = std::make_unique<Window>(Key{});
    const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor));
    const int x = s.position ? static_cast<int>(std::lround(s.position->x)) : centred;
    const int y = s.position ? static_cast<int>(std::lround(s.position->y)) : centred;
    w->window_ = SDL_CreateWindow(s.title.c_str(), x, y, std::max(1, s.width), std::max(1, s.height), flags);
    if (!w->window_) {
        spdlog::error("Window: could not open a window — {}", SDL_GetError());
        return nullptr;
    }
    w->gl_context_ = SDL_GL_CreateContext(w->window_);
    if (!w->gl_context_) {
        spdlog::error("Window: could not create an OpenGL 3.3 context — {}", SDL_GetError());
        return nullptr;
    }
    w->hidden_ = s.hidden;
    w->hidden_size_ = {static_cast<double>(std::max(1, s.width)), static_cast<double>(std::max(1, s.height))};
    w->windowed_size_ = w->hidden_size_;
    w->mode_ = s.hidden ? WindowMode::Windowed : s.mode;
    w->fit_mode_ = s.fit;
    w->max_fps_ = std::max(0, s.max_fps);
    w->set_min_size(s.min_width, s.min_height);
    w->set_vsync(s.vsync);
    w->canvas_ = std::make_unique<GlCanvas>();
    if (!w->canvas_->ok()) return nullptr;
    // A shown window is drawn into directly; a hidden one only offscreen.
    w->canvas_->set_direct(!s.hidden);
    return w;
}

Window::~Window() {
    canvas_.reset();
    for (SDL_Cursor*& c : cursors_)
        if (c) SDL_FreeCursor(c);
    if (gl_context_) SDL_GL_DeleteContext(gl_context_);
    if (window_) SDL_DestroyWindow(window_);
}

void Window::set_mode(WindowMode m) {
    if (m == mode_ || hidden_) return;
    if (mode_ == WindowMode::Windowed) windowed_size_ = size();
    if (SDL_SetWindowFullscreen(window_, fullscreen_flags(m)) != 0) {
        spdlog::warn("Window: could not switch the display mode — {}", SDL_GetError());
        return;
    }
    mode_ = m;
    if (m == WindowMode::Windowed) {
        SDL_SetWindowSize(window_, static_cast<int>(windowed_size_.x), static_cast<int>(windowed_size_.y));
        center_on_monitor();
    }
}

void Window::set_size(int w, int h) {
    w = std::max(1, w);
    h = std::max(1, h);
    if (hidden_) hidden_size_ = {static_cast<double>(w), static_cast<double>(h)};
    windowed_size_ = {static_cast<double>(w), static_cast<double>(h)};
    SDL_SetWindowSize(window_, w, h);
}

Vec2 Window::size() const {
    // On X11 (no density scaling there) the server's drawable is the window's real size.
    if (const auto real = x11_drawable_size(window_)) return {double(real->first), double(real->second)};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

Vec2 Window::pixel_size() const {
    if (const auto real = x11_drawable_size(window_)) return {double(real->first), double(real->second)};
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

Vec2 Window::target_size() const { return hidden_ ? hidden_size_ : pixel_size(); }

void Window::set_position(int x, int y) { SDL_SetWindowPosition(window_, x, y); }

Vec2 Window::position() const {
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    return {static_cast<double>(x), static_cast<double>(y)};
}

void Window::center_on_monitor() {
    const int m = monitor();
    SDL_SetWindowPosition(window_, static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(m)),
                          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(m)));
}

int Window::monitor_count() { return std::max(1, SDL_GetNumVideoDisplays()); }

int Window::monitor() const { return std::max(0, SDL_GetWindowDisplayIndex(window_)); }

void Window::set_monitor(int index) {
    index = std::clamp(index, 0, monitor_count() - 1);
    if (index == monitor()) return;
    const WindowMode was = mode_;
    if (was != WindowMode::Windowed) set_mode(WindowMode::Windowed);
    SDL_SetWindowPosition(window_, static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(index)),
                          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(index)));
    if (was != WindowMode::Windowed) set_mode(was);
}

void Window::set_min_size(int w, int h) { SDL_SetWindowMinimumSize(window_, std::max(1, w), std::max(1, h)); }

void Window::set_title(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

void Window::set_vsync(VsyncMode mode) {
    vsync_ = mode;
    if (mode == VsyncMode::Off) {
        SDL_GL_SetSwapInterval(0);
        return;
    }
    if (mode == VsyncMode::Adaptive && SDL_GL_SetSwapInterval(-1) == 0) return;
    if (SDL_GL_SetSwapInterval(1) != 0) spdlog::warn("Window: vertical sync is not available — {}", SDL_GetError());
}

Rect2 Window::monitor_usable_rect(int index) {
    SDL_Rect r{};
    if (index < 0 || index >= monitor_count() || SDL_GetDisplayUsableBounds(index, &r) != 0) return {};
    return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w), static_cast<double>(r.h)};
}

Rect2 Window::monitor_rect(int index) {
    SDL_Rect r{};
    if (index < 0 || index >= monitor_count() || SDL_GetDisplayBounds(index, &r) != 0) return {};
    return {static_cast<double>(r.x), static_cast<double>(r.y), static_cast<double>(r.w), static_cast<double>(r.h)};
}

int Window::primary_monitor() const {
    for (int i = 0; i < monitor_count(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(i, &r) == 0 && r.x == 0 && r.y == 0) return i;
    }
    return 0;
}

void Window::limit_frame_rate() {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 now = SDL_GetPerformanceCounter();
    if (max_fps_ > 0 && last_frame_counter_ != 0) {
        const Uint64 frame = freq / static_cast<Uint64>(max_fps_);
        const Uint64 due = last_frame_counter_ + frame;
        if (now < due) {
            const Uint64 wait_ms = (due - now) * 1000 / freq;
            if (wait_ms > 0) SDL_Delay(static_cast<Uint32>(wait_ms));
            while (SDL_GetPerformanceCounter() < due) {
            }
        }
    }
    last_frame_counter_ = SDL_GetPerformanceCounter();
    ++fps_window_frames_;
    if (fps_window_start_ == 0) fps_window_start_ = last_frame_counter_;
    const double span = static_cast<double>(last_frame_counter_ - fps_window_start_) / static_cast<double>(freq);
    if (span >= 1.0) {
        measured_fps_ = fps_window_frames_ / span;
        fps_window_frames_ = 0;
        fps_window_start_ = last_frame_counter_;
    }
}

void Window::set_mouse_confined(bool on) {
    confined_ = on;
    SDL_SetWindowGrab(window_, on ? SDL_TRUE : SDL_FALSE);
}

void Window::set_cursor_shape(CursorShape s) {
    // SDL has no closed hand: dragging shows the four-way arrows, like moving.
    static const SDL_SystemCursor ids[6] = {SDL_SYSTEM_CURSOR_ARROW,     SDL_SYSTEM_CURSOR_HAND,
                                            SDL_SYSTEM_CURSOR_CROSSHAIR, SDL_SYSTEM_CURSOR_SIZEALL,
                                            SDL_SYSTEM_CURSOR_SIZEALL,   SDL_SYSTEM_CURSOR_SIZENWSE};
    const auto i = static_cast<std::size_t>(s);
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(ids[i]);
    if (cursors_[i]) SDL_SetCursor(cursors_[i]);
    cursor_shape_ = s;
}

void Window::set_cursor_visible(bool on) { SDL_ShowCursor(on ? SDL_ENABLE : SDL_DISABLE); }

GlCanvas& Window::begin_frame(const Color& clear) {
    SDL_GL_MakeCurrent(window_, gl_context_);
    const Vec2 px = target_size();
    const ViewFit f = fit();
    canvas_->set_target(static_cast<int>(px.x), static_cast<int>(px.y), f.transform);
    canvas_->set_viewport_rect(f.viewport_px);
    canvas_->begin_frame(f.visible_size, clear);
    return *canvas_;
}

void Window::end_frame() { canvas_->end_frame(); }

void Window::present() {
    if (hidden_) return;
    const Vec2 px = pixel_size();
    canvas_->present_to_window(static_cast<int>(px.x), static_cast<int>(px.y));
    SDL_GL_SwapWindow(window_);
    canvas_->mark_presented();
}

bool Window::save_screenshot(const std::filesystem::path& path) const {
    const bool ok = save_png(screenshot(), path);
    if (!ok) spdlog::warn("Window: could not save the screenshot '{}'", path.string());
    return ok;
}

bool Window::handle_event(const SDL_Event& ev) {
    if (ev.type != SDL_WINDOWEVENT || ev.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            focus_entered.emit();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            focus_exited.emit();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            close_requested.emit();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!minimised_) {
                minimised_ = true;
                paused.emit();
            }
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (minimised_) {
                minimised_ = false;
                resumed.emit();
            }
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            resized.emit(size());
            break;
        default:
            break;
    }
    return true;
}

}  // namespace engine
