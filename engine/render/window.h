// The game window: SDL2 window with an OpenGL 3.3 core context, display modes,
// monitors, vsync and frame-rate cap, cursor, window notifications, and the canvas
// that draws into it. A hidden window draws offscreen only (screenshots, tests).
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/signal.h"
#include "engine/render/gl_canvas.h"
#include "engine/render/view_fit.h"

struct SDL_Window;
union SDL_Event;
struct SDL_Cursor;

namespace engine {

enum class WindowMode { Windowed, Borderless, Fullscreen };
enum class CursorShape { Arrow, PointingHand, Crosshair, Drag, Move, ResizeDiagonal };
enum class VsyncMode { On, Off, Adaptive };

struct WindowSettings {
    std::string title;
    int width = 1280;
    int height = 720;
    WindowMode mode = WindowMode::Windowed;
    int monitor = 0;
    // The top-left corner on the desktop, in points; unset centres the window on its monitor.
    std::optional<Vec2> position;
    VsyncMode vsync = VsyncMode::On;
    int max_fps = 0;  // 0 = no cap
    int min_width = 640;
    int min_height = 360;
    bool hidden = false;
    FitMode fit = FitMode::Expand;
};

class Window {
public:
    // Opens the window and its GL context; nullptr, with an error logged, when it cannot.
    // Starts the video system first when nobody has.
    static std::unique_ptr<Window> open(const WindowSettings& settings);
    // Starts SDL's video and event systems (a no-op once started); false when they cannot
    // start (SDL_GetError says why). Spawns no helper process: see window.cpp.
    static bool start_video();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // ---- display ----
    void set_mode(WindowMode m);
    WindowMode mode() const { return mode_; }
    void set_size(int w, int h);
    // The window's size as it really is, which is not always the size asked for: without a
    // window manager a full-screen switch leaves the window as it was, while SDL reports the
    // screen's size. On X11 it is read from the server's drawable each time.
    Vec2 size() const;
    // The drawable size in pixels (differs from size() on high-density screens), read as size() is.
    Vec2 pixel_size() const;
    void set_position(int x, int y);
    Vec2 position() const;
    void center_on_monitor();
    static int monitor_count();
    int monitor() const;
    // Moves the window to another monitor (kept in range); full screen follows it.
    void set_monitor(int index);
    // A monitor's area without task bars, in desktop coordinates (empty for an unknown index).
    static Rect2 monitor_usable_rect(int index);
    // A monitor's whole area, its own size, in desktop coordinates (empty for an unknown index).
    static Rect2 monitor_rect(int index);
    // The system's primary monitor: the one whose area starts at the desktop's origin (SDL 2
    // places the primary display there), else the first.
    int primary_monitor() const;
    void set_min_size(int w, int h);
    void set_title(const std::string& title);

    // Adaptive sync falls back to plain vertical sync where the driver lacks it.
    void set_vsync(VsyncMode mode);
    VsyncMode vsync() const { return vsync_; }
    void set_max_fps(int fps) { max_fps_ = std::max(0, fps); }
    int max_fps() const { return max_fps_; }
    // Waits out the rest of the frame when a cap is set.
    void limit_frame_rate();
    // Frames shown per second, measured over the last second.
    double measured_fps() const { return measured_fps_; }

    // ---- mouse ----
    void set_mouse_confined(bool on);
    bool mouse_confined() const { return confined_; }
    void set_cursor_shape(CursorShape s);
    CursorShape cursor_shape() const { return cursor_shape_; }
    void set_cursor_visible(bool on);

    // ---- drawing ----
    void set_fit_mode(FitMode m) { fit_mode_ = m; }
    FitMode fit_mode() const { return fit_mode_; }
    ViewFit fit() const { return fit_design_space(target_size(), fit_mode_); }
    // Starts a frame: sizes the canvas to the window and clears it.
    GlCanvas& begin_frame(const Color& clear = Color::black());
    void end_frame();
    // Shows the finished frame (no-op for a hidden window).
    void present();
    GlCanvas& canvas() { return *canvas_; }
    // The last finished frame as a picture. A shown window is drawn into directly: its frame
    // reads back until present(), and after it only with keep_presented_frame on (a copy at
    // every present); otherwise the picture is empty and save_screenshot fails.
    Image screenshot() const { return canvas_->read_pixels(); }
    void set_keep_presented_frame(bool on) { canvas_->set_keep_presented(on); }
    bool save_screenshot(const std::filesystem::path& path) const;

    // ---- notifications ----
    // Feeds one SDL event; returns true when it was a window notification.
    bool handle_event(const SDL_Event& ev);
    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> close_requested;
    Signal<> paused;  // minimised or hidden by the system
    Signal<> resumed;
    Signal<Vec2> resized;
    bool has_focus() const { return focused_; }

private:
    struct Key {};

public:
    explicit Window(Key) {}

private:
    Vec2 target_size() const;

    SDL_Window* window_ = nullptr;
    void* gl_context_ = nullptr;
    std::unique_ptr<GlCanvas> canvas_;
    SDL_Cursor* cursors_[6] = {};
    WindowMode mode_ = WindowMode::Windowed;
    CursorShape cursor_shape_ = CursorShape::Arrow;
    FitMode fit_mode_ = FitMode::Expand;
    Vec2 hidden_size_;
    Vec2 windowed_size_;
    std::uint64_t last_frame_counter_ = 0;
    std::uint64_t fps_window_start_ = 0;
    int fps_window_frames_ = 0;
    double measured_fps_ = 0.0;
    int max_fps_ = 0;
    VsyncMode vsync_ = VsyncMode::On;
    bool hidden_ = false;
    bool confined_ = false;
    bool focused_ = true;
    bool minimised_ = false;
};

}  // namespace engine
